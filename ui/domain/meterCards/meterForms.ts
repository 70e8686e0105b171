import { ApiError } from '../../core/ApiError';
import { isPlainObject } from '../../core/apiRequest';
import { fieldMessages, serviceErrors } from '../../core/formErrorsFromService';
import { parseDecimal } from '../../core/parseDecimal';
import type { Period } from '../../core/WorkPeriod';
import { indexText, localIsoDate, replacementPeriod, type UnitMeter } from './meterCards';

/** A form's single error: the first failing check, beside its field ("form" when it belongs to none). */
export type FormError<F extends string> = { field: F | 'form'; message: string } | null;

const blankToNull = (value: string): string | null => (value.trim() === '' ? null : value.trim());
const nonNegative = (value: string): number | null => {
  const n = parseDecimal(value);
  return n !== null && n >= 0 ? n : null;
};

// ---- add or correct ----

export interface MeterFormValues {
  utilityTypeId: string;
  serial: string;
  initialIndex: string;
  installDate: string;
  location: string;
  calibrationDate: string;
  nextCalibrationDate: string;
  status: string;
  notes: string;
}
export type MeterField = keyof MeterFormValues;
export const NOTES_MAX = 2000;

export const newMeterValues = (utilityTypeId: number | null, today: Date = new Date()): MeterFormValues => ({
  utilityTypeId: utilityTypeId === null ? '' : String(utilityTypeId),
  serial: '',
  initialIndex: '',
  installDate: localIsoDate(today),
  location: '',
  calibrationDate: '',
  nextCalibrationDate: '',
  status: 'functional',
  notes: '',
});

export const editMeterValues = (meter: UnitMeter): MeterFormValues => ({
  utilityTypeId: String(meter.utilityTypeId),
  serial: meter.serial,
  initialIndex: indexText(meter.initialIndex),
  installDate: meter.installDate.slice(0, 10),
  location: meter.location,
  calibrationDate: meter.calibrationDate.slice(0, 10),
  nextCalibrationDate: meter.nextCalibrationDate.slice(0, 10),
  status: meter.status,
  notes: meter.notes,
});

export function validateMeter(values: MeterFormValues): FormError<MeterField> {
  if (values.utilityTypeId === '') return { field: 'utilityTypeId', message: 'Alege utilitatea.' };
  if (values.serial.trim() === '') return { field: 'serial', message: 'Seria contorului este obligatorie.' };
  if (values.initialIndex.trim() !== '' && nonNegative(values.initialIndex) === null)
    return { field: 'initialIndex', message: 'Indexul inițial trebuie să fie un număr, 0 sau mai mare.' };
  if (values.calibrationDate && values.nextCalibrationDate && values.nextCalibrationDate < values.calibrationDate)
    return { field: 'nextCalibrationDate', message: 'Următoarea verificare nu poate fi înaintea celei curente.' };
  return null;
}

export function meterPayload(values: MeterFormValues): Record<string, unknown> {
  return {
    utility_type_id: Number(values.utilityTypeId),
    serial_number: values.serial.trim(),
    location: values.location || null,
    status: values.status || null,
    install_date: values.installDate || null,
    calibration_date: values.calibrationDate || null,
    next_calibration_date: values.nextCalibrationDate || null,
    notes: blankToNull(values.notes),
    initial_index: values.initialIndex.trim() === '' ? null : parseDecimal(values.initialIndex),
  };
}

/** A correction leaves out a cleared initial index: the service keeps the stored one rather than refuse a null. */
export function correctionPayload(values: MeterFormValues): Record<string, unknown> {
  const payload = meterPayload(values);
  if (payload.initial_index === null) delete payload.initial_index;
  return payload;
}

export const METER_SERVICE_FIELDS: Record<string, MeterField> = {
  utility_type_id: 'utilityTypeId',
  serial_number: 'serial',
  initial_index: 'initialIndex',
  install_date: 'installDate',
  location: 'location',
  calibration_date: 'calibrationDate',
  next_calibration_date: 'nextCalibrationDate',
  status: 'status',
  notes: 'notes',
};

// ---- replace ----

export interface ReplaceValues {
  serial: string;
  finalIndex: string;
  initialIndex: string;
  year: string;
  month: string;
  reason: string;
  installDate: string;
}
export type ReplaceField = keyof ReplaceValues;

export function replaceDefaults(meter: UnitMeter, current: Period, today: Date = new Date()): ReplaceValues {
  const period = replacementPeriod(meter, current);
  return {
    serial: '',
    finalIndex: meter.latest ? indexText(meter.latest.index) : '',
    initialIndex: '0',
    year: String(period.year),
    month: String(period.month),
    reason: 'Contor înlocuit',
    installDate: localIsoDate(today),
  };
}

export function validateReplace(values: ReplaceValues): FormError<ReplaceField> {
  if (values.serial.trim() === '') return { field: 'serial', message: 'Seria contorului nou este obligatorie.' };
  if (nonNegative(values.finalIndex) === null)
    return { field: 'finalIndex', message: 'Indexul final al contorului vechi trebuie să fie un număr, 0 sau mai mare.' };
  if (nonNegative(values.initialIndex) === null)
    return { field: 'initialIndex', message: 'Indexul inițial al contorului nou trebuie să fie un număr, 0 sau mai mare.' };
  if (values.reason.trim().length < 3) return { field: 'reason', message: 'Motivul e obligatoriu (cel puțin 3 caractere).' };
  return null;
}

