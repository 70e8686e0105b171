import { toNumber } from '../core/format';
import { compareApartmentNumbers } from '../core/text';
import { toBill } from '../domain/bills/billRead';
import { toBani } from '../domain/distribution/distributionTypes';
import { isObject } from '../core/jsonValues';

export const OTHER_CATEGORY = 'Alte cheltuieli';

/** One line of a bill as printed; amounts in bani, quantities in thousandths. */
export interface DatasetLine {
  category: string;
  description: string;
  quantity: number | null;
  unit: string;
  unitPrice: number | null;
  amount: number;
  invoice: string;
  invoiceTotal: number | null;
}

/** One apartment's bill of the month. Every amount is in whole bani, every quantity in thousandths. */
export interface BillRecord {
  id: number;
  apartment_id: number | '';
  apartment: string;
  building: string;
  staircase: string;
  owner: string;
  persons: number | null;
  paperless: boolean;
  surface: number | null;
  shares: number | null;
  cats: Record<string, number>;
  qty: Record<string, number>;
  lines: DatasetLine[];
  expenses: number;
  repairFund: number;
  rollingFund: number;
  carried: number;
  penalties: number;
  totalDue: number;
  monthTotal: number;
  payable: number;
  paid: number;
  remaining: number;
  status: string;
}

export interface BillDataset {
  year: number;
  month: number;
  records: BillRecord[];
  categories: string[];
  units: Record<string, string>;
  issueDate: string;
  dueDate: string;
}

type Raw = Record<string, unknown>;

function text(value: unknown): string {
  if (typeof value === 'string') return value.trim();
  if (typeof value === 'number' && Number.isFinite(value)) return String(value);
  return '';
}

function optionalNumber(value: unknown): number | null {
  return value == null || value === '' ? null : toNumber(value);
}

function thousandths(value: unknown): number {
  return Math.round(toNumber(value) * 1000);
}

// Units that count people, surfaces, quotas or apartments are the distribution's weights, not consumptions.
const WEIGHT_UNIT = /^(pers|persoan|mp|cpi|ap\b|apart|propor)/i;

/** A consumption unit ("mc", "kWh") as opposed to a weight unit ("persoane", "mp", "ap."). */
export function isConsumptionUnit(unit: string): boolean {
  const trimmed = unit.trim();
  return trimmed !== '' && !WEIGHT_UNIT.test(trimmed);
}

function apartmentKey(building: string, staircase: string, number: string): string {
  return `${building.trim()}|${staircase.trim()}|${number.trim()}`;
}

function nameOf(value: unknown): string {
  if (isObject(value)) return text(value.name);
  return text(value);
}

function unitKey(unit: Raw): string {
  const staircase = isObject(unit.staircase) ? unit.staircase : {};
  const building = nameOf(unit.building) || nameOf(staircase.building);
  return apartmentKey(building, nameOf(unit.staircase), text(unit.number));
}

function residentName(resident: Raw): string {
  return text(resident.name) || [text(resident.first_name), text(resident.last_name)].filter(Boolean).join(' ');
}

/** The owners still living there (at most two), else the owner who left last. */
export function ownerText(unit: Raw | undefined): string {
  if (!unit || !Array.isArray(unit.residents)) return '';
  const owners = unit.residents.filter(isObject).filter((resident) => resident.is_owner === true && residentName(resident) !== '');
  const present = owners.filter((resident) => !text(resident.move_out_date));
  if (present.length > 0) return present.slice(0, 2).map(residentName).join(', ');
  const last = [...owners].sort((a, b) => text(b.move_out_date).localeCompare(text(a.move_out_date)))[0];
  return last ? residentName(last) : '';
}

function lineOf(raw: Raw): DatasetLine {
  const category = text(raw.category_name) || (isObject(raw.category) ? text(raw.category.name) : '') || OTHER_CATEGORY;
  const quantity = raw.quantity == null || raw.quantity === '' ? null : thousandths(raw.quantity);
  return {
    category,
    description: text(raw.description),
    quantity,
    unit: text(raw.unit),
    unitPrice: optionalNumber(raw.unit_price),
    amount: toBani(raw.amount),
    invoice: text(raw.invoice_number),
    invoiceTotal: raw.total_invoice_amount == null || raw.total_invoice_amount === '' ? null : toBani(raw.total_invoice_amount),
  };
}

