import type { BillDataset } from './billDataset';
import { CATEGORY_PREFIX } from './pdfColumns';
import { isObject } from '../core/jsonValues';

export type SignRole = 'administrator' | 'president' | 'censor';
export const SIGN_ROLES: readonly SignRole[] = ['administrator', 'president', 'censor'];

export interface Signer {
  label?: string;
  name?: string;
}

export interface PdfOptions {
  paper: 'a4' | 'a3';
  orientation: 'landscape' | 'portrait';
  margin: number;
  font: 'inter' | 'serif' | 'mono';
  fontSize: number;
  accent: string;
  boldTitle: boolean;
  boldHeader: boolean;
  boldTotals: boolean;
  boldBody: boolean;
  columns: string[];
  labels: Record<string, string>;
  headerStyle: 'full' | 'short';
  groupBy: 'staircase' | 'none' | 'building';
  pageBreakPerGroup: boolean;
  groupPageHeader: boolean;
  groupSubtotals: boolean;
  sort: 'apartment' | 'owner' | 'total' | 'remaining';
  sortDesc: boolean;
  zebra: boolean;
  grid: 'rows' | 'none' | 'all';
  noFills: boolean;
  emphasizeColumns: string[];
  totalsRow: boolean;
  totalLabel: string;
  hideZero: boolean;
  onlyDebt: boolean;
  hideEmptyColumns: boolean;
  zeroBlankColumns: string[];
  numberFormat: 'ro' | 'en' | 'plain';
  decimals: 0 | 2;
  zeroAsDash: boolean;
  numAlign: 'right' | 'center';
  title: string;
  subtitle: string;
  titleUppercase: boolean;
  periodFormat: 'long' | 'short';
  headerLayout: 'standard' | 'centered';
  datesStyle: 'standard' | 'excel';
  dueProminent: boolean;
  showAssociation: boolean;
  showCif: boolean;
  showAddress: boolean;
  showBank: boolean;
  showLogo: boolean;
  showDates: boolean;
  repeatTitle: boolean;
  footerText: string;
  note: string;
  pageNumbers: boolean;
  showGenerated: boolean;
  watermark: boolean;
  watermarkText: string;
  signAdministrator: boolean;
  signPresident: boolean;
  signCensor: boolean;
  signOrder: SignRole[];
  signers: Partial<Record<SignRole, Signer>>;
  postingRecord: boolean;
}

export const DEFAULT_TOTAL_LABEL = 'TOTAL GENERAL';
const TAIL_COLUMNS = ['funds', 'monthTotal', 'carried', 'penalties', 'totalDue', 'paid', 'remaining'];

/** A few categories get a column each; more collapse into the month's expenses. */
export function defaultColumns(dataset: Pick<BillDataset, 'categories'>): string[] {
  const count = dataset.categories.length;
  const middle = count >= 1 && count <= 4 ? dataset.categories.map((category) => CATEGORY_PREFIX + category) : ['expenses'];
  return ['apartment', 'staircase', 'owner', ...middle, ...TAIL_COLUMNS];
}

export function defaultOptions(dataset: Pick<BillDataset, 'categories'>): PdfOptions {
  return {
    paper: 'a4',
    orientation: 'landscape',
    margin: 12,
    font: 'inter',
    fontSize: 8.5,
    accent: 'F5821F',
    boldTitle: true,
    boldHeader: true,
    boldTotals: true,
    boldBody: false,
    columns: defaultColumns(dataset),
    labels: {},
    headerStyle: 'full',
    groupBy: 'staircase',
    pageBreakPerGroup: false,
    groupPageHeader: false,
    groupSubtotals: true,
    sort: 'apartment',
    sortDesc: false,
    zebra: true,
    grid: 'rows',
    noFills: false,
    emphasizeColumns: [],
    totalsRow: true,
    totalLabel: DEFAULT_TOTAL_LABEL,
    hideZero: false,
    onlyDebt: false,
    hideEmptyColumns: false,
    zeroBlankColumns: [],
    numberFormat: 'ro',
    decimals: 2,
    zeroAsDash: true,
    numAlign: 'right',
    title: 'Listă de plată',
    subtitle: '',
    titleUppercase: false,
    periodFormat: 'long',
    headerLayout: 'standard',
    datesStyle: 'standard',
    dueProminent: false,
    showAssociation: true,
    showCif: true,
    showAddress: true,
    showBank: true,
    showLogo: true,
    showDates: true,
    repeatTitle: true,
    footerText: '',
    note: '',
    pageNumbers: true,
    showGenerated: true,
    watermark: true,
    watermarkText: 'DE VERIFICAT',
    signAdministrator: false,
    signPresident: false,
    signCensor: false,
    signOrder: [...SIGN_ROLES],
    signers: {},
    postingRecord: false,
  };
}

