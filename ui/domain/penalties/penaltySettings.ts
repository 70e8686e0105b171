import { toNumber } from '../../core/format';
import { parseDecimal } from '../../core/parseDecimal';

export interface PenaltySettings {
  enabled: boolean;
  dailyRate: number;
  graceDays: number;
  cap: number;
}

/** What the settings form holds: the three numbers as typed. */
export interface PenaltySettingsForm {
  enabled: boolean;
  dailyRate: string;
  graceDays: string;
  cap: string;
}

export type SettingsField = 'dailyRate' | 'graceDays' | 'cap';
export type SettingsErrors = Partial<Record<SettingsField, string>>;

const DEFAULTS: PenaltySettings = { enabled: true, dailyRate: 0.2, graceDays: 30, cap: 100 };

function first(source: Record<string, unknown>, a: string, b: string): unknown {
  const value = source[a];
  return value === undefined || value === null || value === '' ? source[b] : value;
}

function numberOr(value: unknown, fallback: number): number {
  return value === undefined || value === null || value === '' ? fallback : toNumber(value);
}

/** The tenant's `settings.penalties`, read under either of the names each value has had. */
export function toPenaltySettings(tenant: unknown): PenaltySettings {
  const settings = (tenant as { settings?: { penalties?: unknown } } | null)?.settings?.penalties;
  const source = settings !== null && typeof settings === 'object' ? (settings as Record<string, unknown>) : {};
  return {
    enabled: source.enabled !== false,
    dailyRate: numberOr(first(source, 'rate_per_day', 'daily_rate'), DEFAULTS.dailyRate),
    graceDays: Math.round(numberOr(first(source, 'start_day_after_due', 'start_after_days'), DEFAULTS.graceDays)),
    cap: numberOr(first(source, 'max_percent', 'max_percentage'), DEFAULTS.cap),
  };
}

function commaText(value: number): string {
  return String(value).replace('.', ',');
}

export function settingsForm(settings: PenaltySettings): PenaltySettingsForm {
  return {
    enabled: settings.enabled,
    dailyRate: commaText(settings.dailyRate),
    graceDays: String(settings.graceDays),
    cap: commaText(settings.cap),
  };
}

/** A typed number; what cannot be read counts as 0. */
export function readNumber(text: string): number {
  return parseDecimal(text) ?? 0;
}

export function validateSettings(form: PenaltySettingsForm): SettingsErrors {
  const errors: SettingsErrors = {};
  const rate = readNumber(form.dailyRate);
  if (rate < 0 || rate > 0.2) errors.dailyRate = 'Cota zilnică trebuie să fie între 0 și 0,2%.';
  const grace = readNumber(form.graceDays);
  if (grace < 0 || !Number.isInteger(grace)) errors.graceDays = 'Zilele de grație trebuie să fie un număr întreg pozitiv.';
  const cap = readNumber(form.cap);
  if (cap < 0 || cap > 100) errors.cap = 'Plafonul trebuie să fie între 0 și 100%.';
  return errors;
}

/** The body of `PUT /tenants/{id}`: every value under both of its names. */
export function settingsBody(form: PenaltySettingsForm): { settings: { penalties: Record<string, number | boolean> } } {
  const rate = readNumber(form.dailyRate);
  const grace = Math.round(readNumber(form.graceDays));
  const cap = readNumber(form.cap);
  return {
    settings: {
      penalties: {
        enabled: form.enabled,
        rate_per_day: rate,
        daily_rate: rate,
        start_day_after_due: grace,
        start_after_days: grace,
        max_percent: cap,
        max_percentage: cap,
      },
    },
  };
}
