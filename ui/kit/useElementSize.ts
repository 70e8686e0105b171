import { useLayoutEffect, useState, type RefObject } from 'react';
import { flushSync } from 'react-dom';

export type ElementSize = { width: number; height: number };

/** The element's inner size (without scroll bars), followed as it changes. */
export function useElementSize(ref: RefObject<HTMLElement | null>): ElementSize {
  const [size, setSize] = useState<ElementSize>({ width: 0, height: 0 });
  useLayoutEffect(() => {
    const element = ref.current;
    if (!element) return;
    const read = () => {
      const next = { width: element.clientWidth, height: element.clientHeight };
      setSize((previous) => (previous.width === next.width && previous.height === next.height ? previous : next));
    };
    read();
    if (typeof ResizeObserver === 'undefined') return;
    // Observers report before the frame is painted: rendering at once paints the new size in that same frame.
    const observer = new ResizeObserver(() => flushSync(read));
    observer.observe(element);
    return () => observer.disconnect();
  }, [ref]);
  return size;
}
