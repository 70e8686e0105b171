import { describe, expect, it } from 'vitest';
import { closingBalance, dayBefore, filterCashRows, monthRange, runningBalances } from './cashBook';
import { toCashEntry, type CashEntry } from './cashbookTypes';
import { cashEntryBody, chooseInvoice, emptyCashEntry, validateCashEntry, type UnpaidInvoice } from './cashEntryForm';

let nextId = 1;
function entry(type: 'income' | 'expense', amount: string, extra: Partial<Record<string, unknown>> = {}): CashEntry {
  return toCashEntry({ id: nextId++, entry_date: '2026-03-10', type, amount, document_type: 'chitanta', description: 'x', ...extra });
}

describe('the cash book of a month', () => {
  it.each([
    // Newest first, as the service lists them.
    { name: 'receipts and payments', opening: '100', entries: [['income', '20'], ['expense', '30'], ['income', '50']], balances: ['140', '120', '150'] },
    { name: 'amounts that drift in floating point', opening: '0.1', entries: [['income', '0.2'], ['income', '0.1'], ['income', '0.1']], balances: ['0.5', '0.3', '0.2'] },
    { name: 'a payment below zero', opening: '10', entries: [['expense', '10.01']], balances: ['-0.01'] },
    { name: 'an empty month', opening: '5', entries: [], balances: [] },
  ])('runs the balance oldest first: $name', ({ opening, entries, balances }) => {
    const rows = runningBalances(
      entries.map(([type, amount]) => entry(type as 'income' | 'expense', amount ?? '0')),
      Math.round(Number(opening) * 100),
    );
    expect(rows.map((row) => row.balanceBani)).toEqual(balances.map((value) => Math.round(Number(value) * 100)));
  });

  it('closes the month on the service totals, not on the listed rows', () => {
    const month = { incomeBani: 7000, expenseBani: 3000, balanceBani: 0, overCeiling: false };
    expect(closingBalance(10000, month)).toBe(14000);
    expect(closingBalance(-50, { ...month, incomeBani: 1, expenseBani: 0 })).toBe(-49);
  });

  it('filters by type and searches explanation, number and labels without diacritics', () => {
    const rows = runningBalances(
      [
        entry('income', '10', { description: 'Încasare întreținere', category: 'intretinere', document_number: 'C-7' }),
        entry('expense', '5', { description: 'Curățenie', document_type: 'dispozitie_plata', category: 'utilitati' }),
        entry('expense', '0', { description: 'Anulată' }),
      ],
      0,
    );
    const texts = (type: 'all' | 'income' | 'expense', search: string) => filterCashRows(rows, type, search).map((row) => row.entry.description);
    expect(texts('all', '')).toEqual(['Încasare întreținere', 'Curățenie', 'Anulată']);
    expect(texts('income', '')).toEqual(['Încasare întreținere']);
    expect(texts('expense', '')).toEqual(['Curățenie']);
    expect(texts('all', 'CURATENIE')).toEqual(['Curățenie']);
    expect(texts('all', 'c-7')).toEqual(['Încasare întreținere']);
    expect(texts('all', 'utilitati')).toEqual(['Curățenie']);
    expect(texts('all', 'dispozitie de plata')).toEqual(['Curățenie']);
    expect(texts('income', 'curatenie')).toEqual([]);
  });

  it('bounds the month and the opening day across years and leap days', () => {
    expect(monthRange(2024, 2)).toEqual({ from: '2024-02-01', to: '2024-02-29' });
    expect(monthRange(2026, 12)).toEqual({ from: '2026-12-01', to: '2026-12-31' });
    expect(dayBefore('2026-01-01')).toBe('2025-12-31');
    expect(dayBefore('2024-03-01')).toBe('2024-02-29');
  });
});

describe('adding a cash operation', () => {
  const invoice: UnpaidInvoice = { id: 9, providerName: 'Apa Nova', invoiceNumber: 'F-12', restBani: 9999 };
  const payment = { ...emptyCashEntry('2026-03-10'), type: 'expense' as const, description: 'Plată', invoiceId: 9 };

  it.each([
    { amountBani: 9999, error: undefined },
    { amountBani: 10000, error: 'Suma depășește restul de plată al facturii (99,99 lei).' },
    { amountBani: 0, error: 'Suma trebuie să fie cel puțin 0,01 lei.' },
    { amountBani: null, error: 'Suma trebuie să fie cel puțin 0,01 lei.' },
  ])('checks a payment of an invoice with rest 99,99 for $amountBani bani', ({ amountBani, error }) => {
    expect(validateCashEntry({ ...payment, amountBani }, [invoice]).amount).toBe(error);
  });

  it('does not hold a receipt to an invoice rest, and asks for an explanation', () => {
    expect(validateCashEntry({ ...payment, type: 'income', amountBani: 50000 }, [invoice]).amount).toBeUndefined();
    expect(validateCashEntry({ ...payment, description: '  ', amountBani: 1 }, [invoice]).description).toBe('Scrie o explicație pentru operațiune.');
  });

  it('fills only an empty amount and explanation from the chosen invoice', () => {
    const blank = { ...payment, description: '', invoiceId: null };
    expect(chooseInvoice(blank, invoice)).toMatchObject({ invoiceId: 9, amountBani: 9999, description: 'Plată factura F-12 — Apa Nova' });
    expect(chooseInvoice({ ...blank, amountBani: 500, description: 'Avans' }, { ...invoice, providerName: '' })).toMatchObject({ amountBani: 500, description: 'Avans' });
    expect(chooseInvoice(blank, { ...invoice, providerName: '' }).description).toBe('Plată factura F-12');
  });

  it('sends trimmed texts, leaves out empty ones and the invoice of a receipt', () => {
    const body = cashEntryBody({ ...payment, amountBani: 12345, documentNumber: '  ', notes: ' n ', description: ' Plată ', category: '' });
    expect(body).toEqual({ entry_date: '2026-03-10', type: 'expense', document_type: 'chitanta', description: 'Plată', amount: '123.45', notes: 'n', provider_invoice_id: 9 });
    expect(cashEntryBody({ ...payment, type: 'income', amountBani: 1 })).not.toHaveProperty('provider_invoice_id');
  });
});
