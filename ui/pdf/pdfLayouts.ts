import { foldText } from '../core/text';
import type { BillDataset } from './billDataset';
import { CATEGORY_PREFIX, QUANTITY_PREFIX, meteredCategories } from './pdfColumns';
import { defaultOptions, mergeOptions, mergeSigners, type PdfOptions, type SignRole, type Signer } from './pdfOptions';

export interface PdfLayout {
  id: string;
  name: string;
  tag: string;
  options: (dataset: BillDataset) => Partial<PdfOptions>;
}

type LayoutDataset = Pick<BillDataset, 'categories' | 'units' | 'records'>;

function categoryColumns(dataset: LayoutDataset): string[] {
  return dataset.categories.map((category) => CATEGORY_PREFIX + category);
}

/** Categories whose consumption is printed: a quantity column exists and its unit is known. */
function withUnit(dataset: LayoutDataset): Set<string> {
  const metered = meteredCategories(dataset as BillDataset);
  return new Set(metered.filter((category) => Boolean(dataset.units[category])));
}

const KELVORAND_ORDER = ['apă rece', 'apă caldă', 'meteoric', 'citire', 'energ', 'gaz', 'salubrit', 'salar', 'interfon', 'comision', 'divers', 'administr', 'curăț'];

function kelvorandRank(category: string): number {
  const name = foldText(category);
  const index = KELVORAND_ORDER.findIndex((word) => name.includes(foldText(word)));
  return index < 0 ? KELVORAND_ORDER.length : index;
}

function signers(labels: Record<SignRole, string>): Partial<Record<SignRole, Signer>> {
  return { administrator: { label: labels.administrator }, president: { label: labels.president }, censor: { label: labels.censor } };
}

const ALL_SIGNATURES = { signAdministrator: true, signPresident: true, signCensor: true } as const;
const NO_CONTACT = { showCif: false, showAddress: false, showBank: false, showLogo: false } as const;

function ostrevia(dataset: LayoutDataset): Partial<PdfOptions> {
  return {
    paper: 'a4',
    orientation: 'landscape',
    margin: 10,
    font: 'inter',
    fontSize: 8,
    columns: ['apartment', 'persons', ...categoryColumns(dataset), 'repairFund', 'rollingFund', 'monthTotal', 'carried', 'penalties', 'totalDue'],
    labels: {
      apartment: 'Nr. ap.',
      persons: 'Nr. pers.',
      repairFund: 'Fond repar.',
      rollingFund: 'Fond rulment',
      monthTotal: 'Întreținere',
      carried: 'Restanțe',
      totalDue: 'TOTAL',
    },
    hideEmptyColumns: true,
    title: 'LISTA DE PLATĂ',
    titleUppercase: true,
    periodFormat: 'short',
    headerLayout: 'centered',
    datesStyle: 'excel',
    accent: '000000',
    noFills: true,
    grid: 'all',
    zebra: false,
    boldHeader: true,
    boldTitle: true,
    boldTotals: true,
    boldBody: true,
    numAlign: 'center',
    numberFormat: 'plain',
    decimals: 2,
    zeroAsDash: false,
    zeroBlankColumns: ['carried', 'penalties'],
    totalLabel: 'TOTAL',
    groupBy: 'staircase',
    pageBreakPerGroup: true,
    groupPageHeader: true,
    groupSubtotals: true,
    totalsRow: false,
    ...NO_CONTACT,
    showGenerated: false,
    ...ALL_SIGNATURES,
    signOrder: ['administrator', 'censor', 'president'],
    signers: signers({ administrator: 'Întocmit de Administrator:', censor: 'Cenzor:', president: 'Verificat de Președinte:' }),
  };
}

