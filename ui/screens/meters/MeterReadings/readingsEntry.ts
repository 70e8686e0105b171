import { countLabel } from '../../../core/plural';
import { parseDecimal } from '../../../core/parseDecimal';
import { formatDecimalComma } from '../../../core/format';
import { isGenericMeterName, sortUtilityTypes, utilityDisplayName, utilityUnit } from '../../../domain/meters/meterLabels';
import type { BatchRow, GridMeter, GridRow, SummaryUtility } from '../../../domain/meters/meterTypes';
import { difference, round3, sameQuantity, sum, toMilli } from '../../../domain/meters/quantities';

export type InputMode = 'index' | 'consum';

/** One group of columns: one meter slot of one utility type. */
export interface ColumnGroup {
  key: string;
  utilityId: number;
  slot: number;
  label: string;
  unit: string;
  generic: boolean;
  withSerial: boolean;
}

export function columnGroups(utilities: readonly SummaryUtility[]): ColumnGroup[] {
  const groups: ColumnGroup[] = [];
  for (const type of sortUtilityTypes(utilities)) {
    const name = utilityDisplayName(type.name);
    for (let slot = 0; slot < type.slots; slot++) {
      groups.push({
        key: `${type.id}:${slot}`,
        utilityId: type.id,
        slot,
        label: type.slots > 1 ? `${name} · ${slot + 1}` : name,
        unit: utilityUnit(type.unit),
        generic: isGenericMeterName(type.name),
        withSerial: type.with_serial,
      });
    }
  }
  return groups;
}

export function meterIn(row: GridRow, group: Pick<ColumnGroup, 'utilityId' | 'slot'>): GridMeter | undefined {
  return row.meters.find((meter) => meter.u === group.utilityId && meter.slot === group.slot);
}

export const isSubmitted = (meter: GridMeter): boolean => meter.reading_id != null;
export const onConvention = (meter: GridMeter): boolean => !isSubmitted(meter) && meter.convention != null;
export const oldIndexOf = (meter: GridMeter): number => round3(meter.old_index ?? 0);

export interface RowCounts {
  total: number;
  done: number;
  conv: number;
}

export function rowCounts(row: GridRow): RowCounts {
  let done = 0;
  let conv = 0;
  for (const meter of row.meters) {
    if (isSubmitted(meter)) done++;
    else if (onConvention(meter)) conv++;
  }
  return { total: row.meters.length, done, conv };
}

/** A typed value, always kept as the index, with what the save needs to know about its meter. */
export interface TypedValue {
  meterId: number;
  index: number;
  oldIndex: number;
  submitted: boolean;
  apartment: string;
  utilityId: number;
  /** The month's recorded consumption, 0 when there is none. */
  recorded: number;
}

export interface Entries {
  typed: ReadonlyMap<number, TypedValue>;
  /** Meters whose value was typed as the month's consumption. */
  asConsumption: ReadonlySet<number>;
}

export const NO_ENTRIES: Entries = { typed: new Map(), asConsumption: new Set() };

/** Empty text is not invalid (it clears the cell); anything else must be a number, 0 or more. */
export function isInvalidText(text: string): boolean {
  if (text.trim() === '') return false;
  const value = parseDecimal(text);
  return value === null || value < 0;
}

/** The editor's starting text: the typed value (as consumption in consum mode), or nothing. */
export function editorText(entries: Entries, meter: GridMeter, mode: InputMode): string {
  const typed = entries.typed.get(meter.id);
  if (!typed) return '';
  const value = mode === 'consum' ? difference(typed.index, typed.oldIndex) : typed.index;
  return formatDecimalComma(value, 3);
}

export type CommitResult = { ok: true; entries: Entries } | { ok: false };

/** Takes the editor's text into the typed values; refuses what is not a number, 0 or more. */
export function commitText(entries: Entries, row: GridRow, meter: GridMeter, text: string, mode: InputMode): CommitResult {
  if (text.trim() === '') return { ok: true, entries: withoutEntry(entries, meter.id) };
  const value = parseDecimal(text);
  if (value === null || value < 0) return { ok: false };
  const oldIndex = oldIndexOf(meter);
  const index = mode === 'consum' ? sum(oldIndex, value) : round3(value);
  const existing = entries.typed.get(meter.id);
  const asConsumption = new Set(entries.asConsumption);
  if (mode === 'consum') asConsumption.add(meter.id);
  else asConsumption.delete(meter.id);
  if (existing && sameQuantity(existing.index, index)) return { ok: true, entries: { typed: entries.typed, asConsumption } };
  const typed = new Map(entries.typed);
  typed.set(meter.id, {
    meterId: meter.id,
    index,
    oldIndex,
    submitted: isSubmitted(meter),
    apartment: row.number,
    utilityId: meter.u,
    recorded: isSubmitted(meter) ? round3(meter.consumption ?? 0) : 0,
  });
  return { ok: true, entries: { typed, asConsumption } };
}

