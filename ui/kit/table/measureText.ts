/** The fonts a table draws text in; each is measured separately. */
export type FontRole = 'header' | 'cell' | 'mono';

export type MeasureText = (role: FontRole, text: string) => number;

const FALLBACK_CHAR_WIDTH = 8;

// Must match table.css: header 12.5px semibold, cells 13.5px, numeric cells in the monospaced face.
const FONT_SIZES: Record<FontRole, number> = { header: 12.5, cell: 13.5, mono: 13 };

let families: { text: string; mono: string } | null = null;

// Read once per cache generation: asking for computed styles while rendering would force a style pass per text.
function fontFamilies(): { text: string; mono: string } {
  if (!families) {
    const style = getComputedStyle(document.documentElement);
    families = {
      text: style.getPropertyValue('--font').trim() || 'sans-serif',
      mono: style.getPropertyValue('--mono').trim() || 'monospace',
    };
  }
  return families;
}

function fontFor(role: FontRole, scale: number): string {
  const family = role === 'mono' ? fontFamilies().mono : fontFamilies().text;
  return `${role === 'header' ? 600 : 400} ${FONT_SIZES[role] * scale}px ${family}`;
}

let context: CanvasRenderingContext2D | null | undefined;
let lastFont = '';
const cache = new Map<string, number>();
const fonts = new Map<string, string>();

function canvasContext(): CanvasRenderingContext2D | null {
  if (context === undefined) {
    // jsdom has no canvas drawing; measuring falls back to the per-character width there.
    const isJsdom = typeof navigator !== 'undefined' && navigator.userAgent.includes('jsdom');
    context = isJsdom ? null : document.createElement('canvas').getContext('2d');
  }
  return context;
}

// The display preferences set the text scale on the root element's own style, which is cheap to read.
function textScale(): number {
  const value = parseFloat(document.documentElement.style.getPropertyValue('--text-scale'));
  return Number.isFinite(value) && value > 0 ? value : 1;
}

/** Width in pixels of a text in one of the table's fonts, measured with the page's real fonts and cached. */
export const measureText: MeasureText = (role, text) => {
  if (typeof document === 'undefined') return text.length * FALLBACK_CHAR_WIDTH;
  const scale = textScale();
  const fontKey = `${role}@${scale}`;
  const key = `${fontKey}\u0000${text}`;
  const known = cache.get(key);
  if (known !== undefined) return known;
  const ctx = canvasContext();
  let width = text.length * FALLBACK_CHAR_WIDTH;
  if (ctx) {
    let font = fonts.get(fontKey);
    if (!font) {
      font = fontFor(role, scale);
      fonts.set(fontKey, font);
    }
    // Setting a font makes the canvas parse it and look the face up: only when it changes.
    if (lastFont !== font) {
      ctx.font = font;
      lastFont = font;
    }
    width = Math.ceil(ctx.measureText(text).width);
  }
  cache.set(key, width);
  return width;
};

/** Forgets every measured width; called when the web fonts finish loading. */
export function clearMeasureCache(): void {
  cache.clear();
  fonts.clear();
  families = null;
}
