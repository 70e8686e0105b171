import { formatDate, monthName } from '../../core/dates';
import { formatDecimal, roundTo } from '../../core/format';
import { pluralRo } from '../../core/plural';
import { apartmentsOnStaircases, type CatalogueApartment, type CatalogueStaircase } from '../apartments/apartmentCatalogue';
import type { ProviderInvoice } from './invoiceTypes';

export interface InvoiceSplit {
  key: number;
  percent: string;
  label: string;
  /** Empty: the invoice's own category. */
  categoryId: string;
  excluded: number[];
  pickerOpen: boolean;
}

export interface DistributionOptions {
  staircaseIds: number[];
  excluded: number[];
  eligible: string;
  months: string;
  startYear: string;
  startMonth: string;
  holdUntil: string;
  held: boolean;
  splitOn: boolean;
  splits: InvoiceSplit[];
}

export const DEFAULT_OPTIONS: DistributionOptions = {
  staircaseIds: [],
  excluded: [],
  eligible: '',
  months: '1',
  startYear: '',
  startMonth: '',
  holdUntil: '',
  held: false,
  splitOn: false,
  splits: [],
};

export const MAX_SPLITS = 5;
export const MAX_MONTHS = 60;

export const METHOD_LABELS: Readonly<Record<string, string>> = {
  per_apartment: 'În părți egale, pe apartament',
  equal: 'În părți egale, pe apartament',
  fixed: 'În părți egale, pe apartament',
  per_person: 'Pe număr de persoane',
  per_quota: 'Pe cotă-parte indiviză',
  per_share: 'Pe cotă-parte indiviză',
  per_shares: 'Pe suprafață (mp)',
  per_area: 'Pe suprafață (mp)',
  per_surface: 'Pe suprafață (mp)',
  per_consumption: 'Pe consum (contor)',
  per_meter_count: 'Pe număr de contoare',
  per_parameter: 'Proporțional cu un parametru',
  manual: 'Sume manuale pe apartament',
};

export function methodLabel(method: string | null | undefined): string {
  return (method && METHOD_LABELS[method]) || 'În părți egale, pe apartament';
}

/** Blanks trimmed, the first comma read as the decimal point; null when it is not a number. */
export function readNumber(text: string): number | null {
  const cleaned = text.replace(/\s+/g, '').replace(',', '.');
  if (cleaned === '' || !/^-?(\d+(\.\d*)?|\.\d+)$/.test(cleaned)) return null;
  return Number(cleaned);
}

function readInteger(text: string): number | null {
  const n = readNumber(text);
  return n !== null && Number.isInteger(n) ? n : null;
}

export function isDefaultOptions(options: DistributionOptions): boolean {
  return (
    options.staircaseIds.length === 0 &&
    options.excluded.length === 0 &&
    options.eligible.trim() === '' &&
    (options.months.trim() === '1' || options.months.trim() === '') &&
    options.holdUntil === '' &&
    !options.held &&
    !options.splitOn
  );
}

export function optionsFromInvoice(invoice: ProviderInvoice): DistributionOptions {
  const months = Math.max(1, Math.trunc(invoice.distributionMonths));
  const stored = months > 1 && invoice.startYear !== null && invoice.startMonth !== null;
  return {
    ...DEFAULT_OPTIONS,
    staircaseIds: [...invoice.staircaseIds],
    excluded: [...invoice.excludedApartmentIds],
    eligible: invoice.eligibleUnits ? String(invoice.eligibleUnits) : '',
    months: String(months),
    startYear: stored ? String(invoice.startYear) : '',
    startMonth: stored ? String(invoice.startMonth) : '',
    holdUntil: invoice.holdUntil ?? '',
    held: invoice.isHeld,
  };
}

/** Months as the body sends them: the integer part, 1 when blank or not a number. */
export function monthsOf(options: DistributionOptions): number {
  const n = readNumber(options.months);
  return n === null ? 1 : Math.trunc(n);
}

export type OptionErrors = Record<string, string>;

