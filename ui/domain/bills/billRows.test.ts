import { describe, expect, it } from 'vitest';
import { toBillPage } from './billCalls';
import { toBill } from './billRead';
import { billPdfFileName, billTotals, footerCountText, hiddenColumnsText, searchRows, toBillRow, totalCheck } from './billRows';

const TODAY = '2026-03-20';

function bill(fields: Record<string, unknown> = {}) {
  return toBill({
    id: 1,
    period: { year: 2026, month: 2, label: 'Februarie 2026' },
    apartment: { id: 7, number: '12', building: 'Bloc A', staircase: 'B' },
    due_date: '2026-03-15',
    status: 'generated',
    ...fields,
  });
}

describe('a bill as read', () => {
  it.each([
    ['paid more than due: nothing left', { total_due: '100.00', total_paid: '120.00' }, 0],
    ['partly paid, decimals kept exact', { total_due: '0.30', total_paid: '0.10' }, 20],
    ['the service’s amount wins', { total_due: '100', total_paid: '0', amount_to_pay: '40.00' }, 4000],
    ['a payable amount wins over it', { total_due: '100', amount_to_pay: '40.00', payable_amount: '25.50' }, 2550],
    ['a null payable amount falls back', { total_due: '100', amount_to_pay: '40.00', payable_amount: null }, 4000],
  ])('%s', (_, fields, rest) => {
    expect(toBillRow(bill(fields), TODAY).rest).toBe(rest);
  });

  it('reads the flat period fields, the other line key and sorts the lines', () => {
    const read = toBill({
      id: 3,
      period_year: 2025,
      period_month: 11,
      bill_line_items: [
        { id: 2, sort_order: 2, description: 'Apă', amount: '10.10' },
        { id: 1, sort_order: 1, amount: 5 },
      ],
    });
    expect(read.periodLabel).toBe('Noiembrie 2025');
    expect(read.status).toBe('generated');
    expect(read.apartment).toBeNull();
    expect(read.lines?.map((line) => [line.description, line.amount])).toEqual([
      ['—', 500],
      ['Apă', 1010],
    ]);
    expect(billPdfFileName(read)).toBe('lista-plata-ap-3-2025-11.pdf');
    expect(billPdfFileName(bill())).toBe('lista-plata-ap-12-2026-02.pdf');
  });
});

describe('the rows of the list', () => {
  it('marks overdue only a rest past its due date, and shows a carried bill where it is paid', () => {
    expect(toBillRow(bill({ total_due: '10' }), TODAY).overdue).toBe(true);
    expect(toBillRow(bill({ total_due: '10', due_date: '2026-03-20' }), TODAY).overdue).toBe(false);
    expect(toBillRow(bill({ total_due: '10', total_paid: '10' }), TODAY).overdue).toBe(false);
    const carried = toBillRow(bill({ total_due: '10', status: 'carried_forward', superseded_by: { id: 9, period: { year: 2026, month: 3 } } }), TODAY);
    expect(carried.searchText).toContain('inclusa in lista martie 2026');
    expect(toBillRow(bill({ pending_payment: { payment_id: 'p', amount: '1' } }), TODAY).statusLabel).toBe('Plată în procesare');
    expect(toBillRow(bill({ status: 'disputed' }), TODAY).statusLabel).toBe('disputed');
  });

  it('searches every typed word, without diacritics', () => {
    const rows = [
      toBillRow(bill({ id: 1, status: 'paid' }), TODAY),
      toBillRow(bill({ id: 2, apartment: { id: 8, number: '3', staircase: 'A' }, status: 'partially_paid' }), TODAY),
    ];
    expect(searchRows(rows, ' PLĂTITĂ ').map((row) => row.bill.id)).toEqual([1, 2]);
    expect(searchRows(rows, 'partial platita').map((row) => row.bill.id)).toEqual([2]);
    expect(searchRows(rows, 'februarie 12').map((row) => row.bill.id)).toEqual([1]);
  });

  it('sums the totals in bani, leaving carried bills out of the arrears', () => {
    const rows = [
      bill({ id: 1, total_amount: '0.10', repair_fund: '0.20', total_due: '0.30', total_paid: '0.10' }),
      bill({ id: 2, total_amount: '100.00', rolling_fund: '0.05', total_due: '100.05', total_paid: '200' }),
      bill({ id: 3, apartment: { id: 9, number: '4' }, total_amount: '50', total_due: '50', status: 'carried_forward' }),
    ].map((read) => toBillRow(read, TODAY));
    expect(billTotals(rows)).toEqual({ billed: 15035, collected: 20010, collectedPercent: 100, arrears: 20, apartmentsInArrears: 1, apartments: 2 });
    expect(billTotals([]).collectedPercent).toBe(0);
  });
});

describe('how the total is made', () => {
  it.each([
    ['arrears left out of the stored total are informative, no warning', { balance_brought_forward: 50, total_amount: 200, total_due: 200 }, true, true, false],
    ['arrears inside the total', { balance_brought_forward: 50, total_amount: 200, total_due: 250 }, true, false, false],
    ['a total that disagrees with its rows', { total_amount: 200, penalties: 5, total_due: 210 }, true, false, true],
    ['the same, for a resident', { total_amount: 200, penalties: 5, total_due: 210 }, false, false, false],
    ['one ban of rounding is no difference', { total_amount: '200.01', total_due: 200 }, true, false, false],
  ])('%s', (_, fields, canViewAll, informative, mismatch) => {
    const check = totalCheck(bill(fields), canViewAll);
    expect([check.informativeArrears, check.mismatch]).toEqual([informative, mismatch]);
  });
});

describe('the list’s pages and footer', () => {
  it.each([
    ['a bare full page may have more', Array.from({ length: 400 }, (_, i) => ({ id: i })), 1, true, null],
    ['a bare short page is the last', [{ id: 1 }], 1, false, null],
    ['meta decides', { data: [{ id: 1 }], meta: { total: 801, last_page: 3 } }, 2, true, 801],
    ['flat meta on the last page', { data: [{ id: 1 }], total: 801, last_page: 3 }, 3, false, 801],
  ])('%s', (_, answer, page, more, total) => {
    const read = toBillPage(answer, page);
    expect([read.more, read.total]).toEqual([more, total]);
  });

  it.each([
    [{ shown: 3, loaded: 21, total: 21, complete: true, searching: true }, '3 din 21 de liste încărcate'],
    [{ shown: 1, loaded: 1, total: 1, complete: true, searching: false }, '1 listă'],
    [{ shown: 400, loaded: 400, total: 1019, complete: false, searching: false }, '400 din 1019 liste'],
    [{ shown: 400, loaded: 400, total: 1020, complete: false, searching: false }, '400 din 1020 de liste'],
  ])('counts %j', (count, text) => {
    expect(footerCountText(count)).toBe(text);
  });

  it('agrees the verb with the hidden columns', () => {
    expect(hiddenColumnsText(['Emisă'])).toBe('· încape mai puțin: Emisă a trecut sub rând');
    expect(hiddenColumnsText(['Emisă', 'Fonduri'])).toBe('· încape mai puțin: Emisă, Fonduri au trecut sub rând');
  });
});