// The closed vocabularies: a stored value outside them (an older or hand-edited entry) keeps the default.
const CHOICES: Partial<Record<keyof PdfOptions, readonly unknown[]>> = {
  paper: ['a4', 'a3'],
  orientation: ['landscape', 'portrait'],
  font: ['inter', 'serif', 'mono'],
  headerStyle: ['full', 'short'],
  groupBy: ['staircase', 'none', 'building'],
  sort: ['apartment', 'owner', 'total', 'remaining'],
  grid: ['rows', 'none', 'all'],
  numberFormat: ['ro', 'en', 'plain'],
  decimals: [0, 2],
  numAlign: ['right', 'center'],
  periodFormat: ['long', 'short'],
  headerLayout: ['standard', 'centered'],
  datesStyle: ['standard', 'excel'],
};

type Raw = Record<string, unknown>;

function stringList(value: unknown): string[] | null {
  return Array.isArray(value) ? value.filter((item): item is string => typeof item === 'string') : null;
}

function labelsOf(value: unknown): Record<string, string> {
  const out: Record<string, string> = {};
  if (isObject(value)) for (const [key, label] of Object.entries(value)) if (typeof label === 'string') out[key] = label;
  return out;
}

function signersOf(value: unknown): Partial<Record<SignRole, Signer>> {
  const out: Partial<Record<SignRole, Signer>> = {};
  if (!isObject(value)) return out;
  for (const role of SIGN_ROLES) {
    const raw = value[role];
    if (!isObject(raw)) continue;
    const signer: Signer = {};
    if (typeof raw.label === 'string') signer.label = raw.label;
    if (typeof raw.name === 'string') signer.name = raw.name;
    out[role] = signer;
  }
  return out;
}

/** Signers merged per role, so a layout's labels and a typed name can live together. */
export function mergeSigners(base: Partial<Record<SignRole, Signer>>, over: Partial<Record<SignRole, Signer>>): Partial<Record<SignRole, Signer>> {
  const out: Partial<Record<SignRole, Signer>> = { ...base };
  for (const role of SIGN_ROLES) {
    const signer = over[role];
    if (signer) out[role] = { ...base[role], ...signer };
  }
  return out;
}

/** Stored (or partial) options over the given base; what does not fit the option's type keeps the base's value. */
export function mergeOptions(base: PdfOptions, stored: unknown): PdfOptions {
  const out: PdfOptions = { ...base, labels: { ...base.labels }, signers: mergeSigners({}, base.signers) };
  if (!isObject(stored)) return out;
  const target = out as unknown as Raw;
  for (const [key, fallback] of Object.entries(base)) {
    if (!(key in stored) || Array.isArray(fallback) || isObject(fallback)) continue;
    const value = stored[key];
    if (typeof value !== typeof fallback || (typeof value === 'number' && !Number.isFinite(value))) continue;
    const choices = CHOICES[key as keyof PdfOptions];
    if (choices && !choices.includes(value)) continue;
    target[key] = value;
  }
  out.labels = { ...base.labels, ...labelsOf(stored.labels) };
  out.signers = mergeSigners(base.signers, signersOf(stored.signers));
  const columns = stringList(stored.columns);
  if (columns && columns.length > 0) out.columns = columns;
  const emphasized = stringList(stored.emphasizeColumns);
  if (emphasized) out.emphasizeColumns = emphasized;
  const blank = stringList(stored.zeroBlankColumns);
  if (blank) out.zeroBlankColumns = blank;
  const order = stringList(stored.signOrder)?.filter((role): role is SignRole => (SIGN_ROLES as readonly string[]).includes(role));
  if (order && order.length > 0) out.signOrder = order;
  if (out.totalLabel.trim() === '') out.totalLabel = base.totalLabel.trim() === '' ? DEFAULT_TOTAL_LABEL : base.totalLabel;
  return out;
}

/** Options as read from storage: merged over this month's defaults. */
export function readOptions(dataset: Pick<BillDataset, 'categories'>, stored: unknown): PdfOptions {
  return mergeOptions(defaultOptions(dataset), stored);
}
