import { describe, expect, it } from 'vitest';
import { ApiError } from '../../core/ApiError';
import { formErrorsFromService } from '../../core/formErrorsFromService';
import { toUnitRow } from './unitRows';
import { basePayload, EMPTY_UNIT_FORM, placeWordedError, UNIT_SERVICE_FIELDS, validateUnit, type UnitFormValues } from './unitForm';

const rows = [
  toUnitRow({ id: 1, number: '12', staircase: { id: 10, name: 'Scara 1', building: { id: 1, name: 'Bloc A' } } }, '2026-12-15'),
];
const form = (fields: Partial<UnitFormValues>): UnitFormValues => ({ ...EMPTY_UNIT_FORM, number: '5', buildingId: '1', staircaseId: '10', ...fields });
const validate = (fields: Partial<UnitFormValues>, mode: 'add' | 'edit' = 'add') =>
  validateUnit(form(fields), mode, { rows, editingId: null, buildingName: 'Bloc A', buildingsKnown: true });

describe('unit form', () => {
  it.each<[Partial<UnitFormValues>, string, string]>([
    [{ number: ' ' }, 'number', 'Scrie numărul apartamentului.'],
    [{ number: 'x'.repeat(21) }, 'number', 'Numărul nu poate depăși 20 de caractere.'],
    [{ number: ' 12 ' }, 'number', 'Există deja apartamentul 12 pe această scară.'],
    [{ buildingId: '' }, 'building', 'Alege blocul.'],
    [{ floor: '2,5' }, 'floor', 'Etajul e un număr întreg (0 = parter, −1 = demisol).'],
    [{ floor: '-6' }, 'floor', 'Etajul trebuie să fie între −5 și 100.'],
    [{ rooms: '0' }, 'rooms', 'Camerele: între 1 și 20.'],
    [{ surface: 0 }, 'surface', 'Suprafața trebuie să fie mai mare decât 0 și cel mult 9.999,99 m² (lasă gol dacă nu o știi).'],
    [{ surface: Number.NaN }, 'surface', 'Suprafața trebuie să fie mai mare decât 0 și cel mult 9.999,99 m² (lasă gol dacă nu o știi).'],
    [{ shares: 'abc' }, 'shares', 'Cota-parte nu pare un număr.'],
    [{ shares: '100,01' }, 'shares', 'Cota-parte trebuie să fie între 0 și 100%.'],
    [{ persons: '51' }, 'persons', 'Persoanele declarate: între 0 și 50.'],
    [{ ownerLast: 'Pop' }, 'ownerFirst', 'Scrie prenumele proprietarului.'],
    [{ createAccount: true }, 'ownerLast', 'Contul de acces are nevoie de numele proprietarului.'],
    [{ createAccount: true, ownerFirst: 'Ion', ownerEmail: 'ion@local' }, 'ownerEmail', 'Adresa de e-mail nu pare corectă.'],
  ])('refuses %o on %s', (fields, field, message) => {
    expect(validate(fields)).toMatchObject({ [field]: message });
  });

  it('accepts the same number on another staircase and a clean form', () => {
    expect(validate({ number: '12', staircaseId: '11' })).toEqual({});
    expect(validate({ floor: '-1', rooms: '3', surface: 54.2, shares: '1,5', persons: '0' })).toEqual({});
  });

  it('words a duplicate number in a building without staircases for the building, also when the service finds it', () => {
    const houseRows = [toUnitRow({ id: 2, number: '3', building: { id: 7, name: 'Casa 7' }, staircase: { id: 70, name: '' } }, '2026-12-15')];
    const house = form({ number: '3', buildingId: '7', staircaseId: '' });
    const scope = { rows: houseRows, editingId: null, buildingName: 'Casa 7', buildingsKnown: true, staircaseNeeded: false };
    expect(validateUnit(house, 'add', scope)).toEqual({ number: 'Există deja apartamentul 3 în acest bloc.' });
    expect(validateUnit({ ...house, number: '4' }, 'add', scope)).toEqual({});
    const refused = new ApiError('Există deja apartamentul 3 pe această scară.', 422, { errors: { number: ['Există deja apartamentul 3 pe această scară.'] } });
    expect(formErrorsFromService(placeWordedError(refused, house), UNIT_SERVICE_FIELDS)).toEqual({ number: 'Există deja apartamentul 3 în acest bloc.' });
    expect(placeWordedError(refused, form({}))).toBe(refused);
  });

  it('asks for a staircase only where the building has staircases', () => {
    const scope = { rows, editingId: null, buildingName: 'Casa 7', buildingsKnown: true };
    const house = form({ buildingId: '7', staircaseId: '' });
    expect(validateUnit(house, 'add', { ...scope, staircaseNeeded: false })).toEqual({});
    expect(basePayload(house)).toMatchObject({ building_id: 7, staircase_id: null });
    expect(validateUnit(house, 'add', { ...scope, staircaseNeeded: true })).toMatchObject({ staircase: 'Alege scara.' });
  });

  it('sends shares rounded to four decimals and leaves an unchosen building out', () => {
    expect(basePayload(form({ shares: '12,34567' })).shares).toBe(12.3457);
    expect(basePayload(form({ shares: ' ' })).shares).toBeNull();
    expect(basePayload(form({ buildingId: '' }))).not.toHaveProperty('building_id');
  });

  it('puts every service message beside its field and keeps the ones already there', () => {
    const error = new ApiError('Datele nu sunt valide.', 422, {
      errors: {
        number: ['Există deja apartamentul 5 pe această scară.', 'Numărul e prea lung.'],
        floor: ['Etajul e prea mare.'],
        surface_mp: 'prea mare',
        owner: ['Altceva.'],
        account: ['Și asta.'],
      },
    });
    expect(formErrorsFromService(error, UNIT_SERVICE_FIELDS, { surface: 'local' })).toEqual({
      number: 'Există deja apartamentul 5 pe această scară. Numărul e prea lung.',
      floor: 'Etajul e prea mare.',
      surface: 'local',
      form: 'Altceva. Și asta.',
    });
    expect(formErrorsFromService(new ApiError('Server căzut', 500), UNIT_SERVICE_FIELDS)).toEqual({ form: 'Server căzut' });
  });
});
