import { defaultPeriod } from '../../core/WorkPeriod';
import { DEFAULT_OPTIONS, optionsBody, optionsFromInvoice, validateOptions, type DistributionOptions } from './distributionOptions';
import type { ProviderInvoice } from './invoiceTypes';

export const NUMBER_MAX = 50;
export const VAT_RATES = [21, 11, 19, 9, 5, 0] as const;

export interface InvoiceFormValues {
  providerId: string;
  categoryId: string;
  number: string;
  issueDate: string;
  dueDate: string;
  month: string;
  year: string;
  /** Whole bani; null while empty. */
  netBani: number | null;
  vatRate: number;
  totalBani: number | null;
  paidBani: number | null;
  notes: string;
  options: DistributionOptions;
}

export type InvoiceFormField =
  | 'providerId'
  | 'categoryId'
  | 'number'
  | 'issueDate'
  | 'dueDate'
  | 'month'
  | 'year'
  | 'totalBani'
  | 'paidBani'
  | 'notes'
  | 'options';

/** Keyed by form field, or by the service's name for the distribution section's own fields ("splits.0.percent"). */
export type InvoiceFormErrors = Partial<Record<string, string>>;

export const INVOICE_SERVICE_FIELDS: Readonly<Record<string, string>> = {
  provider_id: 'providerId',
  expense_category_id: 'categoryId',
  invoice_number: 'number',
  issue_date: 'issueDate',
  due_date: 'dueDate',
  year: 'year',
  month: 'month',
  amount_total: 'totalBani',
  amount_paid: 'paidBani',
  notes: 'notes',
  ...Object.fromEntries(
    ['staircase_ids', 'excluded_apartment_ids', 'eligible_units', 'distribution_months', 'distribution_start_year', 'distribution_start_month', 'hold_until', 'is_held', 'splits']
      .concat([0, 1, 2, 3, 4].flatMap((i) => ['percent', 'label', 'expense_category_id', 'excluded_apartment_ids'].map((key) => `splits.${i}.${key}`)))
      .map((key) => [key, key]),
  ),
};

/** Fields of the distribution section: the service's names are the keys the section shows its errors under. */
export const OPTION_FIELDS = [
  'staircase_ids',
  'excluded_apartment_ids',
  'eligible_units',
  'distribution_months',
  'distribution_start_year',
  'distribution_start_month',
  'hold_until',
  'is_held',
  'splits',
] as const;

export function isOptionError(key: string): boolean {
  return (OPTION_FIELDS as readonly string[]).includes(key) || key.startsWith('splits.');
}

export function todayIso(today: Date = new Date()): string {
  const pad = (n: number) => String(n).padStart(2, '0');
  return `${today.getFullYear()}-${pad(today.getMonth() + 1)}-${pad(today.getDate())}`;
}

/** A new invoice starts on the list's chosen month, else on the month before today's. */
export function newInvoiceValues(period: { year: number | null; month: number | null }, today: Date = new Date()): InvoiceFormValues {
  const start = period.year !== null && period.month !== null ? { year: period.year, month: period.month } : defaultPeriod(today);
  return {
    providerId: '',
    categoryId: '',
    number: '',
    issueDate: todayIso(today),
    dueDate: '',
    month: String(start.month),
    year: String(start.year),
    netBani: null,
    vatRate: 21,
    totalBani: null,
    paidBani: null,
    notes: '',
    options: { ...DEFAULT_OPTIONS },
  };
}

export function invoiceEditValues(invoice: ProviderInvoice): InvoiceFormValues {
  return {
    providerId: invoice.providerId === null ? '' : String(invoice.providerId),
    categoryId: invoice.categoryId === null ? '' : String(invoice.categoryId),
    number: invoice.number,
    issueDate: invoice.issueDate?.slice(0, 10) ?? '',
    dueDate: invoice.dueDate?.slice(0, 10) ?? '',
    month: invoice.month === null ? '' : String(invoice.month),
    year: invoice.year === null ? '' : String(invoice.year),
    netBani: null,
    vatRate: 21,
    totalBani: invoice.totalBani,
    paidBani: invoice.paidBani === 0 ? null : invoice.paidBani,
    notes: invoice.notes ?? '',
    options: optionsFromInvoice(invoice),
  };
}

