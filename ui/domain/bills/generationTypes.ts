import { toNumber } from '../../core/format';
import { periodLabel } from '../../core/dates';
import type { Period } from '../../core/WorkPeriod';

/** One apartment (or group) a service check names. */
export interface CheckItem {
  label: string;
  group: string;
  apartment_id: number | null;
  utility_type_id: number | null;
}

/** A blocker or warning of the service's pre-generation checks. */
export interface ServiceCheck {
  code: string;
  message: string;
  count: number;
  items: CheckItem[];
}

export interface GenerationChecks {
  ok: boolean;
  blockers: ServiceCheck[];
  warnings: ServiceCheck[];
}

export interface ReadingsProgress {
  submitted: number;
  total_with_meters: number;
  /** Apartment numbers still without a reading. */
  missing: string[];
}

export interface GenerationStatus {
  count: number;
  status: string | null;
}

/** The accounting status of one month, as the periods list gives it. */
export interface PeriodStatus {
  year: number;
  month: number;
  status: string;
}

export interface GenerationResult {
  count: number;
  warnings: string[];
}

function record(value: unknown): Record<string, unknown> {
  return value !== null && typeof value === 'object' && !Array.isArray(value) ? (value as Record<string, unknown>) : {};
}

function list(value: unknown): unknown[] {
  return Array.isArray(value) ? value : [];
}

function text(value: unknown): string {
  return typeof value === 'string' ? value : typeof value === 'number' ? String(value) : '';
}

function idOrNull(value: unknown): number | null {
  const n = Number(value);
  return value != null && value !== '' && Number.isInteger(n) && n > 0 ? n : null;
}

function count(value: unknown): number {
  const n = Math.trunc(toNumber(value));
  return n > 0 ? n : 0;
}

function toServiceCheck(raw: unknown): ServiceCheck {
  const check = record(raw);
  const items = list(check.items).map((item) => {
    const entry = record(item);
    return {
      label: text(entry.label),
      group: text(entry.group),
      apartment_id: idOrNull(entry.apartment_id),
      utility_type_id: idOrNull(entry.utility_type_id),
    };
  });
  return { code: text(check.code), message: text(check.message), count: check.count == null ? items.length : count(check.count), items };
}

export function toGenerationChecks(raw: unknown): GenerationChecks {
  const answer = record(raw);
  const blockers = list(answer.blockers).map(toServiceCheck);
  return { ok: typeof answer.ok === 'boolean' ? answer.ok : blockers.length === 0, blockers, warnings: list(answer.warnings).map(toServiceCheck) };
}

export function toReadingsProgress(raw: unknown): ReadingsProgress {
  const answer = record(raw);
  return {
    submitted: count(answer.submitted),
    total_with_meters: count(answer.total_with_meters),
    missing: list(answer.missing)
      .map((item) => text(typeof item === 'object' ? record(item).number : item).trim())
      .filter((number) => number !== ''),
  };
}

export function toGenerationStatus(raw: unknown): GenerationStatus {
  const answer = record(raw);
  return { count: count(answer.count), status: typeof answer.status === 'string' ? answer.status : null };
}

export function toPeriodStatus(raw: unknown): PeriodStatus {
  const answer = record(raw);
  return { year: Number(answer.year), month: Number(answer.month), status: text(answer.status) };
}

export function toGenerationResult(raw: unknown): GenerationResult {
  const answer = record(raw);
  return {
    count: count(answer.count),
    warnings: list(answer.warnings)
      .map((warning) => text(typeof warning === 'object' ? record(warning).message : warning).trim())
      .filter((warning) => warning !== ''),
  };
}

/** What an invoice leaves undistributed, in whole bani: a fraction of a ban is no amount left. */
export function remainingBani(value: unknown): number {
  const lei = toNumber(value);
  return Math.sign(lei) * Math.floor(Math.abs(lei) * 100 + 1e-6);
}

export function previousPeriod(period: Period): Period {
  return period.month === 1 ? { year: period.year - 1, month: 12 } : { year: period.year, month: period.month - 1 };
}

/** "Martie 2024" for the label inside a sentence's start, "martie 2024" inside one. */
export function monthText(period: Period, lower = false): string {
  const label = periodLabel(period.year, period.month);
  return lower ? label.toLowerCase() : label;
}