export function replacePayload(values: ReplaceValues, meter: UnitMeter, confirmJump: boolean): Record<string, unknown> {
  return {
    serial_number: values.serial.trim(),
    final_index: parseDecimal(values.finalIndex),
    initial_index: parseDecimal(values.initialIndex),
    year: Number(values.year),
    month: Number(values.month),
    reason: values.reason.trim(),
    install_date: values.installDate || null,
    location: meter.location || null,
    confirm_jump: confirmJump,
  };
}

// The old meter's closing reading is refused on these fields.
export const REPLACE_SERVICE_FIELDS: Record<string, ReplaceField> = {
  serial_number: 'serial',
  final_index: 'finalIndex',
  index_value: 'finalIndex',
  initial_index: 'initialIndex',
  year: 'year',
  month: 'month',
  reason: 'reason',
  install_date: 'installDate',
};

// ---- take out of use ----

export interface DeactivateValues {
  reason: string;
  finalIndex: string;
}
export type DeactivateField = keyof DeactivateValues;

export function validateDeactivate(values: DeactivateValues): FormError<DeactivateField> {
  if (values.reason.trim().length < 3) return { field: 'reason', message: 'Motivul e obligatoriu (cel puțin 3 caractere).' };
  if (values.finalIndex.trim() !== '' && nonNegative(values.finalIndex) === null)
    return { field: 'finalIndex', message: 'Indexul final trebuie să fie un număr, 0 sau mai mare.' };
  return null;
}

export function deactivatePayload(values: DeactivateValues, current: Period, confirmJump: boolean): Record<string, unknown> {
  const body: Record<string, unknown> = { reason: values.reason.trim() };
  if (values.finalIndex.trim() !== '') {
    body.final_index = parseDecimal(values.finalIndex);
    body.year = current.year;
    body.month = current.month;
    if (confirmJump) body.confirm_jump = true;
  }
  return body;
}

export const DEACTIVATE_SERVICE_FIELDS: Record<string, DeactivateField> = {
  reason: 'reason',
  final_index: 'finalIndex',
  index_value: 'finalIndex',
};

// ---- quick reading ----

export type ReadingKind = 'index' | 'consum';
export interface ReadingValues {
  year: string;
  month: string;
  kind: ReadingKind;
  value: string;
}
export type ReadingField = keyof ReadingValues;

export const readingDefaults = (current: Period): ReadingValues => ({
  year: String(current.year),
  month: String(current.month),
  kind: 'index',
  value: '',
});

export function validateReading(values: ReadingValues): FormError<ReadingField> {
  if (nonNegative(values.value) === null)
    return {
      field: 'value',
      message: values.kind === 'index' ? 'Introdu indexul (0 sau mai mare).' : 'Introdu consumul (0 sau mai mare).',
    };
  return null;
}

export function readingPayload(values: ReadingValues, confirmJump: boolean): Record<string, unknown> {
  const body: Record<string, unknown> = { year: Number(values.year), month: Number(values.month) };
  body[values.kind === 'index' ? 'index_value' : 'consumption'] = parseDecimal(values.value);
  if (confirmJump) body.confirm_jump = true;
  return body;
}

export const READING_SERVICE_FIELDS: Record<string, ReadingField> = {
  index_value: 'value',
  consumption: 'value',
  year: 'year',
  month: 'month',
};

// ---- service answers ----

/** The service's refusal placed on the form: the first message of `errors` beside its field, else the message. */
export function serviceFailure<F extends string>(error: unknown, fields: Readonly<Record<string, F>>, fallback: string): NonNullable<FormError<F>> {
  for (const [name, value] of Object.entries(serviceErrors(error) ?? {})) {
    const first = fieldMessages(value)[0];
    if (first !== undefined) return { field: fields[name] ?? 'form', message: first };
  }
  const message = error instanceof ApiError && isPlainObject(error.body) && typeof error.body.message === 'string' ? error.body.message.trim() : '';
  return { field: 'form', message: message || fallback };
}

const bodyOf = (error: unknown): Record<string, unknown> | null =>
  error instanceof ApiError && isPlainObject(error.body) ? error.body : null;

/** The service refused a large consumption that a confirmation lets through. */
export function isJumpRefusal(error: unknown): boolean {
  return bodyOf(error)?.code === 'jump_large';
}

/** A refused closing index the user may confirm, recognised by the service's words as well as by its code. */
export function isJumpMessage(error: unknown): boolean {
  if (isJumpRefusal(error)) return true;
  const body = bodyOf(error);
  const texts = [typeof body?.message === 'string' ? body.message : '', ...Object.values(serviceErrors(error) ?? {}).flatMap(fieldMessages)];
  return texts.some((t) => /depășește semnificativ|verifică indexul/i.test(t));
}
