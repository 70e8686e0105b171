import { describe, expect, it } from 'vitest';
import {
  personCandidates,
  parsePhone,
  parseSince,
  personName,
  personResults,
  residentBody,
  roleQuality,
  splitNames,
  type ExistingResident,
  type PersonCandidate,
} from './residentRows';

describe('names in a cell', () => {
  it.each([
    ['Popescu Ion și Popescu Ana', ['Popescu Ion', 'Popescu Ana']],
    ['Popescu Ion\nIonescu Maria; Dan Vlad / Radu Mihai & Stan Ilie', ['Popescu Ion', 'Ionescu Maria', 'Dan Vlad', 'Radu Mihai', 'Stan Ilie']],
    ['Popescu Ion, Popescu Ana', ['Popescu Ion', 'Popescu Ana']],
    ['Popescu, Ion', ['Popescu, Ion']],
    ['Simion Ion', ['Simion Ion']],
  ])('%j', (cell, names) => {
    expect(splitNames(cell)).toEqual(names);
  });

  it.each([
    ['Dl. Popescu Ion (proprietar)', 'last-first', '', { last: 'Popescu', first: 'Ion', problem: null }],
    ['Ana Maria Ionescu', 'first-last', '', { last: 'Ionescu', first: 'Ana Maria', problem: null }],
    ['Popescu', 'last-first', 'Ion', { last: 'Popescu', first: 'Ion', problem: null }],
    ['Popescu', 'last-first', '', { last: '', first: '', problem: 'Scrie numele și prenumele (cel puțin două cuvinte).' }],
  ] as const)('%s (%s)', (text, order, first, expected) => {
    expect(personName(text, order, first)).toEqual(expected);
  });
});

describe('role, date and phone', () => {
  it.each([
    ['Proprietar', 'owner'],
    ['titular', 'owner'],
    ['Chiriaș', 'tenant'],
    ['închiriat', 'tenant'],
    ['Soție', 'family_member'],
    ['rudă', 'family_member'],
    ['bunica', 'family_member'],
    ['altceva', null],
  ])('%s → %s', (text, quality) => {
    expect(roleQuality(text)).toBe(quality);
  });

  it.each([
    ['2024-03-05T00:00:00', '2024-03-05', null],
    ['5.3.24', '2024-03-05', null],
    ['05/03/2024', '2024-03-05', null],
    ['31.02.2024', null, 'Data mutării nu se înțelege (zz.ll.aaaa).'],
    ['martie', null, 'Data mutării nu se înțelege (zz.ll.aaaa).'],
    ['', null, null],
  ])('since %s', (text, date, problem) => {
    expect(parseSince(text)).toEqual({ date, problem });
  });

  it.each([
    ['0721 234.567', '0721234567'],
    ['+40 (721) 234-567', '+40721234567'],
    ['1850101123456', null],
    ['12345', null],
  ])('phone %s', (text, phone) => {
    expect(parsePhone(text)).toBe(phone);
  });
});

describe('persons to add', () => {
  const person = (apartmentId: number | null, text: string, role: PersonCandidate['role'] = null, excluded = false): PersonCandidate => ({
    key: text,
    source: 2,
    text,
    apartmentId,
    name: personName(text, 'last-first'),
    role,
    defaultQuality: 'tenant',
    since: parseSince(''),
    phone: null,
    excluded,
  });
  const resident = (id: number, name: string, moved = false): ExistingResident => ({ id, name, quality: 'tenant', isOwner: false, moved });
  const residents = new Map([
    [1, [resident(10, 'Ion Popescu'), resident(11, 'Ana Dinu', true), resident(12, 'Maria Popescu')]],
    [2, []],
  ]);

  it('tells new, existing, changed, returning, repeated and unusable persons apart', () => {
    const results = personResults(
      [
        person(1, 'Popescu Ion Vasile'),
        person(1, 'Popescu Maria', 'owner'),
        person(1, 'Dinu Ana'),
        person(2, 'Stan Ilie'),
        person(2, 'Stan Ilie'),
        person(2, 'Radu Maria'),
        person(null, 'Vlad Dan'),
        person(2, 'Vlad'),
        person(2, 'Mihai Ene', null, true),
      ],
      residents,
    );
    expect(results.map((r) => [r.status, r.isPrimaryContact])).toEqual([
      ['unchanged', false],
      ['update', false],
      ['add', false],
      ['add', true],
      ['duplicate', false],
      ['add', false],
      ['noapartment', false],
      ['invalid', false],
      ['excluded', false],
    ]);
    expect(results[1]?.message).toBe('Există deja; calitatea devine proprietar.');
    expect(results[2]?.message).toBe('Figura ca plecat(ă); se adaugă din nou ca locatar nou.');
    const added = results[3];
    expect(added && residentBody(added)).toEqual({ first_name: 'Ilie', last_name: 'Stan', quality: 'tenant', is_owner: false, is_primary_contact: true });
  });
});

describe('persons read from the rows', () => {
  const cells = (source: number, name: string, extra: Partial<{ firstName: string; role: string; since: string; phone: string }> = {}) => ({
    source,
    name,
    firstName: '',
    role: '',
    since: '',
    phone: '',
    ...extra,
  });

  it('splits every name cell, takes each row\'s own role, date and phone, and applies the user\'s choices', () => {
    const people = personCandidates(
      [
        { apartmentId: 1, people: [cells(2, 'Popescu Ion și Popescu Ana', { role: 'proprietar', phone: '0721 234 567' }), cells(3, 'Ionescu', { firstName: 'Maria', since: '1.2.2024' })] },
        { apartmentId: null, people: [cells(4, 'Dan Vlad')] },
      ],
      { order: 'last-first', defaultQuality: 'tenant' },
      new Map([['2:1', { role: 'family_member' as const, excluded: true }]]),
    );
    expect(people.map((p) => [p.key, p.apartmentId, p.name.last, p.name.first, p.role, p.excluded, p.since.date, p.phone])).toEqual([
      ['2:0', 1, 'Popescu', 'Ion', 'owner', false, null, '0721234567'],
      ['2:1', 1, 'Popescu', 'Ana', 'family_member', true, null, '0721234567'],
      ['3:0', 1, 'Ionescu', 'Maria', null, false, '2024-02-01', null],
      ['4:0', null, 'Dan', 'Vlad', null, false, null, null],
    ]);
  });
});