function kelvorand(dataset: LayoutDataset): Partial<PdfOptions> {
  const metered = withUnit(dataset);
  const ordered = dataset.categories
    .map((category, index) => ({ category, index, rank: kelvorandRank(category) }))
    .sort((a, b) => a.rank - b.rank || a.index - b.index)
    .map((entry) => entry.category);
  const middle = ordered.flatMap((category) =>
    metered.has(category) ? [QUANTITY_PREFIX + category, CATEGORY_PREFIX + category] : [CATEGORY_PREFIX + category],
  );
  const labels: Record<string, string> = {
    apartment: 'Nr. ap.',
    persons: 'Nr. pers.',
    shares: 'Cota parte',
    monthTotal: 'Total lună',
    rollingFund: 'Abonament',
    carried: 'Restanță întreținere',
    penalties: 'Penalizări',
    totalDue: 'Total de plată',
  };
  for (const category of metered) labels[QUANTITY_PREFIX + category] = 'consum mc';
  return {
    ...ostrevia(dataset),
    margin: 8,
    fontSize: 7,
    columns: ['apartment', 'persons', 'shares', ...middle, 'monthTotal', 'rollingFund', 'carried', 'penalties', 'totalDue'],
    labels,
    periodFormat: 'long',
    zeroBlankColumns: ['carried', 'penalties', 'rollingFund'],
    showCif: true,
    showAddress: true,
    showBank: true,
    signers: signers({ administrator: 'Administrator:', censor: 'Cenzor:', president: 'Președinte:' }),
  };
}

function landscapeA3When(columns: string[]): Partial<PdfOptions> {
  return { paper: columns.length > 15 ? 'a3' : 'a4', orientation: 'landscape' };
}

function formularClasic(dataset: LayoutDataset): Partial<PdfOptions> {
  const columns = ['apartment', 'persons', ...categoryColumns(dataset), 'repairFund', 'rollingFund', 'monthTotal'];
  return {
    ...landscapeA3When(columns),
    margin: 10,
    fontSize: 8,
    headerStyle: 'short',
    columns,
    labels: { apartment: 'Nr. ap.', persons: 'Nr. pers.', repairFund: 'Fond repar.', rollingFund: 'Fond rulment', monthTotal: 'TOTAL' },
    hideEmptyColumns: true,
    title: 'REPARTIZARE CHELTUIELI',
    headerLayout: 'centered',
    accent: '000000',
    noFills: true,
    grid: 'all',
    zebra: false,
    boldBody: true,
    numAlign: 'center',
    numberFormat: 'plain',
    zeroAsDash: true,
    totalLabel: 'TOTAL',
    groupBy: 'staircase',
    groupSubtotals: true,
    showAddress: false,
    showBank: false,
    showLogo: false,
    showDates: false,
    ...ALL_SIGNATURES,
    signOrder: ['administrator', 'censor', 'president'],
  };
}

function consumuri(dataset: LayoutDataset): Partial<PdfOptions> {
  const metered = withUnit(dataset);
  const labels: Record<string, string> = {};
  const middle = dataset.categories.flatMap((category) => {
    if (!metered.has(category)) return [CATEGORY_PREFIX + category];
    labels[CATEGORY_PREFIX + category] = `${category} (lei)`;
    return [QUANTITY_PREFIX + category, CATEGORY_PREFIX + category];
  });
  const columns = ['apartment', 'staircase', 'persons', ...middle, 'monthTotal', 'totalDue'];
  return {
    ...landscapeA3When(columns),
    margin: 10,
    fontSize: 8,
    columns,
    labels,
    hideEmptyColumns: true,
    groupBy: 'staircase',
    groupSubtotals: true,
    subtitle: metered.size > 0 ? 'Cu consumurile de pe contoare' : 'Luna aceasta nu are consumuri pe contoare în date',
  };
}

function faraFonduri(dataset: LayoutDataset): Partial<PdfOptions> {
  const categories = dataset.categories.length <= 6 ? categoryColumns(dataset) : [];
  return {
    paper: 'a4',
    orientation: categories.length > 3 ? 'landscape' : 'portrait',
    columns: ['apartment', 'staircase', 'owner', ...categories, 'expenses'],
    labels: { expenses: 'Total cheltuieli' },
    subtitle: 'Doar cheltuielile lunii — fără fonduri, restanțe și penalizări',
    groupBy: 'staircase',
    groupSubtotals: true,
    emphasizeColumns: ['expenses'],
  };
}

