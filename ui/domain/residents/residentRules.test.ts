import { describe, expect, it } from 'vitest';
import { parseShare, residentPayload, validateResident, newResidentValues, editResidentValues } from './residentForm';
import { defaultMoveOut, primariesToClear, residentState, residentsHeader, toResident, type Resident } from './residentRecords';

const TODAY = '2026-03-10';
const person = (fields: Record<string, unknown>): Resident => {
  const resident = toResident({ id: 1, first_name: 'Ana', last_name: 'Pop', ...fields });
  if (!resident) throw new Error('no id');
  return resident;
};

describe('resident records', () => {
  it.each([
    [{ move_out_date: TODAY }, 'moved'],
    [{ move_out_date: '2026-03-11', status: 'pending' }, 'pending'],
    [{ status: 'rejected' }, 'rejected'],
    [{}, 'active'],
  ])('%j is %s', (fields, state) => {
    expect(residentState(person(fields), TODAY)).toBe(state);
  });

  it('counts moved residents apart and drops items without an id', () => {
    const list = [person({ id: 1 }), person({ id: 2, move_out_date: '2025-01-01' }), person({ id: 3 })];
    expect(residentsHeader(list, TODAY)).toBe('2 locatari activi · 1 plecați');
    expect(toResident({ first_name: 'Fără id' })).toBeNull();
  });

  it('clears only the other primary contacts still living there', () => {
    const list = [
      person({ id: 1, is_primary_contact: true }),
      person({ id: 2, is_primary_contact: true, move_out_date: '2025-01-01' }),
      person({ id: 3 }),
    ];
    expect(primariesToClear(list, 3, TODAY).map((r) => r.id)).toEqual([1]);
  });

  it('moves out today, or the day after a move-in not yet past', () => {
    expect(defaultMoveOut(person({ move_in_date: '2020-01-01' }), TODAY)).toBe(TODAY);
    expect(defaultMoveOut(person({ move_in_date: TODAY }), TODAY)).toBe('2026-03-11');
  });
});

describe('resident form', () => {
  const base = { ...newResidentValues([], TODAY), firstName: 'Ion', lastName: 'Pop' };
  it.each([
    [{ cnp: '0960101123456' }, 'cnp'],
    [{ cnp: '196010112345' }, 'cnp'],
    [{ contactEmail: 'ion@local' }, 'contactEmail'],
    [{ createAccount: true, accountEmail: '' }, 'accountEmail'],
    [{ firstName: ' ' }, 'firstName'],
  ])('%j is refused', (change, field) => {
    expect(Object.keys(validateResident({ ...base, ...change }, true))).toEqual([field]);
  });

  it('refuses a move-out not after the move-in when editing', () => {
    const values = { ...editResidentValues(person({ move_in_date: '2026-01-05' })), moveOut: '2026-01-05' };
    expect(validateResident(values, false).moveOut).toBe('Data plecării trebuie să fie după data mutării.');
  });

  it('starts the first resident of an empty unit as owner and primary contact', () => {
    expect(newResidentValues([], TODAY)).toMatchObject({ quality: 'owner', isOwner: true, isPrimary: true });
    expect(newResidentValues([person({})], TODAY)).toMatchObject({ quality: 'tenant', isOwner: false, isPrimary: false });
  });

  it('sends blanks as null, the account only when asked on add, the move-out only on edit', () => {
    const added = residentPayload({ ...base, cnp: ' ', createAccount: true, accountEmail: ' ion@exemplu.ro ' }, true);
    expect(added).toMatchObject({ cnp: null, create_account: true, email: 'ion@exemplu.ro' });
    expect(added).not.toHaveProperty('move_out_date');
    const edited = residentPayload({ ...base, createAccount: true }, false);
    expect(edited).toMatchObject({ move_out_date: null });
    expect(edited).not.toHaveProperty('create_account');
  });

  it.each([
    ['33,5', 33.5, null],
    ['150', 150, 'Cota-parte trebuie să fie între 0 și 100%.'],
    ['jumătate', null, null],
  ])('share %s', (text, value, error) => {
    expect(parseShare(text)).toEqual({ value, error });
  });
});
