import { describe, expect, it } from 'vitest';
import { ApiError } from '../../core/ApiError';
import {
  calibrationBadge,
  groupMeters,
  lastReadingText,
  outOfUseText,
  replacementPeriod,
  toUnitMeter,
  type UnitMeter,
} from './meterCards';
import {
  correctionPayload,
  deactivatePayload,
  editMeterValues,
  isJumpMessage,
  isJumpRefusal,
  meterPayload,
  newMeterValues,
  readingPayload,
  REPLACE_SERVICE_FIELDS,
  replaceDefaults,
  replacePayload,
  serviceFailure,
  validateDeactivate,
  validateMeter,
  validateReading,
  validateReplace,
} from './meterForms';

const meter = (fields: Record<string, unknown> = {}): UnitMeter => {
  const made = toUnitMeter({ id: 1, utility_type_id: 1, serial_number: 'AR-1', is_active: true, initial_index: 0, ...fields });
  if (!made) throw new Error('no id');
  return made;
};

describe('the calibration badge', () => {
  it.each([
    ['2026-03-09', 'danger', 'Verificare expirată (09.03.2026)'],
    ['2026-03-10', 'warn', 'Verificare expiră în 0 zile'],
    ['2026-05-09', 'warn', 'Verificare expiră în 60 zile'],
    ['2026-05-10', 'ok', 'Verificat până la 10.05.2026'],
    // Across the spring clock change the day count stays whole.
    ['2026-04-01', 'warn', 'Verificare expiră în 22 zile'],
  ])('next calibration %s', (next, tone, label) => {
    expect(calibrationBadge(next, '2026-03-10')).toEqual({ tone, label });
  });

  it('has no badge without a date', () => {
    expect(calibrationBadge('', '2026-03-10')).toBeNull();
  });
});

describe('the meter list', () => {
  const types = [
    { id: 1, name: 'Contor 2', unit: '' },
    { id: 2, name: 'Apă rece', unit: 'mc' },
    { id: 3, name: 'apă caldă', unit: 'mc' },
  ];

  it('groups active meters by type, generic names last and the rest by Romanian collation', () => {
    const list = [
      meter({ id: 1, utility_type_id: 1 }),
      meter({ id: 2, utility_type_id: 2 }),
      meter({ id: 3, utility_type_id: 3 }),
      meter({ id: 4, utility_type_id: 2, is_active: false }),
      meter({ id: 5, utility_type_id: 9 }),
    ];
    const groups = groupMeters(list, types);
    expect(groups.map((g) => [g.type.name, g.unknown, g.meters.map((m) => m.id)])).toEqual([
      ['', true, [5]],
      ['apă caldă', false, [3]],
      ['Apă rece', false, [2]],
      ['Contor 2', false, [1]],
    ]);
  });

  it.each([
    [{ latest_reading: { index_value: 1234.5, period: { year: 2026, month: 2 } } }, 'Ultimul index 1.234,5 mc · Februarie 2026'],
    [{ initial_index: 12.25 }, 'Nicio citire încă · pornește de la 12,25'],
    [{ initial_index: null }, 'Nicio citire încă'],
  ])('reads the last reading of %j', (fields, text) => {
    expect(lastReadingText(meter(fields), 'mc')).toBe(text);
  });

  it('describes a meter out of use with its successor', () => {
    const old = meter({ is_active: false, deactivation_reason: 'Contor înlocuit', deactivated_at: '2026-03-01', final_index: 200.5, replaced_by_meter_id: 2 });
    const next = meter({ id: 2, serial_number: 'AR-2' });
    expect(outOfUseText(old, [old, next])).toBe('Contor înlocuit · 01.03.2026 · index final 200,5 · înlocuit cu AR-2');
    expect(outOfUseText(meter({ is_active: false }), [])).toBe('Scos din uz');
  });
});

describe('the meter form', () => {
  const valid = { ...newMeterValues(1, new Date(2026, 2, 10)), serial: ' AR-9 ' };

  it.each([
    [{ serial: '  ' }, 'serial', 'Seria contorului este obligatorie.'],
    [{ initialIndex: '-1' }, 'initialIndex', 'Indexul inițial trebuie să fie un număr, 0 sau mai mare.'],
    [{ initialIndex: 'abc' }, 'initialIndex', 'Indexul inițial trebuie să fie un număr, 0 sau mai mare.'],
    [{ calibrationDate: '2026-03-01', nextCalibrationDate: '2026-02-28' }, 'nextCalibrationDate', 'Următoarea verificare nu poate fi înaintea celei curente.'],
    // Only the first failing check is shown.
    [{ serial: '', initialIndex: '-1' }, 'serial', 'Seria contorului este obligatorie.'],
  ])('refuses %j', (change, field, message) => {
    expect(validateMeter({ ...valid, ...change })).toEqual({ field, message });
  });

  it('sends trimmed texts, nulls for blanks and the index typed with a comma', () => {
    expect(validateMeter(valid)).toBeNull();
    expect(meterPayload({ ...valid, initialIndex: '1.234,5', notes: '  ' })).toEqual({
      utility_type_id: 1,
      serial_number: 'AR-9',
      location: null,
      status: 'functional',
      install_date: '2026-03-10',
      calibration_date: null,
      next_calibration_date: null,
      notes: null,
      initial_index: 1234.5,
    });
    expect(meterPayload(valid).initial_index).toBeNull();
    expect(correctionPayload(valid)).not.toHaveProperty('initial_index');
  });

  it('shows an existing initial index with a decimal comma', () => {
    expect(editMeterValues(meter({ initial_index: 12.5 })).initialIndex).toBe('12,5');
  });
});