export function withoutEntry(entries: Entries, meterId: number): Entries {
  if (!entries.typed.has(meterId)) return entries;
  const typed = new Map(entries.typed);
  typed.delete(meterId);
  const asConsumption = new Set(entries.asConsumption);
  asConsumption.delete(meterId);
  return { typed, asConsumption };
}

export function withoutEntries(entries: Entries, meterIds: Iterable<number>): Entries {
  let next = entries;
  for (const id of meterIds) next = withoutEntry(next, id);
  return next;
}

export interface SavePlan {
  /** Meters without a reading this month, saved together. */
  batch: { row: BatchRow; value: TypedValue }[];
  /** Meters already read this month, each corrected on its own. */
  singles: { value: TypedValue; asConsumption: boolean }[];
}

export function savePlan(entries: Entries): SavePlan {
  const plan: SavePlan = { batch: [], singles: [] };
  for (const value of entries.typed.values()) {
    const asConsumption = entries.asConsumption.has(value.meterId);
    if (value.submitted) {
      plan.singles.push({ value, asConsumption });
      continue;
    }
    const consumption = difference(value.index, value.oldIndex);
    const row: BatchRow = asConsumption
      ? { meter_id: value.meterId, input_consumption: consumption, old_index: value.oldIndex }
      : { meter_id: value.meterId, new_index: value.index, old_index: value.oldIndex, consumption };
    plan.batch.push({ row, value });
  }
  return plan;
}

/** The month's total per type: what is recorded, moved by what was typed since. */
export function typeTotals(utilities: readonly SummaryUtility[], entries: Entries): Map<number, number> {
  const milli = new Map<number, number>();
  for (const type of utilities) milli.set(type.id, toMilli(type.consumption));
  for (const value of entries.typed.values()) {
    const change = toMilli(value.index) - toMilli(value.oldIndex) - (value.submitted ? toMilli(value.recorded) : 0);
    milli.set(value.utilityId, (milli.get(value.utilityId) ?? 0) + change);
  }
  return new Map([...milli].map(([id, total]) => [id, total / 1000]));
}

export interface Completion {
  apartments: number;
  apartments_complete: number;
  apartments_covered: number;
  meters_convention: number;
  meters_missing: number;
}

export function headerLine(summary: Completion): string {
  let line = `${summary.apartments_complete} din ${countLabel(summary.apartments, 'apartament', 'apartamente')} au indexul complet`;
  if (summary.meters_convention > 0)
    line += ` · ${countLabel(summary.meters_convention, 'contor pe convenție', 'contoare pe convenție')}`;
  if (summary.meters_missing > 0) line += ` · ${countLabel(summary.meters_missing, 'contor fără index', 'contoare fără index')}`;
  return line;
}

/** Base widths of the sub-columns; a wider window widens them all by one factor. */
export const WIDTHS = { apartment: 112, serial: 110, old: 112, index: 116, consumption: 124 } as const;

export type SubColumn = 'serial' | 'old' | 'index' | 'consumption';

export interface PlacedGroup {
  group: ColumnGroup;
  left: number;
  widths: Record<SubColumn, number>;
  width: number;
}

export function placeColumns(groups: readonly ColumnGroup[], available: number): { placed: PlacedGroup[]; width: number } {
  const base = groups.reduce((total, group) => total + (group.withSerial ? WIDTHS.serial : 0) + WIDTHS.old + WIDTHS.index + WIDTHS.consumption, 0);
  const factor = base > 0 && available - WIDTHS.apartment > base ? (available - WIDTHS.apartment) / base : 1;
  const placed: PlacedGroup[] = [];
  let edge = 0;
  let exact = 0;
  const step = (width: number) => {
    exact += width * factor;
    const rounded = Math.round(exact) - edge;
    edge += rounded;
    return rounded;
  };
  for (const group of groups) {
    const left = edge;
    const widths = {
      serial: group.withSerial ? step(WIDTHS.serial) : 0,
      old: step(WIDTHS.old),
      index: step(WIDTHS.index),
      consumption: step(WIDTHS.consumption),
    };
    placed.push({ group, left, widths, width: edge - left });
  }
  return { placed, width: WIDTHS.apartment + edge };
}