function genericTreplinor(dataset: LayoutDataset): Partial<PdfOptions> {
  const categories = categoryColumns(dataset);
  return {
    paper: 'a4',
    orientation: 'landscape',
    margin: 8,
    fontSize: 7.5,
    columns: ['apartment', 'totalDue', 'persons', 'surface', ...categories, 'repairFund', 'monthTotal', 'carried', 'penalties', 'rollingFund', 'paid'],
    labels: {
      apartment: 'Nr. ap.',
      totalDue: 'Total plată',
      persons: 'Nr. pers.',
      surface: 'SU',
      repairFund: 'Fond repar.',
      monthTotal: 'Total lună',
      carried: 'Restanțe',
      rollingFund: 'Fond rul.',
      paid: 'Încasări',
    },
    hideEmptyColumns: true,
    emphasizeColumns: ['totalDue', 'monthTotal'],
    title: 'Listă de plată',
    titleUppercase: true,
    headerLayout: 'centered',
    accent: '444444',
    grid: 'all',
    zebra: false,
    groupBy: 'staircase',
    pageBreakPerGroup: true,
    groupPageHeader: true,
    groupSubtotals: true,
    totalsRow: false,
    totalLabel: 'TOTAL',
    zeroAsDash: false,
    zeroBlankColumns: ['carried', 'penalties', 'rollingFund', 'paid', 'repairFund', ...categories],
    ...ALL_SIGNATURES,
    signOrder: ['president', 'administrator', 'censor'],
  };
}

export const PDF_LAYOUTS: readonly PdfLayout[] = [
  { id: 'oficial', name: 'Oficial complet', tag: 'Implicit', options: () => ({}) },
  {
    id: 'compact-a4',
    name: 'Compact A4 portret',
    tag: 'Compact',
    options: () => ({
      paper: 'a4',
      orientation: 'portrait',
      margin: 8,
      fontSize: 7.5,
      headerStyle: 'short',
      columns: ['apartment', 'owner', 'monthTotal', 'carried', 'penalties', 'totalDue', 'remaining'],
      groupBy: 'none',
      groupSubtotals: false,
      hideEmptyColumns: true,
      showAddress: false,
      showBank: false,
      showLogo: false,
      zebra: true,
    }),
  },
  {
    id: 'peisaj-a3',
    name: 'Peisaj mare A3',
    tag: 'A3',
    options: (dataset) => ({
      paper: 'a3',
      orientation: 'landscape',
      margin: 10,
      fontSize: 8,
      columns: ['apartment', 'staircase', 'owner', 'persons', ...categoryColumns(dataset), 'repairFund', 'rollingFund', 'monthTotal', 'carried', 'penalties', 'totalDue', 'paid', 'remaining'],
      groupBy: 'staircase',
      groupSubtotals: true,
      hideEmptyColumns: true,
      zebra: true,
    }),
  },
  { id: 'ostrevia', name: 'Ca la Ostrevia', tag: 'Excel', options: ostrevia },
  { id: 'kelvorand', name: 'Kelvorand', tag: 'Kelvorand', options: kelvorand },
  { id: 'generic-treplinor', name: 'Generic Treplinor', tag: 'Treplinor', options: genericTreplinor },
  { id: 'formular-clasic', name: 'Formular clasic pe coloane', tag: 'Repartizare', options: formularClasic },
  {
    id: 'doar-restante',
    name: 'Doar restanțe',
    tag: 'Restanțe',
    options: () => ({
      paper: 'a4',
      orientation: 'portrait',
      fontSize: 9,
      columns: ['apartment', 'staircase', 'owner', 'carried', 'penalties', 'totalDue', 'paid', 'remaining'],
      title: 'Situația restanțelor',
      subtitle: 'Doar apartamentele cu rest de plată',
      onlyDebt: true,
      hideEmptyColumns: true,
      sort: 'remaining',
      sortDesc: true,
      groupBy: 'none',
      groupSubtotals: false,
      emphasizeColumns: ['remaining'],
      accent: 'B42318',
      zebra: true,
    }),
  },
  { id: 'fara-fonduri', name: 'Fără fonduri', tag: 'Cheltuieli', options: faraFonduri },
  { id: 'consumuri', name: 'Consumuri detaliate', tag: 'Consum', options: consumuri },
  {
    id: 'avizier',
    name: 'Avizier',
    tag: 'Font mare',
    options: () => ({
      paper: 'a4',
      orientation: 'portrait',
      margin: 15,
      fontSize: 15,
      columns: ['apartment', 'totalDue'],
      labels: { apartment: 'Apartament', totalDue: 'Total de plată (lei)' },
      groupBy: 'staircase',
      groupSubtotals: false,
      totalsRow: false,
      dueProminent: true,
      emphasizeColumns: ['totalDue'],
      showCif: false,
      showAddress: false,
      showBank: false,
      showGenerated: false,
    }),
  },
  {
    id: 'alb-negru',
    name: 'Alb-negru economic',
    tag: 'Alb-negru',
    options: () => ({
      accent: '000000',
      noFills: true,
      zebra: false,
      grid: 'all',
      showLogo: false,
      watermark: false,
      columns: ['apartment', 'staircase', 'owner', 'expenses', 'funds', 'monthTotal', 'carried', 'penalties', 'totalDue'],
      hideEmptyColumns: true,
      fontSize: 8.5,
    }),
  },
  {
    id: 'semnaturi-pv',
    name: 'Cu semnături și proces-verbal',
    tag: 'Semnături',
    options: () => ({
      paper: 'a4',
      orientation: 'portrait',
      margin: 12,
      fontSize: 8.5,
      columns: ['apartment', 'owner', 'monthTotal', 'carried', 'penalties', 'totalDue', 'paid', 'remaining'],
      hideEmptyColumns: true,
      groupBy: 'none',
      groupSubtotals: false,
      subtitle: 'Cu proces-verbal de afișare la avizier',
      ...ALL_SIGNATURES,
      postingRecord: true,
    }),
  },
  {
    id: 'pe-scari',
    name: 'Pe scări, pagină separată',
    tag: 'Pe scări',
    options: () => ({
      paper: 'a4',
      orientation: 'landscape',
      columns: ['apartment', 'owner', 'persons', 'expenses', 'funds', 'monthTotal', 'carried', 'penalties', 'totalDue', 'paid', 'remaining'],
      hideEmptyColumns: true,
      groupBy: 'staircase',
      pageBreakPerGroup: true,
      groupPageHeader: true,
      groupSubtotals: true,
      totalsRow: true,
      totalLabel: 'TOTAL ASOCIAȚIE',
    }),
  },
  {
    id: 'minimal',
    name: 'Minimal',
    tag: 'Minimal',
    options: () => ({
      paper: 'a4',
      orientation: 'portrait',
      fontSize: 10,
      columns: ['apartment', 'owner', 'totalDue'],
      labels: { totalDue: 'Total de plată' },
      groupBy: 'none',
      groupSubtotals: false,
      grid: 'none',
      showCif: false,
      showAddress: false,
      showBank: false,
      showLogo: false,
      showGenerated: false,
      repeatTitle: false,
    }),
  },
];

