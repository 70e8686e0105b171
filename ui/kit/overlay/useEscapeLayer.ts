import { useEffect, useRef } from 'react';
import { pushEscapeLayer } from './escapeStack';

/** Keeps a layer on the Escape stack while `active`; the latest `onEscape` is always the one called. */
export function useEscapeLayer(active: boolean, onEscape: () => void): void {
  const handler = useRef(onEscape);
  useEffect(() => {
    handler.current = onEscape;
  });
  useEffect(() => {
    if (!active) return;
    return pushEscapeLayer(() => handler.current());
  }, [active]);
}
