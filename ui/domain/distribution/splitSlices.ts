import { parseDecimal } from '../../core/parseDecimal';
import { roundTo } from '../../core/format';

export interface Slice {
  categoryId: number | null;
  /** "association", or "staircase:{id}", "section:{id}", "group:{id}". */
  area: string;
  percentText: string;
}

export const MAX_SLICES = 5;
export const MIN_SLICES = 2;

export function defaultSlices(categoryId: number | null): Slice[] {
  return [
    { categoryId, area: 'association', percentText: '20' },
    { categoryId, area: 'association', percentText: '80' },
  ];
}

/** Each slice but the last takes its percent of the amount; the last takes what is left, so the sum is exact. */
export function sliceAmounts(amount: number, percents: readonly number[]): number[] {
  let taken = 0;
  return percents.map((percent, index) => {
    if (index === percents.length - 1) return amount - taken;
    const share = Math.round((amount * percent) / 100);
    taken += share;
    return share;
  });
}

export function percentTotal(slices: readonly Slice[]): number {
  return roundTo(
    slices.reduce((sum, slice) => sum + (parseDecimal(slice.percentText) ?? 0), 0),
    2,
  );
}

/** The first problem that stops the split, or null. */
export function checkSlices(amount: number, slices: readonly Slice[]): string | null {
  if (amount <= 0) return 'Nu a rămas nimic de împărțit: factura e deja acoperită de linii.';
  if (slices.some((slice) => slice.categoryId === null)) return 'Alege coloana fiecărei felii.';
  if (slices.some((slice) => (parseDecimal(slice.percentText) ?? 0) <= 0)) return 'Fiecare felie are nevoie de un procent.';
  const total = percentTotal(slices);
  if (Math.abs(total - 100) > 0.005) return `Procentele trebuie să dea 100 (acum ${String(total).replace('.', ',')}).`;
  return null;
}

/** The line bodies of the slices, in order. */
export function slicePayloads(amount: number, slices: readonly Slice[], methodOf: (categoryId: number) => string): Record<string, unknown>[] {
  const amounts = sliceAmounts(
    amount,
    slices.map((slice) => parseDecimal(slice.percentText) ?? 0),
  );
  return slices.map((slice, index) => {
    const [scopeType = 'association', scopeId] = slice.area.split(':');
    const payload: Record<string, unknown> = {
      category_id: slice.categoryId,
      amount: (amounts[index] ?? 0) / 100,
      scope_type: scopeType,
      method: slice.categoryId === null ? 'per_apartment' : methodOf(slice.categoryId),
    };
    if (scopeId !== undefined) payload.scope_id = Number(scopeId);
    return payload;
  });
}
