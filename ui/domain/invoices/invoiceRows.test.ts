import { describe, expect, it } from 'vitest';
import { filterInvoiceRows, invoiceTotals, stepListPeriod, toInvoiceRow, type InvoiceRow } from './invoiceRows';
import { toProviderInvoice } from './invoiceTypes';

const invoice = (fields: Record<string, unknown>) =>
  toProviderInvoice({
    id: 1,
    provider_name: 'Apa Nova București SA',
    expense_category_name: 'Apă rece',
    invoice_number: 'ANB 2417731',
    period: { year: 2026, month: 9 },
    amount_total: 1210,
    amount_paid: 0,
    status: 'pending',
    ...fields,
  });
const row = (fields: Record<string, unknown>, dueIn: number | null = 5) => toInvoiceRow(invoice(fields), () => dueIn);

describe('an invoice row', () => {
  it.each([
    ['paid to the last ban, with a third decimal', { amount_paid: 1209.996 }, 5, 'Plătită', 'ok'],
    ['partly paid', { amount_paid: 100 }, 5, 'Parțial plătită', 'warn'],
    ['unpaid and due', {}, 5, 'Neplătită', 'neutral'],
    ['unpaid and past its due date', {}, -1, 'Restantă', 'danger'],
    ['past due but awaiting bank confirmation', { bank_confirmation_pending: true, bank_confirmation_pending_days: 3 }, -1, 'Trimisă, neconfirmată · 3 z', 'warn'],
    ['paid with a payment date, past due', { amount_paid: 1210, paid_at: '2026-10-07' }, -4, 'Achitată 07.10', 'ok'],
    ['cancelled, past due', { status: 'cancelled' }, -9, 'Anulată', 'neutral'],
  ])('%s', (_name, fields, dueIn, label, tone) => {
    const shown = row(fields, dueIn);
    expect([shown.label, shown.tone]).toEqual([label, tone]);
  });

  it('shows the consumption period as the short month', () => {
    expect(row({}).period).toBe('sept. 2026');
  });
});

describe('the register filters and cards', () => {
  const rows: InvoiceRow[] = [
    row({ id: 1, amount_total: 100, amount_paid: 40 }, -2),
    row({ id: 2, amount_total: 50.5, provider_name: 'Enel Energie', invoice_number: 'EEM 9' }),
    row({ id: 3, amount_total: 999, status: 'cancelled' }, -2),
  ];

  it('leaves cancelled invoices out of every card', () => {
    expect(invoiceTotals(rows)).toEqual({ totalBani: 15050, paidBani: 4000, restBani: 11050, overdueCount: 1, overdueRestBani: 6000 });
  });

  it('needs every word of the search, without diacritics, and the chosen state', () => {
    expect(filterInvoiceRows(rows, { state: '', search: 'enel eem' }).map((r) => r.invoice.id)).toEqual([2]);
    expect(filterInvoiceRows(rows, { state: '', search: 'bucuresti apa' }).map((r) => r.invoice.id)).toEqual([1, 3]);
    expect(filterInvoiceRows(rows, { state: 'cancelled', search: '' }).map((r) => r.invoice.id)).toEqual([3]);
  });
});

describe('the period step', () => {
  const today = new Date(2026, 0, 15);
  it.each([
    [{ year: 2026, month: 1 }, -1, { year: 2025, month: 12 }],
    [{ year: 2025, month: 12 }, 1, { year: 2026, month: 1 }],
    [{ year: 2025, month: null }, 1, { year: 2026, month: null }],
    [{ year: null, month: null }, -1, { year: 2025, month: 12 }],
  ] as const)('from %o by %i', (from, step, to) => {
    expect(stepListPeriod(from, step, today)).toEqual(to);
  });
});
