import { formatMoney } from '../../core/format';
import { pluralRo } from '../../core/plural';
import { compareApartmentNumbers, foldText } from '../../core/text';
import { apartmentLabel } from '../apartments/apartmentLabel';
import { billStatusLabel, isCollectable, type Bill } from './billRead';

/** Half a ban: amounts at or under it count as settled. */
const SETTLED_BANI = 0.5;
/** One ban: differences within it are rounding, not a fault. */
const TOLERANCE_BANI = 1;

export interface BillRow {
  bill: Bill;
  periodKey: number;
  /** What is left to pay, in bani. */
  rest: number;
  funds: number;
  overdue: boolean;
  /** "processing" while an online payment runs, else the bill's status. */
  statusKey: string;
  statusLabel: string;
  apartmentKey: string;
  searchText: string;
}

/** "2026-01-31" compared with today's local date as text, so no time zone moves the day. */
export function todayIso(now = new Date()): string {
  const month = String(now.getMonth() + 1).padStart(2, '0');
  const day = String(now.getDate()).padStart(2, '0');
  return `${now.getFullYear()}-${month}-${day}`;
}

export function hasRest(bani: number): boolean {
  return bani > SETTLED_BANI;
}

export function restCellText(row: BillRow): string {
  if (row.bill.superseded) return `inclusă în lista ${row.bill.superseded.periodLabel}`;
  return row.rest === 0 ? '—' : formatMoney(row.rest / 100);
}

export function toBillRow(bill: Bill, today: string): BillRow {
  const rest = bill.payable;
  const statusKey = bill.pending ? 'processing' : bill.status;
  const statusLabel = billStatusLabel(statusKey);
  const apartment = bill.apartment;
  const row: BillRow = {
    bill,
    periodKey: bill.year * 12 + bill.month,
    rest,
    funds: bill.repairFund + bill.rollingFund,
    overdue: hasRest(rest) && bill.dueDate !== '' && bill.dueDate.slice(0, 10) < today,
    statusKey,
    statusLabel,
    apartmentKey: apartment ? `${apartment.building}|${apartment.staircase}|${apartment.number}` : `bill-${bill.id}`,
    searchText: '',
  };
  row.searchText = foldText(
    [
      apartment?.number ?? '',
      bill.periodLabel,
      statusLabel,
      apartment?.building ?? '',
      apartment?.staircase ?? '',
      formatMoney(bill.totalDue / 100),
      restCellText(row),
    ].join(' '),
  );
  return row;
}

export function searchWords(search: string): string[] {
  return foldText(search).split(/\s+/).filter((word) => word !== '');
}

/** A row passes when its text holds every typed word. */
export function searchRows(rows: readonly BillRow[], search: string): readonly BillRow[] {
  const words = searchWords(search);
  if (words.length === 0) return rows;
  return rows.filter((row) => words.every((word) => row.searchText.includes(word)));
}

/** The four figures in bani, and the counts beside them. */
export interface BillTotals {
  billed: number;
  collected: number;
  /** Whole percent of the billed amount collected, at most 100. */
  collectedPercent: number;
  arrears: number;
  apartmentsInArrears: number;
  apartments: number;
}

export function billTotals(rows: readonly BillRow[]): BillTotals {
  let billed = 0;
  let collected = 0;
  let arrears = 0;
  const late = new Set<string>();
  const all = new Set<string>();
  for (const row of rows) {
    billed += row.bill.totalAmount + row.funds;
    collected += row.bill.totalPaid;
    all.add(row.apartmentKey);
    // Carried-forward bills are paid on the later list: counting them too would count the same debt twice.
    if (isCollectable(row.bill.status) && hasRest(row.rest)) {
      arrears += row.rest;
      late.add(row.apartmentKey);
    }
  }
  const ratio = billed > 0 ? Math.min(1, collected / billed) : 0;
  return { billed, collected, collectedPercent: Math.round(ratio * 100), arrears, apartmentsInArrears: late.size, apartments: all.size };
}

