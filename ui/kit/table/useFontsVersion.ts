import { useEffect, useState } from 'react';
import { clearMeasureCache } from './measureText';

/** A number that changes whenever web fonts finish loading, after the measured widths were forgotten. */
export function useFontsVersion(): number {
  const [version, setVersion] = useState(0);
  useEffect(() => {
    const fonts = typeof document !== 'undefined' ? document.fonts : undefined;
    if (!fonts) return;
    let alive = true;
    const refresh = () => {
      if (!alive) return;
      clearMeasureCache();
      setVersion((v) => v + 1);
    };
    // Fonts that loaded before this table mounted were measured correctly already; only later ones matter.
    const wasLoading = fonts.status === 'loading';
    fonts.addEventListener?.('loadingdone', refresh);
    if (wasLoading) void fonts.ready.then(refresh);
    return () => {
      alive = false;
      fonts.removeEventListener?.('loadingdone', refresh);
    };
  }, []);
  return version;
}
