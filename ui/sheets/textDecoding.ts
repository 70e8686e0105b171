import type { ReadingProfile } from './sheetTypes';

const BOM = '\uFEFF';

/**
 * The text of a delimited file: strict UTF-8, else Windows-1250 (Central European, what Romanian Windows
 * exports), and for the readings profile Latin-1 should that decoder be missing. Never fails.
 */
export function decodeText(bytes: Uint8Array, profile: ReadingProfile): string {
  let text: string | null = null;
  try {
    text = new TextDecoder('utf-8', { fatal: true }).decode(bytes);
    return text.startsWith(BOM) ? text.slice(1) : text;
  } catch {
    // not UTF-8: a legacy code page
  }
  const labels = profile === 'readings' ? ['windows-1250', 'latin1'] : ['windows-1250'];
  for (const label of labels) {
    try {
      text = new TextDecoder(label).decode(bytes);
      break;
    } catch {
      // decoder not available here
    }
  }
  text ??= Array.from(bytes, (byte) => String.fromCharCode(byte)).join('');
  // Only the persons profile strips a mark left in a legacy decoding.
  return profile === 'persons' && text.startsWith(BOM) ? text.slice(1) : text;
}
