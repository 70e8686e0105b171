import { toNumber } from '../../core/format';
import { foldText } from '../../core/text';

/** Money as whole bani: the cash book's sums and balances are counted on integers, never in floating point. */
export function toBani(value: unknown): number {
  return Math.round(toNumber(value) * 100);
}

export type CashEntryType = 'income' | 'expense';

export interface CashEntry {
  id: number;
  entryDate: string;
  type: CashEntryType;
  amountBani: number;
  documentType: string | null;
  documentNumber: string | null;
  description: string;
  category: string | null;
  notes: string | null;
}

export interface CashSummary {
  incomeBani: number;
  expenseBani: number;
  balanceBani: number;
  overCeiling: boolean;
}

export const DOCUMENT_TYPE_LABELS: Readonly<Record<string, string>> = {
  chitanta: 'Chitanță',
  bon_fiscal: 'Bon fiscal',
  factura: 'Factură',
  dispozitie_plata: 'Dispoziție de plată',
  dispozitie_de_plata: 'Dispoziție de plată către casierie',
  dispozitie_de_incasare: 'Dispoziție de încasare',
  ordin_plata: 'Ordin de plată',
  ordin_de_plata: 'Ordin de plată (bancar)',
  extras_cont: 'Extras de cont',
  alt_document: 'Alt document',
};

/** The categories offered when adding, in this order. */
export const CASH_CATEGORY_LABELS: Readonly<Record<string, string>> = {
  intretinere: 'Întreținere',
  restante: 'Restanțe',
  penalizari: 'Penalizări',
  fond_rulment: 'Fond de rulment',
  fond_reparatii: 'Fond de reparații',
  utilitati: 'Utilități',
  reparatii: 'Reparații',
  administrativ: 'Administrativ',
  salariu: 'Salariu',
  alte_cheltuieli: 'Alte cheltuieli',
};

// Written by the service itself (receipts, deposits, supplier payments); only labelled here.
const SERVICE_CATEGORY_LABELS: Readonly<Record<string, string>> = {
  incasare_numerar: 'Încasare numerar',
  storno_incasare: 'Storno încasare',
  depunere_banca: 'Depunere în bancă',
  furnizori: 'Furnizori',
};

const spaced = (key: string) => key.replace(/_/g, ' ');

export function documentTypeLabel(key: string | null | undefined): string {
  if (!key) return '—';
  return DOCUMENT_TYPE_LABELS[key] ?? spaced(key);
}

export function cashCategoryLabel(key: string | null | undefined): string {
  if (!key) return '';
  return CASH_CATEGORY_LABELS[key] ?? SERVICE_CATEGORY_LABELS[key] ?? spaced(key);
}

const textOrNull = (value: unknown): string | null => (value == null || value === '' ? null : String(value));

export function toCashEntry(raw: Record<string, unknown>): CashEntry {
  return {
    id: Number(raw.id),
    entryDate: String(raw.entry_date ?? '').slice(0, 10),
    type: raw.type === 'expense' ? 'expense' : 'income',
    amountBani: toBani(raw.amount),
    documentType: textOrNull(raw.document_type),
    documentNumber: textOrNull(raw.document_number),
    description: String(raw.description ?? ''),
    category: textOrNull(raw.category),
    notes: textOrNull(raw.notes),
  };
}

export function toCashSummary(raw: Record<string, unknown> | null | undefined): CashSummary {
  return {
    incomeBani: toBani(raw?.total_income),
    expenseBani: toBani(raw?.total_expense),
    balanceBani: toBani(raw?.balance),
    overCeiling: raw?.over_ceiling === true || raw?.over_ceiling === 1,
  };
}

/** The text a search runs over: explanation, document number, category and document-type labels. */
export function cashSearchText(entry: CashEntry): string {
  return foldText([entry.description, entry.documentNumber ?? '', cashCategoryLabel(entry.category), documentTypeLabel(entry.documentType)].join(' '));
}