describe('replacing a meter', () => {
  const current = { year: 2026, month: 3 };
  const read = (year: number, month: number) => meter({ latest_reading: { index_value: 150.25, period: { year, month } }, location: 'baie' });

  it('defaults to the last reading and to a later month of it', () => {
    expect(replaceDefaults(read(2026, 4), current, new Date(2026, 2, 10))).toEqual({
      serial: '',
      finalIndex: '150,25',
      initialIndex: '0',
      year: '2026',
      month: '4',
      reason: 'Contor înlocuit',
      installDate: '2026-03-10',
    });
    expect(replacementPeriod(read(2026, 2), current)).toEqual(current);
    expect(replacementPeriod(read(2025, 12), current)).toEqual(current);
  });

  it.each([
    [{ serial: ' ' }, 'serial', 'Seria contorului nou este obligatorie.'],
    [{ finalIndex: '' }, 'finalIndex', 'Indexul final al contorului vechi trebuie să fie un număr, 0 sau mai mare.'],
    [{ initialIndex: '-0,5' }, 'initialIndex', 'Indexul inițial al contorului nou trebuie să fie un număr, 0 sau mai mare.'],
    [{ reason: ' ab ' }, 'reason', 'Motivul e obligatoriu (cel puțin 3 caractere).'],
  ])('refuses %j', (change, field, message) => {
    const values = { ...replaceDefaults(read(2026, 2), current), serial: 'AR-2', ...change };
    expect(validateReplace(values)).toEqual({ field, message });
  });

  it('keeps the old location and sends the confirmation', () => {
    const values = { ...replaceDefaults(read(2026, 2), current, new Date(2026, 2, 10)), serial: ' AR-2 ' };
    expect(replacePayload(values, read(2026, 2), true)).toEqual({
      serial_number: 'AR-2',
      final_index: 150.25,
      initial_index: 0,
      year: 2026,
      month: 3,
      reason: 'Contor înlocuit',
      install_date: '2026-03-10',
      location: 'baie',
      confirm_jump: true,
    });
  });
});

describe('taking a meter out of use and a quick reading', () => {
  const current = { year: 2026, month: 3 };

  it.each([
    [{ reason: 'ab', finalIndex: '' }, { field: 'reason', message: 'Motivul e obligatoriu (cel puțin 3 caractere).' }],
    [{ reason: 'demontat', finalIndex: 'x' }, { field: 'finalIndex', message: 'Indexul final trebuie să fie un număr, 0 sau mai mare.' }],
    [{ reason: 'demontat', finalIndex: '' }, null],
  ])('checks %j', (values, error) => {
    expect(validateDeactivate(values)).toEqual(error);
  });

  it('sends the final index only when given, for the current month', () => {
    expect(deactivatePayload({ reason: ' demontat ', finalIndex: '' }, current, false)).toEqual({ reason: 'demontat' });
    expect(deactivatePayload({ reason: 'demontat', finalIndex: '12,5' }, current, false)).toEqual({
      reason: 'demontat',
      final_index: 12.5,
      year: 2026,
      month: 3,
    });
  });

  it.each([
    ['index', '-1', 'Introdu indexul (0 sau mai mare).'],
    ['consum', '', 'Introdu consumul (0 sau mai mare).'],
  ] as const)('refuses a %s of "%s"', (kind, value, message) => {
    expect(validateReading({ year: '2026', month: '3', kind, value })).toEqual({ field: 'value', message });
  });

  it('sends an index or a consumption, and the confirmation only when given', () => {
    expect(readingPayload({ year: '2026', month: '3', kind: 'index', value: '1.234,5' }, false)).toEqual({ year: 2026, month: 3, index_value: 1234.5 });
    expect(readingPayload({ year: '2026', month: '3', kind: 'consum', value: '4' }, true)).toEqual({ year: 2026, month: 3, consumption: 4, confirm_jump: true });
  });
});

describe('service refusals', () => {
  const jump = new ApiError('Consumul de 35 mc depășește semnificativ obișnuitul contorului (10 mc). Verifică indexul și confirmă dacă e corect.', 422, {
    message: 'Consumul de 35 mc depășește semnificativ obișnuitul contorului (10 mc). Verifică indexul și confirmă dacă e corect.',
    errors: { index_value: ['Consumul de 35 mc depășește semnificativ obișnuitul contorului (10 mc).'] },
    code: 'jump_large',
  });

  it('places the first message beside its field, else the message, else the fallback', () => {
    expect(serviceFailure(jump, REPLACE_SERVICE_FIELDS, 'Înlocuirea a eșuat.')).toEqual({
      field: 'finalIndex',
      message: 'Consumul de 35 mc depășește semnificativ obișnuitul contorului (10 mc).',
    });
    expect(serviceFailure(new ApiError('Contorul este scos din uz.', 409, { message: 'Contorul este scos din uz.' }), {}, 'x')).toEqual({
      field: 'form',
      message: 'Contorul este scos din uz.',
    });
    expect(serviceFailure(new ApiError('Eroare 500', 500, 'oops'), {}, 'Salvarea a eșuat.')).toEqual({ field: 'form', message: 'Salvarea a eșuat.' });
  });

  it('recognises a jump by its code, and a closing index also by its words', () => {
    const worded = new ApiError('x', 422, { message: 'Verifică INDEXUL final.' });
    expect([isJumpRefusal(jump), isJumpMessage(jump)]).toEqual([true, true]);
    expect([isJumpRefusal(worded), isJumpMessage(worded)]).toEqual([false, true]);
    expect(isJumpMessage(new ApiError('Indexul nou este mai mic', 422, { message: 'Indexul nou este mai mic', code: 'index_decrease' }))).toBe(false);
  });
});