export function findLayout(id: string): PdfLayout | undefined {
  return PDF_LAYOUTS.find((layout) => layout.id === id);
}

/** The layout over this month's defaults; the signers' printed names typed by the user stay. */
export function applyLayout(layout: PdfLayout, dataset: BillDataset, current?: PdfOptions): PdfOptions {
  const applied = mergeOptions(defaultOptions(dataset), layout.options(dataset));
  if (!current) return applied;
  const names: PdfOptions['signers'] = {};
  for (const [role, signer] of Object.entries(current.signers) as [SignRole, Signer][]) {
    if (signer.name !== undefined) names[role] = { name: signer.name };
  }
  return { ...applied, signers: mergeSigners(applied.signers, names) };
}

function sameValue(a: unknown, b: unknown): boolean {
  if (a === b) return true;
  if (Array.isArray(a) && Array.isArray(b)) return a.length === b.length && a.every((item, index) => sameValue(item, b[index]));
  if (typeof a === 'object' && typeof b === 'object' && a !== null && b !== null && !Array.isArray(a) && !Array.isArray(b)) {
    const left = a as Record<string, unknown>;
    const right = b as Record<string, unknown>;
    const keys = new Set([...Object.keys(left), ...Object.keys(right)]);
    return [...keys].every((key) => sameValue(left[key], right[key]));
  }
  return false;
}

/** Applying the layout to the defaults gives exactly the current options (printed names aside). */
export function isLayoutActive(layout: PdfLayout, dataset: BillDataset, current: PdfOptions): boolean {
  return sameValue(applyLayout(layout, dataset, current), current);
}

/** "A4 peisaj · 12 coloane" for a layout card. */
export function layoutSummary(options: PdfOptions): string {
  const paper = options.paper === 'a3' ? 'A3' : 'A4';
  const orientation = options.orientation === 'portrait' ? 'portret' : 'peisaj';
  return `${paper} ${orientation} · ${options.columns.length} coloane`;
}
