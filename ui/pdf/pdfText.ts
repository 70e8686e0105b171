import { MONTH_NAMES } from '../core/dates';

export type NumberFormat = 'ro' | 'en' | 'plain';

export const DASH = '–';

// Old Romanian keyboards type the cedilla letters; the fonts and the language want the comma below.
const CEDILLAS: Readonly<Record<string, string>> = { 'ş': 'ș', 'Ş': 'Ș', 'ţ': 'ț', 'Ţ': 'Ț' };
// eslint-disable-next-line no-control-regex
const BLANKS = /[\u0000-\u001f\u007f-\u009f\u00a0\u202f]/g;

/** Every text drawn in a PDF: comma-below letters, no control characters or no-break spaces. */
export function cleanText(value: string): string {
  return value.replace(/[şŞţŢ]/g, (letter) => CEDILLAS[letter] ?? letter).replace(BLANKS, ' ');
}

function group(digits: string, separator: string): string {
  return separator === '' ? digits : digits.replace(/\B(?=(\d{3})+(?!\d))/g, separator);
}

function separators(format: NumberFormat): { thousands: string; decimal: string } {
  if (format === 'ro') return { thousands: '.', decimal: ',' };
  if (format === 'en') return { thousands: ',', decimal: '.' };
  return { thousands: '', decimal: '.' };
}

/**
 * An exact scaled integer (value × 10^scale) written with `decimals` decimals, rounding half away from zero.
 * Working on the integer keeps the last digit of large sums right.
 */
export function formatScaled(scaled: number, scale: number, decimals: number, format: NumberFormat): string {
  const negative = scaled < 0;
  let magnitude = Math.abs(Math.round(scaled));
  if (decimals < scale) {
    const step = 10 ** (scale - decimals);
    magnitude = Math.floor((magnitude + step / 2) / step);
  } else {
    magnitude *= 10 ** (decimals - scale);
  }
  const digits = String(magnitude).padStart(decimals + 1, '0');
  const whole = digits.slice(0, digits.length - decimals);
  const fraction = digits.slice(digits.length - decimals);
  const { thousands, decimal } = separators(format);
  const body = group(whole, thousands) + (decimals > 0 ? decimal + fraction : '');
  return negative && magnitude !== 0 ? `-${body}` : body;
}

/** Money in bani: a dash for zero when asked, else the chosen number format. */
export function formatMoneyCell(bani: number, format: NumberFormat, decimals: number, zeroAsDash: boolean): string {
  if (zeroAsDash && Math.abs(bani) < 0.5) return DASH;
  return formatScaled(bani, 2, decimals, format);
}

/** Quantities in thousandths: three decimals less one trailing zero (1,50; 2,00; 0,125). */
export function formatQuantityCell(thousandths: number, format: NumberFormat, zeroAsDash: boolean): string {
  if (zeroAsDash && Math.abs(thousandths) < 0.5) return DASH;
  const full = formatScaled(thousandths, 3, 3, format);
  return full.endsWith('0') ? full.slice(0, -1) : full;
}

/** Surfaces and quotas in hundredths: a dash for zero whatever the dash option. */
export function formatAreaCell(hundredths: number, format: NumberFormat, decimals: number): string {
  if (Math.abs(hundredths) < 0.5) return DASH;
  return formatScaled(hundredths, 2, decimals, format);
}

export function formatIntCell(value: number, zeroAsDash: boolean): string {
  const rounded = Math.round(value);
  return zeroAsDash && rounded === 0 ? DASH : String(rounded);
}

const SHORT_MONTHS = ['IAN', 'FEB', 'MAR', 'APR', 'MAI', 'IUN', 'IUL', 'AUG', 'SEP', 'OCT', 'NOI', 'DEC'];

/** "Martie 2026" or "LUNA MAR26". */
export function periodText(year: number, month: number, style: 'long' | 'short'): string {
  if (style === 'short') return `LUNA ${SHORT_MONTHS[month - 1] ?? month}${String(year).slice(-2)}`;
  return `${MONTH_NAMES[month - 1] ?? month} ${year}`;
}

/** "dd.mm.yyyy" from an ISO date, or empty when there is none. */
export function dayText(iso: string): string {
  const match = /^(\d{4})-(\d{2})-(\d{2})/.exec(iso.trim());
  return match ? `${match[3]}.${match[2]}.${match[1]}` : iso.trim();
}

function two(n: number): string {
  return String(n).padStart(2, '0');
}

export function timestampText(at: Date): string {
  return `${two(at.getDate())}.${two(at.getMonth() + 1)}.${at.getFullYear()} ${two(at.getHours())}:${two(at.getMinutes())}`;
}

/** Greedy wrap on blank-separated words; a word longer than the width stays whole on its own line. */
export function wrapWords(value: string, maxWidth: number, widthOf: (text: string) => number): string[] {
  const words = value.split(/\s+/).filter(Boolean);
  const lines: string[] = [];
  let line = '';
  for (const word of words) {
    const candidate = line === '' ? word : `${line} ${word}`;
    if (line !== '' && widthOf(candidate) > maxWidth) {
      lines.push(line);
      line = word;
    } else {
      line = candidate;
    }
  }
  if (line !== '') lines.push(line);
  return lines.length > 0 ? lines : [''];
}

/** The text cut to the width, ending with "…" when anything was cut. */
export function fitText(value: string, maxWidth: number, widthOf: (text: string) => number): string {
  if (widthOf(value) <= maxWidth) return value;
  let low = 0;
  let high = value.length;
  while (low < high) {
    const middle = Math.ceil((low + high) / 2);
    if (widthOf(`${value.slice(0, middle).trimEnd()}…`) <= maxWidth) low = middle;
    else high = middle - 1;
  }
  return low === 0 ? '' : `${value.slice(0, low).trimEnd()}…`;
}
