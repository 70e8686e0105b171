import { formatDecimalComma, toNumber } from '../../core/format';
import { compareApartmentNumbers } from '../../core/text';
import { toBani } from './distributionTypes';

/** One answer of the preview call, as the service sends it. */
export interface PreviewAnswer {
  allocated_amount: unknown;
  is_estimate?: unknown;
  amounts?: { apartment_id: number; number: string; amount: unknown; basis?: Record<string, unknown> | null }[];
}

export interface SpreadShare {
  apartmentId: number;
  number: string;
  /** Bani. */
  amount: number;
  basis: string;
}

/** Per-apartment amounts of one or more preview answers; amounts in bani. */
export interface Spread {
  estimate: boolean;
  allocated: number;
  shares: SpreadShare[];
  apartmentCount: number;
  min: number;
  max: number;
}

const BASIS_PARTS: readonly [string, string][] = [
  ['persons', 'persoane'],
  ['quota', 'cotă'],
  ['shares', 'mp'],
  ['surface', 'mp'],
  ['consumption', 'consum'],
  ['meters', 'contoare'],
  ['parameter_value', 'parametru'],
  ['total_apartments', 'apartamente'],
];

export const MIXED_BASIS = 'mai multe linii';

/** "persoane 3 · mp 52,4": the figures an apartment's share was computed from. */
export function basisText(basis: Record<string, unknown> | null | undefined): string {
  if (!basis) return '—';
  const parts = BASIS_PARTS.filter(([key]) => basis[key] !== undefined && basis[key] !== null).map(
    ([key, word]) => `${word} ${formatDecimalComma(toNumber(basis[key]), 3)}`,
  );
  return parts.length === 0 ? '—' : parts.join(' · ');
}

export function aggregateSpread(answers: readonly PreviewAnswer[]): Spread {
  const byApartment = new Map<number, SpreadShare>();
  let allocated = 0;
  let estimate = false;
  for (const answer of answers) {
    allocated += toBani(answer.allocated_amount);
    if (answer.is_estimate === true) estimate = true;
    for (const row of answer.amounts ?? []) {
      const basis = basisText(row.basis);
      const known = byApartment.get(row.apartment_id);
      if (known) {
        known.amount += toBani(row.amount);
        if (known.basis !== basis) known.basis = MIXED_BASIS;
      } else {
        byApartment.set(row.apartment_id, { apartmentId: row.apartment_id, number: String(row.number), amount: toBani(row.amount), basis });
      }
    }
  }
  const shares = [...byApartment.values()].sort((a, b) => compareApartmentNumbers(a.number, b.number));
  const amounts = shares.map((share) => share.amount);
  return {
    estimate,
    allocated,
    shares,
    apartmentCount: shares.length,
    min: amounts.length === 0 ? 0 : Math.min(...amounts),
    max: amounts.length === 0 ? 0 : Math.max(...amounts),
  };
}