export function validateOptions(options: DistributionOptions, adding: boolean): OptionErrors {
  const errors: OptionErrors = {};
  if (options.eligible.trim() !== '') {
    const eligible = readInteger(options.eligible);
    if (eligible === null || eligible < 1) errors.eligible_units = 'Numărul de unități trebuie să fie un întreg de cel puțin 1.';
  }
  const months = options.months.trim() === '' ? 1 : readInteger(options.months);
  if (months === null) errors.distribution_months = 'Scrie numărul de luni, întreg.';
  else if (months < 1) errors.distribution_months = 'Numărul de luni de distribuție trebuie să fie cel puțin 1.';
  else if (months > MAX_MONTHS) errors.distribution_months = 'Numărul de luni de distribuție nu poate depăși 60.';
  if (months !== null && months > 1) {
    if (options.startYear !== '' && options.startMonth === '') errors.distribution_start_month = 'Alege și luna de start.';
    if (options.startMonth !== '' && options.startYear === '') errors.distribution_start_year = 'Alege și anul de start.';
  }
  if (options.splitOn && adding) {
    if (options.splits.length < 2) errors.splits = 'Împărțirea are nevoie de cel puțin două linii.';
    options.splits.forEach((split, i) => {
      const percent = readNumber(split.percent);
      const key = `splits.${i}.percent`;
      if (split.percent.trim() === '' || percent === null) errors[key] = 'Scrie procentul liniei.';
      else if (percent < 0.01) errors[key] = 'Procentul trebuie să fie cel puțin 0,01.';
      else if (percent > 99.99) errors[key] = 'Procentul trebuie să fie sub 100.';
    });
    if (errors.splits === undefined) {
      const sum = splitSum(options.splits);
      if (Math.abs(sum - 100) > 0.01 + 1e-9)
        errors.splits = `Procentele împărțirii trebuie să însumeze 100 (acum: ${String(sum).replace('.', ',')}).`;
    }
  }
  return errors;
}

/** The split percentages added up, rounded to two decimals (a blank line counts 0). */
export function splitSum(splits: readonly InvoiceSplit[]): number {
  return roundTo(
    splits.reduce((sum, split) => sum + (readNumber(split.percent) ?? 0), 0),
    2,
  );
}

export function splitsComplete(options: DistributionOptions): boolean {
  return Math.abs(splitSum(options.splits) - 100) <= 0.01 + 1e-9;
}

let splitKeys = 0;
export function newSplit(percent: string): InvoiceSplit {
  splitKeys += 1;
  return { key: splitKeys, percent, label: '', categoryId: '', excluded: [], pickerOpen: false };
}

export function turnSplitting(options: DistributionOptions, on: boolean): DistributionOptions {
  if (!on) return { ...options, splitOn: false };
  const splits = options.splits.length >= 2 ? options.splits : [newSplit('50'), newSplit('50')];
  return { ...options, splitOn: true, splits };
}

/** The last line takes what the others leave of 100; blank when nothing is left. */
export function fillLastSplit(splits: readonly InvoiceSplit[]): InvoiceSplit[] {
  if (splits.length === 0) return [...splits];
  const others = splitSum(splits.slice(0, -1));
  const rest = roundTo(100 - others, 2);
  return splits.map((split, i) => (i === splits.length - 1 ? { ...split, percent: rest > 0 ? String(rest).replace('.', ',') : '' } : split));
}

/** Apartments outside the chosen staircases, which must not pay either. */
function outsideStaircases(options: DistributionOptions, apartments: readonly CatalogueApartment[]): number[] {
  if (options.staircaseIds.length === 0) return [];
  const inside = new Set(apartmentsOnStaircases(apartments, options.staircaseIds).map((apartment) => apartment.id));
  return apartments.filter((apartment) => !inside.has(apartment.id)).map((apartment) => apartment.id);
}

function union(a: readonly number[], b: readonly number[]): number[] {
  return [...new Set([...a, ...b])];
}

/**
 * The distribution fields of the invoice's body. Without the catalogue the staircases and exclusions are left out,
 * so an edit keeps what the invoice already has.
 */
export function optionsBody(
  options: DistributionOptions,
  context: { adding: boolean; apartments: readonly CatalogueApartment[] | null },
): Record<string, unknown> {
  const body: Record<string, unknown> = {};
  const ready = context.apartments !== null;
  const outside = context.apartments !== null ? outsideStaircases(options, context.apartments) : [];
  if (ready) {
    body.staircase_ids = [...options.staircaseIds];
    const excluded = options.excluded.length > 0 ? union(options.excluded, outside) : [];
    if (excluded.length > 0) body.excluded_apartment_ids = excluded;
  }
  const eligible = readInteger(options.eligible);
  body.eligible_units = options.eligible.trim() === '' ? null : eligible;
  const months = monthsOf(options);
  body.distribution_months = months;
  const start = months > 1 && options.startYear !== '' && options.startMonth !== '';
  body.distribution_start_year = start ? Number(options.startYear) : null;
  body.distribution_start_month = start ? Number(options.startMonth) : null;
  body.hold_until = options.holdUntil === '' ? null : options.holdUntil;
  body.is_held = options.held;
  if (context.adding && options.splitOn && options.splits.length >= 2)
    body.splits = options.splits.map((split) => {
      const part: Record<string, unknown> = { percent: readNumber(split.percent) };
      if (split.label.trim() !== '') part.label = split.label.trim();
      if (split.categoryId !== '') part.expense_category_id = Number(split.categoryId);
      if (split.excluded.length > 0) part.excluded_apartment_ids = ready ? union(split.excluded, outside) : [...split.excluded];
      return part;
    });
  return body;
}

const lowerMonth = (month: number) => monthName(month).toLowerCase();

function monthAfter(year: number, month: number, step: number): { year: number; month: number } {
  const index = year * 12 + month - 1 + step;
  return { year: Math.floor(index / 12), month: (index % 12) + 1 };
}

