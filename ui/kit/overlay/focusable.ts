const FOCUSABLE = [
  'button:not([disabled])',
  'a[href]',
  'input:not([disabled]):not([type="hidden"])',
  'select:not([disabled])',
  'textarea:not([disabled])',
  '[tabindex]:not([tabindex="-1"])',
].join(',');

function isVisible(element: HTMLElement): boolean {
  if (element.closest('[hidden]')) return false;
  // Browsers know the real layout; the test DOM does not lay anything out.
  return typeof element.checkVisibility === 'function' ? element.checkVisibility() : true;
}

/** Focusable elements inside `container`, in document order. */
export function focusableIn(container: HTMLElement, visibleOnly = false): HTMLElement[] {
  const all = Array.from(container.querySelectorAll<HTMLElement>(FOCUSABLE));
  return visibleOnly ? all.filter(isVisible) : all;
}
