import { describe, expect, it } from 'vitest';
import { readCashflow, readDebtors, readExpenses } from './analysesRead';
import { isEmptyAssociation, readAdminDashboard, routeQuery } from './dashboardRead';
import { readResidentDashboard } from './residentRead';

describe('reading the dashboard answers', () => {
  it.each([null, undefined, 'x', [], {}, { actions: 'x', kpis: [], period: 3 }])('an answer shaped %j reads as an empty association', (raw) => {
    const board = readAdminDashboard(raw);
    expect(board).toMatchObject({ actions: [], periodLabel: '' });
    expect(board.kpis).toMatchObject({ billedThisMonth: 0, cashBalance: null, bankBalance: null, fundBalances: {}, apartments: 0 });
    expect(isEmptyAssociation(board)).toBe(true);
  });

  it('fills an action from its defaults and keeps only plain values in its query', () => {
    const [bare, full] = readAdminDashboard({
      actions: [
        { severity: 'critical', count: -3 },
        { key: 'overdue', severity: 'danger', title: 'Restanțe', count: '4.6', route: '/reports-debtors', route_params: { year: 2026, page: '', nested: { a: 1 }, none: null, late: true } },
      ],
    }).actions;
    expect(bare).toEqual({ key: 'actiune', severity: 'info', title: 'Acțiune necesară', detail: '', count: 0, route: '/dashboard', query: '' });
    expect(full).toMatchObject({ severity: 'danger', count: 5, query: '?year=2026&late=true' });
    expect(routeQuery({ q: 'a b&c' })).toBe('?q=a+b%26c');
  });

  it('reads amounts as numbers, counts as whole non-negative numbers, absent registers as null', () => {
    const { kpis } = readAdminDashboard({ kpis: { billed_this_month: '1234.56', debtor_apartments: -2, apartments: '12.4', cash_balance: '0', bank_balance: null, fund_balances: { rulment: 'x' } } });
    expect(kpis).toMatchObject({ billedThisMonth: 1234.56, debtorApartments: 0, apartments: 12, cashBalance: 0, bankBalance: null, fundBalances: { rulment: 0 } });
  });

  it('labels the cash-flow months and keeps only payment methods that brought money, largest first', () => {
    const cashflow = readCashflow({
      series: [{ year: 2025, month: 1, billed: '10' }, { year: 2025, month: 13, label: 'Total' }, { year: 2009, month: 12 }],
      payment_methods: { cash: '10', card: 50, online: 0, check: -1 },
    });
    expect(cashflow.series.map((month) => month.label)).toEqual(['ian. 25', 'Total', 'dec. 09']);
    expect(cashflow.paymentMethods).toEqual([
      { method: 'card', amount: 50 },
      { method: 'cash', amount: 10 },
    ]);
  });

  it('fills the analyses from their defaults', () => {
    const expenses = readExpenses({ categories: [{ total: '5' }, { name: 'Apă', total: 0 }], yoy_change: null }, new Date(2026, 5, 1));
    expect(expenses).toMatchObject({ year: 2026, categories: [{ name: 'Fără categorie', total: 5 }], yoyChange: null });
    expect(readExpenses({ yoy_change: '-12.5' }).yoyChange).toBe(-12.5);
    expect(readDebtors({ top_debtors: [{ number: 7, months: '2' }], trend: [{ outstanding: '3' }, {}] })).toMatchObject({
      topDebtors: [{ number: '7', months: 2, amount: 0 }],
      trend: [3, 0],
    });
  });

  it('takes the payable amount of a resident bill, or else the amount to pay', () => {
    const board = readResidentDashboard({ recent_bills: [{ id: 1, payable_amount: '12.5', amount_to_pay: 99 }, { id: 2, amount_to_pay: '7', period: { label: 'Mai 2026' } }], unpaid_bills_count: '2' });
    expect(board.recentBills.map((bill) => [bill.id, bill.amount, bill.periodLabel])).toEqual([
      ['1', 12.5, ''],
      ['2', 7, 'Mai 2026'],
    ]);
    expect(board).toMatchObject({ unpaidBills: 2, recentPayments: [], currentBalance: 0 });
  });
});
