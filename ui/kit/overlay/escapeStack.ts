// One stack for every open overlay: Escape reaches only the topmost, before any other handler.

type Layer = { onEscape: () => void };

const layers: Layer[] = [];

/** Elements that consume Escape themselves while they carry this attribute (a search field with text). */
export const OWNS_ESCAPE_ATTR = 'data-owns-escape';

function onKeyDown(event: KeyboardEvent): void {
  if (event.key !== 'Escape' || event.defaultPrevented) return;
  const top = layers[layers.length - 1];
  if (!top) return;
  const target = event.target;
  if (target instanceof Element && target.closest(`[${OWNS_ESCAPE_ATTR}]`)) return;
  event.preventDefault();
  event.stopImmediatePropagation();
  top.onEscape();
}

/** Pushes a layer and returns the function that removes it (wherever it is in the stack). */
export function pushEscapeLayer(onEscape: () => void): () => void {
  const layer: Layer = { onEscape };
  if (layers.length === 0) window.addEventListener('keydown', onKeyDown, true);
  layers.push(layer);
  return () => {
    const index = layers.indexOf(layer);
    if (index >= 0) layers.splice(index, 1);
    if (layers.length === 0) window.removeEventListener('keydown', onKeyDown, true);
  };
}
