import { formatQuantity } from '../../core/format';
import { foldText } from '../../core/text';
import type { Period } from '../../core/WorkPeriod';
import type { ApartmentRef, MeterRecord } from './meterTypes';

const GENERIC_NAME = /^contor\s*\d*$/i;
const collator = new Intl.Collator('ro', { numeric: true, sensitivity: 'base' });

/** "Contor", "contor 2": the name an import gives a meter whose utility it could not tell. */
export function isGenericMeterName(name: string | null | undefined): boolean {
  return GENERIC_NAME.test((name ?? '').trim());
}

export function utilityDisplayName(name: string | null | undefined): string {
  const trimmed = (name ?? '').trim();
  return trimmed === '' ? 'Contor' : trimmed;
}

export function utilityUnit(unit: string | null | undefined): string {
  const trimmed = (unit ?? '').trim();
  return trimmed === '' ? 'mc' : trimmed;
}

/** Named types first, the generic ones after; each part in Romanian order, "Apă 2" before "Apă 10". */
export function compareUtilityTypes(a: { name: string }, b: { name: string }): number {
  const generic = Number(isGenericMeterName(a.name)) - Number(isGenericMeterName(b.name));
  return generic !== 0 ? generic : collator.compare(a.name, b.name);
}

export function sortUtilityTypes<T extends { name: string }>(types: readonly T[]): T[] {
  return [...types].sort(compareUtilityTypes);
}

export function buildingLabel(apartment: Pick<ApartmentRef, 'building' | 'staircase'>): string {
  const name = (apartment.staircase?.building?.name ?? apartment.building?.name ?? '').trim();
  return name === '' ? 'Fără bloc' : name;
}

export function staircaseLabel(apartment: Pick<ApartmentRef, 'staircase'>): string | null {
  const name = (apartment.staircase?.name ?? '').trim();
  return name === '' ? null : name;
}

/** "Bloc A1", but "Bloc A1" stays as it is: the name already says what it is. */
export function prefixedLabel(prefix: 'Bloc' | 'Scara', name: string): string {
  return foldText(name).startsWith(foldText(prefix)) ? name : `${prefix} ${name}`;
}

/** Distributor meters and meters without an apartment have their own screens. */
export function isApartmentMeter(meter: Pick<MeterRecord, 'is_active' | 'apartment_id' | 'scope'>): boolean {
  return meter.is_active && meter.apartment_id != null && meter.scope !== 'distributor';
}

const SOURCE_LABELS: Record<string, string> = {
  admin: 'Admin',
  self_reading: 'Autocitire',
  import: 'Import',
  convention: 'Convenție',
};

export function readingSourceLabel(source: string | null | undefined): string {
  return (source != null && Object.hasOwn(SOURCE_LABELS, source) ? SOURCE_LABELS[source] : undefined) ?? 'Necunoscut';
}

/** "1.234,5 mc" */
export function quantityText(value: unknown, unit: string): string {
  return `${formatQuantity(value)} ${unit}`;
}

/** Readings are typed for the month in course, unlike bills. */
export function currentPeriod(today: Date = new Date()): Period {
  return { year: today.getFullYear(), month: today.getMonth() + 1 };
}
