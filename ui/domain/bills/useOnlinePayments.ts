import { useCallback, useEffect, useState } from 'react';
import { onlinePaymentsAvailable } from './billCalls';

/** Asked again whenever the window comes back, so card payments set up meanwhile show without a reload. */
export function useOnlinePayments(): { available: boolean; recheck: () => void } {
  const [available, setAvailable] = useState(false);
  const [asked, setAsked] = useState(0);
  useEffect(() => {
    let controller = new AbortController();
    const ask = () => {
      controller.abort();
      controller = new AbortController();
      const current = controller;
      void onlinePaymentsAvailable(current.signal).then((answer) => {
        if (!current.signal.aborted) setAvailable(answer);
      });
    };
    ask();
    window.addEventListener('focus', ask);
    return () => {
      window.removeEventListener('focus', ask);
      controller.abort();
    };
  }, [asked]);
  const recheck = useCallback(() => setAsked((n) => n + 1), []);
  return { available, recheck };
}
