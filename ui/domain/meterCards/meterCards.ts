import { formatDate, monthName } from '../../core/dates';
import type { Period } from '../../core/WorkPeriod';
import { formatDecimalComma, formatQuantity, toNumber } from '../../core/format';
import type { Tone } from '../../kit/tone';
import { compareUtilityTypes, utilityDisplayName, utilityUnit as sharedUnit } from '../meters/meterLabels';

/** One meter of a unit, as its card shows it. */
export interface UnitMeter {
  id: number;
  utilityTypeId: number;
  serial: string;
  isActive: boolean;
  initialIndex: number | null;
  installDate: string;
  calibrationDate: string;
  nextCalibrationDate: string;
  location: string;
  status: string;
  notes: string;
  latest: { index: number; year: number; month: number } | null;
  deactivationReason: string;
  deactivatedAt: string;
  finalIndex: number | null;
  replacedBy: number | null;
}

export interface UtilityType {
  id: number;
  name: string;
  unit: string;
}


export const LOCATIONS: { value: string; label: string }[] = [
  { value: 'baie', label: 'Baie' },
  { value: 'baie_2', label: 'Baie 2' },
  { value: 'bucatarie', label: 'Bucătărie' },
  { value: 'bucatarie_2', label: 'Bucătărie 2' },
  { value: 'hol', label: 'Hol' },
  { value: 'altul', label: 'Altul' },
];
export const NO_LOCATION = 'Nespecificată';

export const STATES: { value: string; label: string }[] = [
  { value: 'functional', label: 'Funcțional' },
  { value: 'defect', label: 'Defect' },
  { value: 'sigiliu_rupt', label: 'Sigiliu rupt' },
  { value: 'lipsa', label: 'Lipsă' },
];

const text = (value: unknown): string => (typeof value === 'string' ? value : '');
const quantityOrNull = (value: unknown): number | null =>
  value === null || value === undefined || value === '' ? null : toNumber(value);
const idOrNull = (value: unknown): number | null => {
  const n = Number(value);
  return value !== null && value !== undefined && Number.isInteger(n) && n > 0 ? n : null;
};

export function toUnitMeter(raw: Record<string, unknown>): UnitMeter | null {
  const id = idOrNull(raw.id);
  if (id === null) return null;
  const latest = raw.latest_reading && typeof raw.latest_reading === 'object' ? (raw.latest_reading as Record<string, unknown>) : null;
  const period = latest?.period && typeof latest.period === 'object' ? (latest.period as Record<string, unknown>) : null;
  return {
    id,
    utilityTypeId: Number(raw.utility_type_id),
    serial: text(raw.serial_number).trim(),
    isActive: raw.is_active !== false && raw.is_active !== 0,
    initialIndex: quantityOrNull(raw.initial_index),
    installDate: text(raw.install_date),
    calibrationDate: text(raw.calibration_date),
    nextCalibrationDate: text(raw.next_calibration_date),
    location: text(raw.location),
    status: text(raw.status) || 'functional',
    notes: text(raw.notes),
    latest: latest && period ? { index: toNumber(latest.index_value), year: Number(period.year), month: Number(period.month) } : null,
    deactivationReason: text(raw.deactivation_reason).trim(),
    deactivatedAt: text(raw.deactivated_at),
    finalIndex: quantityOrNull(raw.final_index),
    replacedBy: idOrNull(raw.replaced_by_meter_id),
  };
}

export function toUtilityType(raw: Record<string, unknown>): UtilityType | null {
  const id = idOrNull(raw.id);
  return id === null ? null : { id, name: text(raw.name), unit: text(raw.unit) };
}

export const utilityLabel = (type: UtilityType): string => utilityDisplayName(type.name);
export const utilityUnit = (type: UtilityType | undefined): string => sharedUnit(type?.unit);
/** Next year, this year and the two before. */
export const yearChoices = (today: Date = new Date()): number[] => {
  const year = today.getFullYear();
  return [year + 1, year, year - 1, year - 2];
};

