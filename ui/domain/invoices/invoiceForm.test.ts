import { describe, expect, it } from 'vitest';
import { invoiceBody, newInvoiceValues, validateInvoice, withIssueDate, withNet, withRate, withTotal } from './invoiceForm';

const today = new Date(2026, 9, 14);
const filled = () => ({
  ...newInvoiceValues({ year: 2026, month: 9 }, today),
  providerId: '3',
  categoryId: '7',
  number: ' TEB 7 160173 ',
  totalBani: 121000,
});

describe('the invoice form', () => {
  it('starts on the chosen month, or on the month before today without one', () => {
    expect(newInvoiceValues({ year: 2025, month: 4 }, today)).toMatchObject({ year: '2025', month: '4', issueDate: '2026-10-14', vatRate: 21 });
    expect(newInvoiceValues({ year: null, month: null }, new Date(2026, 0, 3))).toMatchObject({ year: '2025', month: '12' });
  });

  it('reports every missing field at once, beside its field', () => {
    const errors = validateInvoice({ ...newInvoiceValues({ year: 2026, month: 9 }, today), issueDate: '' }, true);
    expect(errors).toEqual({
      providerId: 'Furnizorul este obligatoriu.',
      categoryId: 'Categoria de cheltuieli este obligatorie.',
      number: 'Numărul facturii este obligatoriu.',
      issueDate: 'Data emiterii este obligatorie.',
      totalBani: 'Suma totală este obligatorie.',
    });
  });

  it('refuses a long number and a due date before the issue date', () => {
    const errors = validateInvoice({ ...filled(), number: 'x'.repeat(51), dueDate: '2026-10-13' }, true);
    expect(errors).toEqual({
      number: 'Numărul facturii nu poate depăși 50 de caractere.',
      dueDate: 'Data scadentă trebuie să fie cel puțin data emiterii.',
    });
  });

  it('clears a due date that a later issue date passed', () => {
    expect(withIssueDate({ ...filled(), dueDate: '2026-10-20' }, '2026-10-25').dueDate).toBe('');
    expect(withIssueDate({ ...filled(), dueDate: '2026-10-20' }, '2026-10-18').dueDate).toBe('2026-10-20');
  });

  it('computes the total from the net at the VAT rate in whole bani, and the net back from a typed total', () => {
    const net = withNet(filled(), 10000);
    expect(net.totalBani).toBe(12100);
    expect(withRate(net, 9).totalBani).toBe(10900);
    expect(withTotal(net, 24200).netBani).toBe(20000);
    expect(withNet(filled(), 3333).totalBani).toBe(4033); // 40,3293 rounds to 40,33
    expect(withTotal({ ...filled(), netBani: null }, 5000).netBani).toBeNull();
  });

  it('sends trimmed texts, lei amounts and nulls for empty optional fields', () => {
    const body = invoiceBody({ ...filled(), paidBani: null }, { adding: true, apartments: null });
    expect(body).toMatchObject({
      provider_id: 3,
      expense_category_id: 7,
      invoice_number: 'TEB 7 160173',
      year: 2026,
      month: 9,
      due_date: null,
      amount_total: 1210,
      amount_paid: 0,
      notes: null,
      distribution_months: 1,
      is_held: false,
    });
    expect(body).not.toHaveProperty('staircase_ids');
    expect(body).not.toHaveProperty('splits');
  });
});