/** Years offered for the consumption period: next year down to 2020. */
export function consumptionYears(today: Date = new Date()): number[] {
  const years: number[] = [];
  for (let year = today.getFullYear() + 1; year >= 2020; year--) years.push(year);
  return years;
}

/** Gross from net at the rate, in whole bani: net × (100 + rate) / 100, rounded half up. */
export function totalFromNet(netBani: number, rate: number): number {
  return Math.round((netBani * (100 + rate)) / 100);
}

export function netFromTotal(totalBani: number, rate: number): number {
  return Math.round((totalBani * 100) / (100 + rate));
}

/** The VAT helper: typing the net or changing the rate sets the total; typing the total sets a net already used. */
export function withNet(values: InvoiceFormValues, netBani: number | null): InvoiceFormValues {
  return { ...values, netBani, totalBani: netBani === null ? values.totalBani : totalFromNet(netBani, values.vatRate) };
}

export function withRate(values: InvoiceFormValues, vatRate: number): InvoiceFormValues {
  return { ...values, vatRate, totalBani: values.netBani === null ? values.totalBani : totalFromNet(values.netBani, vatRate) };
}

export function withTotal(values: InvoiceFormValues, totalBani: number | null): InvoiceFormValues {
  const netBani = values.netBani !== null && totalBani !== null ? netFromTotal(totalBani, values.vatRate) : values.netBani;
  return { ...values, totalBani, netBani };
}

/** A due date that the new issue date passed is cleared rather than left invalid. */
export function withIssueDate(values: InvoiceFormValues, issueDate: string): InvoiceFormValues {
  const dueDate = values.dueDate !== '' && issueDate !== '' && values.dueDate < issueDate ? '' : values.dueDate;
  return { ...values, issueDate, dueDate };
}

export function validateInvoice(values: InvoiceFormValues, adding: boolean): InvoiceFormErrors {
  const errors: InvoiceFormErrors = {};
  if (values.providerId === '') errors.providerId = 'Furnizorul este obligatoriu.';
  if (values.categoryId === '') errors.categoryId = 'Categoria de cheltuieli este obligatorie.';
  const number = values.number.trim();
  if (number === '') errors.number = 'Numărul facturii este obligatoriu.';
  else if (number.length > NUMBER_MAX) errors.number = 'Numărul facturii nu poate depăși 50 de caractere.';
  if (values.issueDate === '') errors.issueDate = 'Data emiterii este obligatorie.';
  else if (values.dueDate !== '' && values.dueDate < values.issueDate)
    errors.dueDate = 'Data scadentă trebuie să fie cel puțin data emiterii.';
  if (values.month === '') errors.month = 'Alege luna de consum.';
  if (values.year === '') errors.year = 'Alege anul de consum.';
  if (values.totalBani === null) errors.totalBani = 'Suma totală este obligatorie.';
  const optionErrors = validateOptions(values.options, adding);
  Object.assign(errors, optionErrors);
  return errors;
}

export function invoiceBody(
  values: InvoiceFormValues,
  context: { adding: boolean; apartments: Parameters<typeof optionsBody>[1]['apartments'] },
): Record<string, unknown> {
  const notes = values.notes.trim();
  return {
    provider_id: Number(values.providerId),
    expense_category_id: Number(values.categoryId),
    invoice_number: values.number.trim(),
    year: Number(values.year),
    month: Number(values.month),
    issue_date: values.issueDate,
    due_date: values.dueDate === '' ? null : values.dueDate,
    amount_total: (values.totalBani ?? 0) / 100,
    amount_paid: (values.paidBani ?? 0) / 100,
    notes: notes === '' ? null : notes,
    ...optionsBody(values.options, context),
  };
}

/** Dirty when anything but the VAT helper's own fields moved. */
export function invoiceDirty(current: InvoiceFormValues, initial: InvoiceFormValues): boolean {
  const strip = (values: InvoiceFormValues) => ({ ...values, netBani: null, vatRate: 0 });
  return JSON.stringify(strip(current)) !== JSON.stringify(strip(initial));
}