export interface MeterGroup {
  type: UtilityType;
  /** The type is not in the loaded list: shown with an empty name. */
  unknown: boolean;
  meters: UnitMeter[];
}

/** Active meters grouped by type, in the types' display order. */
export function groupMeters(meters: UnitMeter[], types: UtilityType[]): MeterGroup[] {
  const byId = new Map(types.map((type) => [type.id, type]));
  const groups = new Map<number, MeterGroup>();
  for (const meter of meters) {
    if (!meter.isActive) continue;
    let group = groups.get(meter.utilityTypeId);
    if (!group) {
      const known = byId.get(meter.utilityTypeId);
      group = { type: known ?? { id: meter.utilityTypeId, name: '', unit: '' }, unknown: !known, meters: [] };
      groups.set(meter.utilityTypeId, group);
    }
    group.meters.push(meter);
  }
  return [...groups.values()].sort((a, b) => compareUtilityTypes(a.type, b.type));
}

export interface CalibrationBadge {
  tone: Tone;
  label: string;
}

function daysBetween(todayIso: string, iso: string): number | null {
  const parse = (value: string) => {
    const match = /^(\d{4})-(\d{2})-(\d{2})/.exec(value);
    return match ? Date.UTC(Number(match[1]), Number(match[2]) - 1, Number(match[3])) : null;
  };
  const from = parse(todayIso);
  const to = parse(iso);
  return from === null || to === null ? null : Math.round((to - from) / 86_400_000);
}

/** The badge of the next calibration; none without a date. `today` is a local ISO date. */
export function calibrationBadge(nextCalibration: string, today: string): CalibrationBadge | null {
  const days = daysBetween(today, nextCalibration);
  if (days === null) return null;
  const date = formatDate(nextCalibration);
  if (days < 0) return { tone: 'danger', label: `Verificare expirată (${date})` };
  if (days <= 60) return { tone: 'warn', label: `Verificare expiră în ${days} zile` };
  return { tone: 'ok', label: `Verificat până la ${date}` };
}

export const localIsoDate = (day: Date = new Date()): string =>
  `${day.getFullYear()}-${String(day.getMonth() + 1).padStart(2, '0')}-${String(day.getDate()).padStart(2, '0')}`;

export function lastReadingText(meter: UnitMeter, unit: string): string {
  if (meter.latest)
    return `Ultimul index ${formatQuantity(meter.latest.index)} ${unit} · ${monthName(meter.latest.month)} ${meter.latest.year}`;
  const start = meter.initialIndex !== null ? ` · pornește de la ${formatQuantity(meter.initialIndex)}` : '';
  return `Nicio citire încă${start}`;
}

export function outOfUseText(meter: UnitMeter, all: UnitMeter[]): string {
  let line = meter.deactivationReason || 'Scos din uz';
  if (meter.deactivatedAt) line += ` · ${formatDate(meter.deactivatedAt)}`;
  if (meter.finalIndex !== null) line += ` · index final ${formatQuantity(meter.finalIndex)}`;
  const successor = meter.replacedBy === null ? undefined : all.find((other) => other.id === meter.replacedBy);
  if (successor) line += ` · înlocuit cu ${successor.serial || 'Fără serie'}`;
  return line;
}

export const locationLabel = (value: string): string => LOCATIONS.find((l) => l.value === value)?.label ?? NO_LOCATION;
export const stateLabel = (value: string): string => STATES.find((s) => s.value === value)?.label ?? value;

/** An index as typed back into a field: decimal comma, up to 3 decimals. */
export const indexText = (value: number | null): string => (value === null ? '' : formatDecimalComma(value, 3));

const periodOrder = (p: Period) => p.year * 12 + p.month;

/** The replacement's month: the last reading's when it is later than the current month, else the current one. */
export function replacementPeriod(meter: UnitMeter, current: Period): Period {
  const latest = meter.latest;
  return latest && periodOrder(latest) > periodOrder(current) ? { year: latest.year, month: latest.month } : current;
}
