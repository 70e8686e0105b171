import type { Tone } from '../../kit/tone';
import type { DashboardKpis } from './dashboardRead';
import { WORKING_CAPITAL_FUND } from './dashboardLabels';

export interface HealthScore {
  score: number;
  tone: Tone;
  label: string;
  collectionScore: number;
  /** Cash, bank and working capital together, in lei (summed in bani). */
  reserve: number;
  /** The month's billing (or, without it, its collection) that reserve and debt are measured against. */
  hasReference: boolean;
  reserveMonths: number;
  reserveScore: number;
  debtScore: number;
}

const clamp = (value: number) => Math.min(100, Math.max(0, value));
const bani = (lei: number) => Math.round(lei * 100);

export function healthLabel(score: number): { tone: Tone; label: string } {
  if (score >= 80) return { tone: 'ok', label: 'Sănătate bună' };
  if (score >= 60) return { tone: 'info', label: 'Stabilă' };
  if (score >= 40) return { tone: 'warn', label: 'Fragilă' };
  return { tone: 'danger', label: 'Critică' };
}

export function healthScore(kpis: DashboardKpis): HealthScore {
  const workingCapital = kpis.fundBalances[WORKING_CAPITAL_FUND] ?? 0;
  const reserveBani = bani(kpis.cashBalance ?? 0) + bani(kpis.bankBalance ?? 0) + bani(workingCapital);
  const referenceBani = kpis.billedThisMonth > 0 ? bani(kpis.billedThisMonth) : bani(kpis.collectedThisMonth);
  const hasReference = referenceBani > 0;
  const collectionScore = clamp(kpis.collectionRateLastMonth);
  const reserveMonths = hasReference ? reserveBani / referenceBani : 0;
  const reserveScore = clamp((reserveMonths / 3) * 100);
  const debtRatio = hasReference ? bani(kpis.supplierDebt) / referenceBani : 0;
  const debtScore = clamp(100 - (debtRatio / 3) * 100);
  const score = Math.round(hasReference ? 0.4 * collectionScore + 0.3 * reserveScore + 0.3 * debtScore : collectionScore);
  return { score, ...healthLabel(score), collectionScore, reserve: reserveBani / 100, hasReference, reserveMonths, reserveScore, debtScore };
}
