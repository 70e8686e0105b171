import type { Tone } from '../../kit/tone';
import type { CashflowMonth } from './analysesRead';

export interface ChangeBadge {
  text: string;
  tone: Tone;
}

const signed = (n: number) => (n >= 0 ? `+${n}` : String(n));

/** This month's collection against last month's, in whole percent; nothing to compare with gives no badge. */
export function collectedChange(thisMonth: number, lastMonth: number): ChangeBadge | null {
  if (!(lastMonth > 0)) return null;
  const change = Math.round(((thisMonth - lastMonth) / lastMonth) * 100);
  return { text: `${signed(change)}%`, tone: change >= 0 ? 'ok' : 'danger' };
}

/** Last month's collection rate against the month before, in percentage points. */
export function rateChange(series: readonly CashflowMonth[]): ChangeBadge | null {
  if (series.length < 3) return null;
  const before = series[series.length - 3]?.collectionRate ?? 0;
  const last = series[series.length - 2]?.collectionRate ?? 0;
  if (!(before > 0)) return null;
  const change = Math.round(last - before);
  return { text: `${signed(change)} p.p.`, tone: change >= 0 ? 'ok' : 'danger' };
}