function linesOf(bill: Raw): DatasetLine[] {
  const list = Array.isArray(bill.line_items) ? bill.line_items.filter(isObject) : [];
  return [...list].sort((a, b) => toNumber(a.sort_order) - toNumber(b.sort_order)).map(lineOf);
}

function recordOf(bill: Raw, unit: Raw | undefined, categories: string[], units: Record<string, string>): BillRecord {
  const apartment = isObject(bill.apartment) ? bill.apartment : {};
  const cats: Record<string, number> = {};
  const qty: Record<string, number> = {};
  const lines = linesOf(bill);
  for (const line of lines) {
    if (!categories.includes(line.category)) categories.push(line.category);
    cats[line.category] = (cats[line.category] ?? 0) + line.amount;
    if (line.quantity !== null && line.quantity !== 0 && isConsumptionUnit(line.unit)) {
      qty[line.category] = (qty[line.category] ?? 0) + line.quantity;
      if (units[line.category] === undefined) units[line.category] = line.unit;
    }
  }
  // Amounts are read as the bills screen reads them, in whole bani, so every sum below is exact.
  const read = toBill(bill);
  const expenses = read.totalAmount;
  const repairFund = read.repairFund;
  const rollingFund = read.rollingFund;
  const carried = read.brought;
  const penalties = read.penalties;
  const totalDue = read.totalDue;
  const paid = read.totalPaid;
  const monthTotal = expenses + repairFund + rollingFund;
  // The bill's own total already holds the arrears and penalties it carries; adding the parts again would
  // count them twice whenever the service's total and the parts disagree.
  const payable = totalDue;
  const persons = bill.person_count ?? unit?.person_count;
  const surface = unit?.surface_mp ?? bill.surface_mp;
  const shares = unit?.shares ?? bill.shares;
  const unitId = unit ? toNumber(unit.id) : 0;
  return {
    id: toNumber(bill.id),
    apartment_id: unitId > 0 ? unitId : '',
    apartment: text(apartment.number),
    building: text(apartment.building),
    staircase: text(apartment.staircase),
    owner: ownerText(unit) || text(bill.owner),
    persons: persons == null || persons === '' ? null : toNumber(persons),
    paperless: bill.paperless_slips === true,
    surface: optionalNumber(surface),
    shares: optionalNumber(shares),
    cats,
    qty,
    lines,
    expenses,
    repairFund,
    rollingFund,
    carried,
    penalties,
    totalDue,
    monthTotal,
    payable,
    paid,
    remaining: Math.max(0, payable - paid),
    status: read.status,
  };
}

/** The month's printable dataset from the bills (with their lines) and the apartment register. */
export function buildBillDataset(bills: readonly unknown[], apartments: readonly unknown[], year = 0, month = 0): BillDataset {
  const register = new Map<string, Raw>();
  for (const unit of apartments) if (isObject(unit)) register.set(unitKey(unit), unit);
  const categories: string[] = [];
  const units: Record<string, string> = {};
  const raws = bills.filter(isObject);
  const records = raws.map((bill) => {
    const apartment = isObject(bill.apartment) ? bill.apartment : {};
    const key = apartmentKey(text(apartment.building), text(apartment.staircase), text(apartment.number));
    return recordOf(bill, register.get(key), categories, units);
  });
  records.sort((a, b) => compareApartmentNumbers(a.apartment, b.apartment));
  const first = raws[0] ?? {};
  const period = isObject(first.period) ? first.period : {};
  return {
    year: year || Math.trunc(toNumber(period.year ?? first.period_year)),
    month: month || Math.trunc(toNumber(period.month ?? first.period_month)),
    records,
    categories,
    units,
    issueDate: text(first.issue_date),
    dueDate: text(first.due_date),
  };
}
