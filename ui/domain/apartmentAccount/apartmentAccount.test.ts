import { describe, expect, it } from 'vitest';
import { LEDGER_STEP, monthLabel, moreEntriesLabel, showsOpening, toLedger, toPaymentsOverview, visibleEntries } from './apartmentAccount';

function ledgerOf(count: number) {
  return toLedger({
    opening_balance: 0,
    closing_balance: count,
    entries: Array.from({ length: count }, (_, i) => ({ date: `e${i + 1}`, description: `Intrarea ${i + 1}`, debit: 1, credit: 0, balance: i + 1 })),
  });
}

describe('the account sheet', () => {
  it('shows 95 entries newest first, 40 then 80 then all', () => {
    const { entries } = ledgerOf(95);
    const steps: [number, string | null][] = [];
    for (let shown = LEDGER_STEP; shown < entries.length + LEDGER_STEP; shown += LEDGER_STEP) {
      const visible = visibleEntries(entries, shown);
      steps.push([visible.length, moreEntriesLabel(entries.length, shown)]);
      expect(visible[0]?.description).toBe('Intrarea 95');
    }
    expect(steps).toEqual([
      [40, 'Arată încă 40 din 55 de intrări mai vechi'],
      [80, 'Arată încă 15 din 15 intrări mai vechi'],
      [95, null],
    ]);
    expect(visibleEntries(entries, 80).at(-1)?.description).toBe('Intrarea 16');
  });

  it.each([
    [41, 'Arată încă 1 din 1 intrare mai veche'],
    [60, 'Arată încă 20 din 20 de intrări mai vechi'],
    [141, 'Arată încă 40 din 101 intrări mai vechi'],
    [40, null],
  ])('%i entries → %s', (count, label) => {
    expect(moreEntriesLabel(count, LEDGER_STEP)).toBe(label);
  });

  it('shows the opening balance only from half a ban', () => {
    expect([0.004, -0.004, 0.005, -0.005].map(showsOpening)).toEqual([false, false, true, true]);
  });
});

describe('the payments overview', () => {
  it('keeps a fund\'s first four movements and reads the months\' components', () => {
    const overview = toPaymentsOverview({
      totals: { paid: 10, outstanding: 5, advance: 0, billed: 15, in_funds: 2 },
      funds: [{ label: 'Fond rulment', contributed: 2, movements: Array.from({ length: 6 }, (_, i) => ({ type: i === 1 ? 'withdrawal' : 'contribution', amount: i })) }],
      months: [{ period: '2026-03', components: { intretinere: 100, penalitati: 1.5 }, due: 101.5 }],
    });
    expect(overview.funds[0]?.movements.map((movement) => movement.contribution)).toEqual([true, false, true, true]);
    expect(overview.months[0]?.components).toEqual({ maintenance: 100, arrears: 0, penalties: 1.5, repairFund: 0, rollingFund: 0 });
    expect(overview.payments).toEqual([]);
    expect(monthLabel('2026-03')).toBe('Martie 2026');
  });
});
