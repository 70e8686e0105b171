import { describe, expect, it } from 'vitest';
import { readAdminDashboard } from './dashboardRead';
import { healthScore } from './healthScore';

const kpis = (values: Record<string, unknown>) => readAdminDashboard({ kpis: values }).kpis;

describe('the financial-health score', () => {
  it('weighs collection, reserve and supplier debt against the month billed', () => {
    const health = healthScore(
      kpis({ cash_balance: '10000.00', bank_balance: 5000, fund_balances: { rulment: '3000' }, billed_this_month: '6000.00', supplier_debt: 3000, collection_rate_last_month: 90 }),
    );
    expect(health).toMatchObject({ hasReference: true, reserve: 18000, reserveMonths: 3, reserveScore: 100, collectionScore: 90, score: 91, tone: 'ok', label: 'Sănătate bună' });
    expect(health.debtScore).toBeCloseTo(83.333, 2);
  });

  it('falls back to the collection rate alone when nothing was billed or collected', () => {
    const health = healthScore(kpis({ cash_balance: 500, billed_this_month: 0, collected_this_month: 0, supplier_debt: 9000, collection_rate_last_month: 140 }));
    expect(health).toMatchObject({ hasReference: false, reserveMonths: 0, score: 100 });
    expect(healthScore(kpis({ collection_rate_last_month: -5 })).score).toBe(0);
  });

  it.each([
    // billed, collected, rate, cash, debt → score, label
    [0, 4000, 50, null, 0, 50, 'Fragilă'], // the month's collection stands in for its billing: 20 + 0 + 30
    [1000, 0, 70, 1000, 0, 68, 'Stabilă'], // 28 + 10 + 30
    [1000, 0, 20, null, 9000, 8, 'Critică'],
  ])('billed %s, collected %s, rate %s, cash %s, debt %s → %s %s', (billed, collected, rate, cash, debt, score, label) => {
    const health = healthScore(kpis({ billed_this_month: billed, collected_this_month: collected, collection_rate_last_month: rate, cash_balance: cash, supplier_debt: debt }));
    expect([health.score, health.label]).toEqual([score, label]);
  });

  it('draws the line between labels at 80, 60 and 40', () => {
    const at = (rate: number) => healthScore(kpis({ collection_rate_last_month: rate })).label;
    expect([at(80), at(79.4), at(60), at(59), at(40), at(39)]).toEqual(['Sănătate bună', 'Stabilă', 'Stabilă', 'Fragilă', 'Fragilă', 'Critică']);
  });
});