/** How the detail panel explains the stored total. */
export interface TotalCheck {
  /** Stored total minus the sum of its parts, in bani. */
  difference: number;
  /** The carried arrears are shown but the stored total leaves them out. */
  informativeArrears: boolean;
  /** The stored total disagrees with its parts (shown to those who manage bills). */
  mismatch: boolean;
}

export function totalCheck(bill: Bill, canViewAll: boolean): TotalCheck {
  const parts = bill.totalAmount + bill.repairFund + bill.rollingFund + bill.brought + bill.penalties;
  const difference = bill.totalDue - parts;
  const informativeArrears = bill.brought > TOLERANCE_BANI && Math.abs(difference + bill.brought) <= TOLERANCE_BANI;
  return { difference, informativeArrears, mismatch: !informativeArrears && canViewAll && Math.abs(difference) > TOLERANCE_BANI };
}

const lists = (n: number) => pluralRo(n, 'listă', 'liste', 'de liste');

export interface FooterCount {
  shown: number;
  loaded: number;
  total: number | null;
  complete: boolean;
  searching: boolean;
}

export function footerCountText({ shown, loaded, total, complete, searching }: FooterCount): string {
  if (searching) return `${shown} din ${loaded} ${pluralRo(loaded, 'listă încărcată', 'liste încărcate', 'de liste încărcate')}`;
  if (complete || total === null) return `${loaded} ${lists(loaded)}`;
  return `${shown} din ${total} ${lists(total)}`;
}

export function hiddenColumnsText(labels: readonly string[]): string {
  if (labels.length === 0) return '';
  return `· încape mai puțin: ${labels.join(', ')} ${pluralRo(labels.length, 'a trecut', 'au trecut', 'au trecut')} sub rând`;
}

export function updatedText(loadedAt: number, now: number): string {
  const minutes = Math.floor((now - loadedAt) / 60_000);
  return minutes < 1 ? '· actualizat chiar acum' : `· actualizat acum ${minutes} min`;
}

export function overdueDaysText(days: number): string {
  return `Depășire de ${days} ${pluralRo(days, 'zi', 'zile', 'de zile')} față de scadență.`;
}

/** The current year and the 19 before it, plus any year a loaded bill has, newest first. */
export function yearChoices(bills: readonly Bill[], currentYear: number): number[] {
  const years = new Set<number>();
  for (let i = 0; i < 20; i++) years.add(currentYear - i);
  for (const bill of bills) if (bill.year > 0) years.add(bill.year);
  return [...years].sort((a, b) => b - a);
}

export interface ApartmentChoice {
  id: number;
  number: string;
  staircase: string;
}

export function apartmentChoiceLabel(choice: ApartmentChoice): string {
  return apartmentLabel(choice.number, choice.staircase);
}

export function sortApartmentChoices(choices: readonly ApartmentChoice[]): ApartmentChoice[] {
  const unique = new Map<number, ApartmentChoice>();
  for (const choice of choices) if (!unique.has(choice.id)) unique.set(choice.id, choice);
  return [...unique.values()].sort((a, b) => compareApartmentNumbers(a.number, b.number) || a.staircase.localeCompare(b.staircase, 'ro'));
}

/** Without the service's apartment list, the apartments of the loaded bills. */
export function apartmentChoicesOfBills(bills: readonly Bill[]): ApartmentChoice[] {
  const choices: ApartmentChoice[] = [];
  for (const bill of bills) {
    const apartment = bill.apartment;
    if (apartment?.id != null) choices.push({ id: apartment.id, number: apartment.number, staircase: apartment.staircase });
  }
  return sortApartmentChoices(choices);
}

/** "lista-plata-ap-12-2026-03.pdf"; the apartment number is kept to characters every file system accepts. */
export function billPdfFileName(bill: Bill): string {
  const number = (bill.apartment?.number ?? '').replace(/[^0-9A-Za-z_-]+/g, '') || String(bill.id);
  return `lista-plata-ap-${number}-${bill.year}-${String(bill.month).padStart(2, '0')}.pdf`;
}