/** The header line of the folded section. */
export function optionsSummary(
  options: DistributionOptions,
  staircases: readonly CatalogueStaircase[],
  suggested = false,
): string {
  if (isDefaultOptions(options)) return 'Toată asociația, metoda categoriei, o singură lună';
  const parts: string[] = [];
  if (options.staircaseIds.length === 1)
    parts.push(staircases.find((staircase) => staircase.id === options.staircaseIds[0])?.label ?? '1 scară');
  else if (options.staircaseIds.length > 1) parts.push(`${options.staircaseIds.length} scări`);
  const excluded = options.excluded.length;
  if (excluded > 0)
    parts.push(`${excluded} ${pluralRo(excluded, 'apartament exclus', 'apartamente excluse', 'de apartamente excluse')}`);
  if (options.eligible.trim() !== '') parts.push(`${options.eligible.trim()} unități eligibile`);
  const months = monthsOf(options);
  if (months > 1) {
    const start = options.startYear !== '' && options.startMonth !== '' ? `, din ${lowerMonth(Number(options.startMonth))} ${options.startYear}` : '';
    parts.push(`pe ${months} luni${start}`);
  }
  if (options.holdUntil !== '') parts.push(`reținută până la ${formatDate(options.holdUntil)}`);
  if (options.held) parts.push('reținută (nu se distribuie)');
  if (options.splitOn && options.splits.length > 0)
    parts.push(`împărțită ${options.splits.map((split) => split.percent.trim() || '0').join(' / ')}%`);
  const line = parts.join(' · ');
  return suggested ? `${line} · sugerat din ultima factură a furnizorului` : line;
}

/** The monthly share line, in whole bani: total ÷ months. */
export function monthlyShareText(
  totalBani: number | null,
  options: DistributionOptions,
  period: { year: number; month: number } | null,
  formatLei: (lei: number) => string,
): string | null {
  const months = monthsOf(options);
  if (months <= 1) return null;
  if (totalBani === null || totalBani === 0) return 'Cota lunară apare după ce scrii totalul facturii.';
  const share = Math.round(totalBani / months);
  let text = `Cota lunară = ${formatLei(share / 100)} (${formatLei(totalBani / 100)} ÷ ${months} luni)`;
  const start =
    options.startYear !== '' && options.startMonth !== '' ? { year: Number(options.startYear), month: Number(options.startMonth) } : period;
  if (start) {
    const last = monthAfter(start.year, start.month, months - 1);
    text += ` · din ${lowerMonth(start.month)} ${start.year} până în ${lowerMonth(last.month)} ${last.year}`;
  }
  return text;
}

export interface SimulationRequest {
  title: string | null;
  body: Record<string, unknown>;
}

/**
 * The simulation's requests, or null when there is nothing to simulate yet (no category, no total, a split outside
 * (0, 100)). The amount is the monthly share; a split gets its percentage of it.
 */
export function simulationRequests(input: {
  options: DistributionOptions;
  categoryId: string;
  totalBani: number | null;
  adding: boolean;
  staircasesReady: boolean;
}): SimulationRequest[] | null {
  const { options, categoryId, totalBani, adding } = input;
  if (categoryId === '' || totalBani === null || totalBani === 0) return null;
  const months = Math.max(1, monthsOf(options));
  const shareBani = months > 1 ? Math.round(totalBani / months) : totalBani;
  const area: Record<string, unknown> = {};
  if (input.staircasesReady && options.staircaseIds.length > 0) area.staircase_ids = [...options.staircaseIds];
  const eligible = readInteger(options.eligible);
  if (eligible !== null && eligible >= 1) area.eligible_units = eligible;
  if (!(adding && options.splitOn && options.splits.length >= 2)) {
    const body: Record<string, unknown> = { expense_category_id: Number(categoryId), amount_total: shareBani / 100, ...area };
    if (options.excluded.length > 0) body.excluded_apartment_ids = [...options.excluded];
    return [{ title: null, body }];
  }
  const requests: SimulationRequest[] = [];
  for (const [i, split] of options.splits.entries()) {
    const percent = readNumber(split.percent);
    if (percent === null || percent <= 0 || percent >= 100) return null;
    // Whole bani of the share times the percentage: hundredths of a percent keep it an integer product.
    const bani = Math.round((shareBani * Math.round(percent * 100)) / 10_000);
    const excluded = union(options.excluded, split.excluded);
    const body: Record<string, unknown> = {
      expense_category_id: Number(split.categoryId || categoryId),
      amount_total: bani / 100,
      ...area,
    };
    if (excluded.length > 0) body.excluded_apartment_ids = excluded;
    const label = split.label.trim();
    requests.push({ title: `Linia ${i + 1} · ${formatDecimal(percent, 2)}%${label ? ` · ${label}` : ''}`, body });
  }
  return requests;
}
