import { formatMoney } from '../../core/format';
import type { CashEntryType } from './cashbookTypes';

export interface UnpaidInvoice {
  id: number;
  providerName: string;
  invoiceNumber: string;
  /** What is left to pay: total minus paid. */
  restBani: number;
}

export interface CashEntryValues {
  type: CashEntryType;
  entryDate: string;
  amountBani: number | null;
  documentType: string;
  documentNumber: string;
  description: string;
  category: string;
  notes: string;
  invoiceId: number | null;
}

export type CashEntryField = 'description' | 'amount' | 'entryDate';
export type CashEntryErrors = Partial<Record<CashEntryField, string>>;

export function emptyCashEntry(today: string): CashEntryValues {
  return { type: 'income', entryDate: today, amountBani: null, documentType: 'chitanta', documentNumber: '', description: '', category: '', notes: '', invoiceId: null };
}

export function invoiceChoiceLabel(invoice: UnpaidInvoice): string {
  return `${invoice.providerName || 'Furnizor'} · ${invoice.invoiceNumber} · rest ${formatMoney(invoice.restBani / 100)} lei`;
}

/** Choosing an invoice fills only what the user left empty: the amount with its rest, the explanation with its number. */
export function chooseInvoice(values: CashEntryValues, invoice: UnpaidInvoice | null): CashEntryValues {
  if (invoice === null) return { ...values, invoiceId: null };
  const explanation = `Plată factura ${invoice.invoiceNumber}${invoice.providerName ? ` — ${invoice.providerName}` : ''}`;
  return {
    ...values,
    invoiceId: invoice.id,
    amountBani: values.amountBani ?? invoice.restBani,
    description: values.description.trim() === '' ? explanation : values.description,
  };
}

export function validateCashEntry(values: CashEntryValues, invoices: readonly UnpaidInvoice[]): CashEntryErrors {
  const errors: CashEntryErrors = {};
  if (values.entryDate === '') errors.entryDate = 'Alege data operațiunii.';
  if (values.description.trim() === '') errors.description = 'Scrie o explicație pentru operațiune.';
  if (values.amountBani === null || values.amountBani < 1) errors.amount = 'Suma trebuie să fie cel puțin 0,01 lei.';
  else if (values.type === 'expense' && values.invoiceId !== null) {
    const invoice = invoices.find((candidate) => candidate.id === values.invoiceId);
    // Whole bani: an amount above the rest by any ban is over it.
    if (invoice && values.amountBani > invoice.restBani) errors.amount = `Suma depășește restul de plată al facturii (${formatMoney(invoice.restBani / 100)} lei).`;
  }
  return errors;
}

export function cashEntryBody(values: CashEntryValues): Record<string, unknown> {
  const body: Record<string, unknown> = {
    entry_date: values.entryDate,
    type: values.type,
    document_type: values.documentType,
    description: values.description.trim(),
    amount: ((values.amountBani ?? 0) / 100).toFixed(2),
  };
  if (values.documentNumber.trim() !== '') body.document_number = values.documentNumber.trim();
  if (values.category !== '') body.category = values.category;
  if (values.notes.trim() !== '') body.notes = values.notes.trim();
  if (values.type === 'expense' && values.invoiceId !== null) body.provider_invoice_id = values.invoiceId;
  return body;
}
