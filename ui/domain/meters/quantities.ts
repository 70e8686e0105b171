// Indexes and consumptions carry 3 decimals. Sums and differences go through whole thousandths so that
// 120.5 + 4 is 124.5 and not 124.49999.

export const QUANTITY_EPSILON = 0.0005;

/** Thousandths, rounded half up (half away from zero for negatives, as the service rounds). */
export function toMilli(value: unknown): number {
  const n = typeof value === 'number' ? value : typeof value === 'string' && value.trim() !== '' ? Number(value) : 0;
  if (!Number.isFinite(n)) return 0;
  const scaled = n * 1000;
  // The nudge keeps 1.0005 (stored as 1.000499…) rounding up.
  return Math.sign(scaled) * Math.round(Math.abs(scaled) + 1e-7);
}

/** A quantity rounded to 3 decimals. */
export function round3(value: unknown): number {
  return toMilli(value) / 1000;
}

/** new − old, to 3 decimals. */
export function difference(newer: unknown, older: unknown): number {
  return (toMilli(newer) - toMilli(older)) / 1000;
}

/** old + amount, to 3 decimals. */
export function sum(a: unknown, b: unknown): number {
  return (toMilli(a) + toMilli(b)) / 1000;
}

/** Two typed values closer than half a thousandth are the same value. */
export function sameQuantity(a: number, b: number): boolean {
  return Math.abs(a - b) < QUANTITY_EPSILON;
}
