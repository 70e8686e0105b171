import type { Tone } from '../../kit/tone';

/**
 * "apartament", "apartamente" or "de apartamente" after a count. Round hundreds (100, 200 …) take "de" like
 * 20 to 99 do: "100 de apartamente" is Romanian, "100 apartamente" is not.
 */
export function apartmentNoun(n: number): string {
  if (n === 1) return 'apartament';
  const lastTwo = Math.abs(n) % 100;
  if (n === 0 || lastTwo >= 20 || lastTwo === 0) return 'de apartamente';
  return 'apartamente';
}

const FUND_LABELS: Readonly<Record<string, string>> = {
  rulment: 'Fond de rulment',
  reparatii: 'Fond de reparații',
  penalizari: 'Penalizări',
  investitii: 'Fond de investiții',
  special: 'Fond special',
};

export const WORKING_CAPITAL_FUND = 'rulment';

export function fundLabel(key: string): string {
  const known = FUND_LABELS[key];
  if (known) return known;
  const spaced = key.replace(/[_-]/g, ' ').trim();
  return spaced.charAt(0).toLocaleUpperCase('ro-RO') + spaced.slice(1);
}

const collator = new Intl.Collator('ro-RO');

/** The working-capital fund first, the others by key in Romanian order. */
export function orderedFunds(funds: Readonly<Record<string, number>>): { key: string; label: string; amount: number }[] {
  return Object.entries(funds)
    .sort(([a], [b]) => (a === WORKING_CAPITAL_FUND ? -1 : b === WORKING_CAPITAL_FUND ? 1 : collator.compare(a, b)))
    .map(([key, amount]) => ({ key, label: fundLabel(key), amount }));
}

const PAYMENT_METHODS: Readonly<Record<string, string>> = {
  cash: 'Numerar',
  bank_transfer: 'Transfer bancar',
  card: 'Card',
  online: 'Plată online',
  check: 'Cec',
};

export function paymentMethodLabel(method: string): string {
  return PAYMENT_METHODS[method] ?? 'Plată';
}

const AGING_BUCKETS: Readonly<Record<string, { label: string; tone: Tone }>> = {
  '0-30': { label: 'sub 30 de zile', tone: 'ok' },
  '31-60': { label: '31–60 de zile', tone: 'warn' },
  '61-90': { label: '61–90 de zile', tone: 'warn' },
  '91+': { label: 'peste 90 de zile', tone: 'danger' },
};

export function agingBucket(bucket: string): { label: string; tone: Tone } {
  return AGING_BUCKETS[bucket] ?? { label: bucket, tone: 'neutral' };
}

/** Tone of a collection rate in percent. */
export function rateTone(rate: number): Tone {
  if (rate >= 85) return 'ok';
  if (rate >= 60) return 'warn';
  return 'danger';
}
