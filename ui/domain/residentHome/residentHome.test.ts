import { describe, expect, it } from 'vitest';
import {
  breakdownBlocks,
  dueHint,
  dueReading,
  homeBillPill,
  isFreshHome,
  toBillBreakdown,
  toHomeBill,
  toHomeBills,
  toHomeSummary,
} from './residentHome';

describe('the due card', () => {
  it.each([
    [-1, 'restantă de 1 zi', 'danger'],
    [-12, 'restantă de 12 zile', 'danger'],
    [-25, 'restantă de 25 de zile', 'danger'],
    [0, 'scade azi', 'warn'],
    [1, 'peste 1 zi', 'warn'],
    [3, 'peste 3 zile', 'warn'],
    [4, 'peste 4 zile', 'ok'],
    [null, 'următoarea scadență', 'neutral'],
  ])('%s days from today reads "%s" (%s)', (days, hint, tone) => {
    expect(dueHint(days)).toEqual({ hint, tone });
  });

  const bill = (due: string | null, amount: string, status = 'sent') => toHomeBill({ id: 1, due_date: due, payable_amount: amount, status });

  it('takes the earliest due date of the bills still owing, and its hint', () => {
    const bills = [bill('2026-03-10', '100.00'), bill('2026-03-05T00:00:00Z', '50.00'), bill('2026-03-01', '0.00'), bill(null, '9.00')];
    const days = (iso: string) => (iso === '2026-03-05' ? -3 : 99);
    expect(dueReading(bills, days)).toEqual({ date: '2026-03-05', hint: 'restantă de 3 zile', tone: 'danger' });
  });

  it('has none when every bill is settled, undated or carried into a later list', () => {
    expect(dueReading([bill('2026-03-01', '0.004'), bill(null, '5'), bill('2026-02-01', '121.89', 'carried_forward')])).toEqual({
      date: null,
      hint: 'nicio scadență încă',
      tone: 'neutral',
    });
  });
});

describe('a bill row', () => {
  it.each([
    ['paid', {}, 'Plătită', 'ok'],
    ['partially_paid', {}, 'Parțial plătită', 'warn'],
    ['overdue', {}, 'Restantă', 'danger'],
    ['sent', {}, 'Trimisă', 'info'],
    ['carried_forward', {}, 'Reportată', 'neutral'],
    ['archived', {}, 'archived', 'neutral'],
    ['overdue', { pending_payment: { payment_id: 'p-1' } }, 'Plată în procesare', 'info'],
    ['overdue', { pending_payment: { payment_id: '' } }, 'Restantă', 'danger'],
  ])('status %s %j shows "%s" (%s)', (status, extra, label, tone) => {
    expect(homeBillPill(toHomeBill({ id: 1, status, ...extra }))).toEqual({ label, tone });
  });

  it('reads defaults, the payable amount before the amount to pay, and either list shape', () => {
    expect(toHomeBill({})).toEqual({ id: null, key: 'factura', periodLabel: '—', dueDate: null, amount: 0, status: 'generated', processing: false });
    expect(toHomeBill({ id: 4, amount_to_pay: '40.10', payable_amount: '25.55' }).amount).toBe(2555);
    expect(toHomeBill({ id: 4, amount_to_pay: '40.10', payable_amount: null }).amount).toBe(4010);
    expect(toHomeBills({ data: [{ id: 1 }, { id: 2 }] }).map((row) => row.id)).toEqual([1, 2]);
    expect(toHomeBills([{ id: 3 }]).map((row) => row.id)).toEqual([3]);
    expect(toHomeBills('nope')).toEqual([]);
  });
});

describe('the summary', () => {
  it('reads money in bani and a rounded, never negative count', () => {
    expect(toHomeSummary({ current_balance: '1234.56', current_credit: 0.1, unpaid_bills_count: -2 })).toEqual({ balance: 123456, credit: 10, unpaid: 0 });
    expect(toHomeSummary({ unpaid_bills_count: '2.6' }).unpaid).toBe(3);
  });

  it('greets a new resident only with nothing owed, no credit and no bill', () => {
    const zero = toHomeSummary({});
    expect(isFreshHome(zero, [])).toBe(true);
    expect(isFreshHome(zero, null)).toBe(false);
    expect(isFreshHome(zero, [toHomeBill({ id: 1 })])).toBe(false);
    expect(isFreshHome({ ...zero, credit: 1 }, [])).toBe(false);
  });
});

describe('the breakdown', () => {
  const read = (fields: Record<string, unknown>) => breakdownBlocks(toBillBreakdown({ id: 1, amount_to_pay: '120.00', ...fields }));

  it('leaves out the past block when nothing was brought forward', () => {
    const blocks = read({ balance_brought_forward: '0.004', maintenance_arrears: '10' });
    expect(blocks.past).toBeNull();
    expect(blocks.month).toBeNull();
    expect(blocks.paid).toBeNull();
  });

  it('shows the maintenance line even at zero beside penalties only', () => {
    const blocks = read({ balance_brought_forward: '15.00', penalties_brought_forward: '15.00', funds_brought_forward: '0' });
    expect(blocks.past).toEqual([
      { key: 'maintenance', name: 'Întreținere restantă', amount: 0 },
      { key: 'penalties', name: 'Penalizări restante', amount: 1500 },
    ]);
  });

  it('names each line by its first known name and negates what was paid', () => {
    const blocks = read({
      total_paid: '20.00',
      line_items: [{ id: 9, description: 'Apă rece', amount: '10.5' }, { category_name: 'Lift', amount: 3 }, { provider_name: 'Enel', amount: 1 }, { amount: 2 }],
    });
    expect(blocks.month?.map((line) => [line.name, line.amount])).toEqual([
      ['Apă rece', 1050],
      ['Lift', 300],
      ['Enel', 100],
      ['Cheltuială', 200],
    ]);
    expect(blocks.paid).toBe(-2000);
    expect(blocks.settled).toBe(false);
  });

  it('defaults the period label and counts a tiny amount as settled', () => {
    const breakdown = toBillBreakdown({ payable_amount: '0.004' });
    expect(breakdown.periodLabel).toBe('Luna aleasă');
    expect(breakdownBlocks(breakdown).settled).toBe(true);
  });
});
