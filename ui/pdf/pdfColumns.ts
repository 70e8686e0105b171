import type { BillDataset, BillRecord } from './billDataset';

export type ColumnKind = 'text' | 'int' | 'area' | 'money' | 'qty';

export interface PdfColumn {
  key: string;
  label: string;
  short: string;
  kind: ColumnKind;
  /** The owner column takes the spare width first. */
  grows: boolean;
  /** Text for text columns; bani (money), thousandths (qty), hundredths (area) or a count (int) otherwise. */
  value: (record: BillRecord) => string | number;
}

export const CATEGORY_PREFIX = 'cat:';
export const QUANTITY_PREFIX = 'qty:';

/** Names of at most 10 characters stay; longer ones have every word over 5 characters cut to 4 and a point. */
export function abbreviate(name: string): string {
  if (name.length <= 10) return name;
  return name
    .split(/\s+/)
    .filter(Boolean)
    .map((word) => (word.length > 5 ? `${word.slice(0, 4)}.` : word))
    .join(' ');
}

function hundredths(value: number | null): number {
  return value === null ? 0 : Math.round(value * 100);
}

const FIXED: readonly PdfColumn[] = [
  { key: 'apartment', label: 'Apartament', short: 'Ap.', kind: 'text', grows: false, value: (r) => r.apartment },
  { key: 'staircase', label: 'Scara', short: 'Sc.', kind: 'text', grows: false, value: (r) => r.staircase },
  { key: 'building', label: 'Bloc', short: 'Bl.', kind: 'text', grows: false, value: (r) => r.building },
  { key: 'owner', label: 'Proprietar', short: 'Proprietar', kind: 'text', grows: true, value: (r) => r.owner },
  { key: 'persons', label: 'Persoane', short: 'Pers.', kind: 'int', grows: false, value: (r) => r.persons ?? 0 },
  { key: 'surface', label: 'Suprafață (mp)', short: 'Mp', kind: 'area', grows: false, value: (r) => hundredths(r.surface) },
  { key: 'shares', label: 'Cotă-parte', short: 'Cotă', kind: 'area', grows: false, value: (r) => hundredths(r.shares) },
];

const TOTALS: readonly PdfColumn[] = [
  { key: 'expenses', label: 'Cheltuieli lună', short: 'Chelt.', kind: 'money', grows: false, value: (r) => r.expenses },
  { key: 'repairFund', label: 'Fond reparații', short: 'F. rep.', kind: 'money', grows: false, value: (r) => r.repairFund },
  { key: 'rollingFund', label: 'Fond rulment', short: 'F. rul.', kind: 'money', grows: false, value: (r) => r.rollingFund },
  { key: 'funds', label: 'Fonduri', short: 'Fonduri', kind: 'money', grows: false, value: (r) => r.repairFund + r.rollingFund },
  { key: 'monthTotal', label: 'Total luna', short: 'Total luna', kind: 'money', grows: false, value: (r) => r.monthTotal },
  { key: 'carried', label: 'Sold anterior', short: 'Sold ant.', kind: 'money', grows: false, value: (r) => r.carried },
  { key: 'penalties', label: 'Penalizări', short: 'Penal.', kind: 'money', grows: false, value: (r) => r.penalties },
  { key: 'totalDue', label: 'Total de achitat', short: 'De achitat', kind: 'money', grows: false, value: (r) => r.payable },
  { key: 'paid', label: 'Plătit', short: 'Plătit', kind: 'money', grows: false, value: (r) => r.paid },
  { key: 'remaining', label: 'Rest de plată', short: 'Rest', kind: 'money', grows: false, value: (r) => r.remaining },
];

/** Categories with a non-zero consumption in some record; only they get a quantity column. */
export function meteredCategories(dataset: BillDataset): string[] {
  return dataset.categories.filter((category) => dataset.records.some((record) => (record.qty[category] ?? 0) !== 0));
}

/** Every column this month's list can show, keyed as stored in the options. */
export function columnCatalogue(dataset: BillDataset): Map<string, PdfColumn> {
  const catalogue = new Map<string, PdfColumn>();
  for (const column of FIXED) catalogue.set(column.key, column);
  for (const category of dataset.categories) {
    const key = CATEGORY_PREFIX + category;
    catalogue.set(key, { key, label: category, short: abbreviate(category), kind: 'money', grows: false, value: (r) => r.cats[category] ?? 0 });
  }
  for (const category of meteredCategories(dataset)) {
    const key = QUANTITY_PREFIX + category;
    const unit = dataset.units[category];
    catalogue.set(key, {
      key,
      label: unit ? `${category} – consum (${unit})` : `${category} – consum`,
      short: `Cons. ${abbreviate(category)}`,
      kind: 'qty',
      grows: false,
      value: (r) => r.qty[category] ?? 0,
    });
  }
  for (const column of TOTALS) catalogue.set(column.key, column);
  return catalogue;
}

/** The custom label when not blank, else the short or the full one. */
export function headerText(column: PdfColumn, labels: Readonly<Record<string, string>>, style: 'full' | 'short'): string {
  const custom = labels[column.key];
  if (typeof custom === 'string' && custom.trim() !== '') return custom.trim();
  return style === 'short' ? column.short : column.label;
}
