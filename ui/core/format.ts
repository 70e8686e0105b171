// Romanian number format for every amount on every screen: "." between thousands, "," before decimals.
// ICU's Romanian data does not group four-digit numbers by default (1234,50); amounts need 1.234,50.

const formatters = new Map<string, Intl.NumberFormat>();

function romanianNumber(minDecimals: number, maxDecimals: number): Intl.NumberFormat {
  const key = `${minDecimals}-${maxDecimals}`;
  let formatter = formatters.get(key);
  if (!formatter) {
    // The grouping and sign options are newer than the TypeScript library typings.
    const options = {
      minimumFractionDigits: minDecimals,
      maximumFractionDigits: maxDecimals,
      useGrouping: 'always',
      signDisplay: 'negative',
    } as unknown as Intl.NumberFormatOptions;
    formatter = new Intl.NumberFormat('ro-RO', options);
    formatters.set(key, formatter);
  }
  return formatter;
}

/** A finite number as is, numeric text converted, everything else 0 ("1,5" is not numeric: 0). */
export function toNumber(value: unknown): number {
  if (typeof value === 'number') return Number.isFinite(value) ? value : 0;
  if (typeof value === 'string' && value !== '') {
    const n = Number(value);
    return Number.isFinite(n) ? n : 0;
  }
  return 0;
}

export function roundTo(x: number, decimals: number): number {
  const factor = 10 ** decimals;
  return Math.round(x * factor) / factor;
}

/** 1.234,50 */
export function formatMoney(value: unknown): string {
  return romanianNumber(2, 2).format(toNumber(value));
}

/** 1.234,50 lei */
export function formatLei(value: unknown): string {
  return `${formatMoney(value)} lei`;
}

/** 1.235 lei */
export function formatLeiWhole(value: unknown): string {
  return `${romanianNumber(0, 0).format(toNumber(value))} lei`;
}

/** An em dash for zero, so empty cells of a money table stay quiet. */
export function formatMoneyOrDash(value: unknown): string {
  return toNumber(value) === 0 ? '—' : formatMoney(value);
}

/** Rounded half up to a whole number: 12.346 */
export function formatInteger(value: unknown): string {
  return romanianNumber(0, 0).format(Math.round(toNumber(value)));
}

/** Meter quantities, 0 to 3 decimals: 1.234,568 and 0,1 */
export function formatQuantity(value: unknown): string {
  return formatDecimal(value, 3);
}

/** 0 to n decimals. */
export function formatDecimal(value: unknown, decimals: number): string {
  return romanianNumber(0, decimals).format(toNumber(value));
}

/** Fixed decimals, decimal comma, no grouping: 12,3% */
export function formatPercent(value: unknown, decimals = 1): string {
  return `${toNumber(value).toFixed(decimals).replace('.', ',')}%`;
}

/** Plain text for inputs and exports: no grouping, decimal comma. */
export function formatDecimalComma(x: number, decimals: number): string {
  return String(roundTo(x, decimals)).replace('.', ',');
}
