import { describe, expect, it } from 'vitest';
import { ApiError } from '../../core/ApiError';
import type { DeclarationUnit } from './declarationUnits';
import { rowResults, importRows, matchesFilter, mergeRows, statusFilters, type RowOverride } from './importRows';
import { columnChoices, columnLetter, findHeader, headerRole, headerRowChoices, mapColumns, remapColumn } from './personColumns';
import { candidatesFor, normalizeApartment, parsePersons } from './personMatching';
import { sendDeclarations, sendResidents, type ResidentCalls, type SendCalls } from './importSending';

const unit = (id: number, number: string, building: string, staircase: string, persons = 0): DeclarationUnit => ({
  id,
  number,
  owner: '—',
  building,
  staircase,
  persons,
  search: '',
});
const UNITS = [unit(1, '12', 'Bloc A', 'Scara 1', 2), unit(2, '5', 'Bloc A', 'Scara 1'), unit(3, '5', 'Bloc B', 'Scara 2'), unit(4, '7', 'Bloc A', 'Scara 1')];

describe('columns', () => {
  it.each([
    ['Prenume', 'firstName'],
    ['Nume și prenume', 'name'],
    ['Nume locatar nou', 'name'],
    ['Număr apartament', 'apartment'],
    ['Nr. persoane', 'persons'],
    ['Locatari', 'persons'],
    ['Bl.', 'building'],
    ['Sc', 'staircase'],
    ['Apartament', 'apartment'],
    ['Nr. ap.', 'apartment'],
    ['Telefon', 'phone'],
    ['Observații', null],
  ])('%s → %s', (header, role) => {
    expect(headerRole(header)).toBe(role);
  });

  it('lets a plain "Nr." yield the apartment to a later apartment column', () => {
    expect(mapColumns(['Nr.', 'Bloc', 'Apartament', 'Persoane'])).toEqual({ apartment: 2, building: 1, persons: 3 });
  });

  it('finds the header under a title row and names columns as spreadsheets do', () => {
    const rows = [['Declarații persoane noiembrie'], [''], ['Ap.', 'Bloc', 'Nr. persoane']];
    expect(findHeader(rows)).toEqual({ index: 2, map: { apartment: 0, building: 1, persons: 2 }, score: 7 });
    expect(findHeader([['Nimic'], ['de', 'recunoscut']])).toBeNull();
    expect([0, 25, 26].map(columnLetter)).toEqual(['A', 'Z', 'AA']);
  });
});

describe('re-mapping the header', () => {
  const rows = [['Declarații'], [], ['Ap.', 'Bloc', 'Pers.'], ['1', 'A', '2', 'obs']];

  it('offers the non-empty rows as headers and every column by letter and header text', () => {
    expect(headerRowChoices(rows)).toEqual([
      { value: 0, label: 'Rândul 1 · Declarații' },
      { value: 2, label: 'Rândul 3 · Ap.' },
      { value: 3, label: 'Rândul 4 · 1' },
    ]);
    expect(columnChoices(rows, 2).map((choice) => choice.label)).toEqual(['A · Ap.', 'B · Bloc', 'C · Pers.', 'D']);
  });

  it.each([
    ['moves a role to a free column', 'persons', 3, { apartment: 0, building: 1, persons: 3 }],
    ['takes a column away from the role that had it', 'persons', 1, { apartment: 0, persons: 1 }],
    ['leaves a role without a column', 'building', null, { apartment: 0, persons: 2 }],
  ] as const)('%s', (_, role, column, expected) => {
    expect(remapColumn({ apartment: 0, building: 1, persons: 2 }, role, column)).toEqual(expected);
  });
});

describe('matching', () => {
  it.each([
    ['Ap. 012', '12'],
    ['12.0', '12'],
    ['apartamentul nr. 7', '7'],
    ['3 A', '3a'],
  ])('%s → %s', (text, number) => {
    expect(normalizeApartment(text)).toBe(number);
  });

  it.each([
    ['12', '', '', [1], null],
    ['5', '', '', [2, 3], null],
    ['5', 'Bl. B', '', [3], null],
    ['5', 'Bloc C', '', [], 'Numărul există, dar nu în blocul sau scara indicate.'],
    ['99', '', '', [], 'Niciun apartament cu acest număr în asociație.'],
    ['', '', '', [], 'Lipsește numărul apartamentului.'],
  ])('ap %s, bloc %s, scara %s', (apartment, building, staircase, ids, problem) => {
    expect(candidatesFor(UNITS, apartment, building, staircase)).toEqual({ ids, problem });
  });

  it.each([
    ['3', 3, null],
    [' 4 ', 4, null],
    ['2,0', 2, null],
    ['trei', null, '„trei” nu este un număr.'],
    ['-1', null, 'Numărul de persoane nu poate fi negativ.'],
    ['51', null, 'Numărul de persoane nu poate depăși 50.'],
    ['2,5', null, 'Numărul de persoane trebuie să fie întreg.'],
    ['', null, null],
  ])('persons %s', (text, value, problem) => {
    expect(parsePersons(text)).toEqual({ value, problem });
  });
});

describe('row statuses', () => {
  const rows = importRows(
    [
      ['Ap', 'Bloc', 'Persoane'],
      ['12', '', '2'], // same as now
      ['5', '', '3'], // two candidates
      ['7', '', '4'],
      ['Ap. 7', 'A', '4'], // the same unit again
      ['99', '', '1'],
      ['12', 'B', ''],
      ['', '', ''], // skipped
      ['5', 'B', '60'],
    ],
    0,
    { apartment: 0, building: 1, persons: 2 },
    UNITS,
  );
  const byId = new Map(UNITS.map((u) => [u.id, u]));

  it('gives every row its status in the documented order', () => {
    const results = rowResults(rows, new Map(), byId, true);
    expect(results.map((r) => [r.row.source, r.status])).toEqual([
      [2, 'unchanged'],
      [3, 'ambiguous'],
      [4, 'duplicate'],
      [5, 'duplicate'],
      [6, 'notfound'],
      [7, 'notfound'],
      [9, 'invalid'],
    ]);
    expect(results[2]?.message).toBe('Apare și pe rândul 5. Păstrează un singur rând.');
  });

  it('applies the user choices: an apartment picked, a value typed, a row excluded; another month has no "unchanged"', () => {
    const overrides = new Map<number, RowOverride>([
      [3, { apartmentId: 2 }],
      [5, { excluded: true }],
      [9, { persons: '6' }],
    ]);
    const results = rowResults(rows, overrides, byId, false);
    expect(results.map((r) => r.status)).toEqual(['ready', 'ready', 'ready', 'excluded', 'notfound', 'notfound', 'ready']);
  });
});

describe('status filters', () => {
  const results = rowResults(
    importRows([['Ap', 'Persoane'], ['7', '4'], ['99', '1'], ['5', '1'], ['12', 'x']], 0, { apartment: 0, persons: 1 }, UNITS),
    new Map(),
    new Map(UNITS.map((u) => [u.id, u])),
    false,
  );

  it('counts all rows, the problem rows, and only the statuses that occur, in a fixed order', () => {
    expect(statusFilters(results).map((filter) => filter.label)).toEqual([
      'Toate (4)',
      'Cu probleme (3)',
      'Gata (1)',
      'Apartament negăsit (1)',
      'Ambiguu (1)',
      'Valoare invalidă (1)',
    ]);
  });

  it.each([
    ['all', [2, 3, 4, 5]],
    ['problems', [3, 4, 5]],
    ['ambiguous', [4]],
    ['excluded', []],
  ] as const)('%s keeps rows %j', (filter, sources) => {
    expect(results.filter((r) => matchesFilter(r, filter)).map((r) => r.row.source)).toEqual(sources);
  });
});

describe('sendDeclarations', () => {
  const items = Array.from({ length: 120 }, (_, i) => ({ apartmentId: i + 1, persons: 2 }));
  const calls = (bulk: SendCalls['bulk'], single: SendCalls['single'] = async () => undefined): SendCalls => ({ bulk, single, wait: async () => undefined });
  const states = (outcomes: Map<number, { state: string }>) => [...outcomes.values()].map((o) => o.state);

  it('sends chunks of 50 and reports each item by the answer', async () => {
    const sizes: number[] = [];
    const outcomes = await sendDeclarations(
      items,
      calls(async (chunk) => {
        sizes.push(chunk.length);
        return chunk.map((item) => ({ apartment_id: item.apartmentId, ok: item.apartmentId !== 7, error: item.apartmentId === 7 ? 'Nu' : null }));
      }),
      () => false,
    );
    expect(sizes.sort()).toEqual([20, 50, 50]);
    expect(outcomes.get(7)).toEqual({ state: 'failed', error: 'Nu' });
    expect(states(outcomes).filter((s) => s === 'done')).toHaveLength(119);
  });

  it('falls back to single calls for good when the bulk call is missing, and retries 429', async () => {
    let bulkCalls = 0;
    const tries = new Map<number, number>();
    const outcomes = await sendDeclarations(
      items,
      calls(
        async () => {
          bulkCalls += 1;
          throw new ApiError('missing', 404);
        },
        async (item) => {
          const attempt = (tries.get(item.apartmentId) ?? 0) + 1;
          tries.set(item.apartmentId, attempt);
          if (item.apartmentId === 1 && attempt < 3) throw new ApiError('slow down', 429);
        },
      ),
      () => false,
    );
    expect(bulkCalls).toBeLessThanOrEqual(3);
    expect(tries.get(1)).toBe(3);
    expect(states(outcomes).every((s) => s === 'done')).toBe(true);
  });

  it('fails a chunk refused outright and counts what a cancel left unsent', async () => {
    let stop = false;
    const outcomes = await sendDeclarations(
      items,
      calls(async () => {
        stop = true;
        throw new ApiError('Nu ai drept', 403);
      }),
      () => stop,
    );
    expect(outcomes.get(1)).toEqual({ state: 'failed', error: 'Nu ai drept' });
    expect(states(outcomes)).toContain('cancelled');
  });
});

describe('merging the rows of one apartment when residents are imported', () => {
  const map = { apartment: 0, building: 1, persons: 2, name: 3 };
  const merged = (lines: string[][]) =>
    mergeRows(importRows([['Ap', 'Bloc', 'Pers', 'Nume'], ...lines], 0, map, UNITS)).map((row) => [row.source, row.persons, row.merged, row.people.length]);

  it.each([
    ['one common value', [['12', '', '3', 'Pop Ion'], ['Ap. 12', '', '3,0', 'Pop Ana'], ['7', '', '1', '']], [[2, '3', [2, 3], 2], [4, '1', [], 0]]],
    ['no value, names counted once each', [['5', 'B', '', 'Pop Ion și Pop Ana'], ['5', 'Bl. B', '', 'Ana Pop'], ['5', 'A', '', 'Dan Vlad']], [[2, '2', [2, 3], 2], [4, '', [], 1]]],
    ['values that differ stay apart', [['12', '', '3', 'Pop Ion'], ['12', '', '4', 'Pop Ana']], [[2, '3', [], 1], [3, '4', [], 1]]],
    ['no value and no name stay apart', [['12', '', '', ''], ['12', 'A', '', '']], [[2, '', [], 0], [3, '', [], 0]]],
  ])('%s', (_, lines, expected) => {
    expect(merged(lines)).toEqual(expected);
  });
});

describe('sendResidents', () => {
  const item = (key: string, apartmentId: number, residentId: number | null = null) => ({ key, apartmentId, residentId, body: { key } });

  it('keeps each apartment in order, updates existing persons, retries 429 and fails the rest by key', async () => {
    const calls: string[] = [];
    let slowed = false;
    const residentCalls: ResidentCalls = {
      add: async (apartment, body) => {
        calls.push(`add ${apartment} ${String(body.key)}`);
        if (body.key === 'b' && !slowed) {
          slowed = true;
          throw new ApiError('slow down', 429);
        }
        if (body.key === 'd') throw new ApiError('Scrie prenumele.', 422);
      },
      update: async (apartment, resident) => {
        calls.push(`update ${apartment} ${resident}`);
      },
      wait: async () => undefined,
    };
    const outcomes = await sendResidents([item('a', 1), item('b', 1), item('c', 2, 40), item('d', 3)], residentCalls, () => false);
    expect(calls.filter((call) => call.includes(' 1 '))).toEqual(['add 1 a', 'add 1 b', 'add 1 b']);
    expect(calls).toContain('update 2 40');
    expect(Object.fromEntries(outcomes)).toEqual({
      a: { state: 'done' },
      b: { state: 'done' },
      c: { state: 'done' },
      d: { state: 'failed', error: 'Scrie prenumele.' },
    });
  });

  it('counts the persons a cancel left unsent', async () => {
    let stop = false;
    const outcomes = await sendResidents(
      [item('a', 1), item('b', 1)],
      { add: async () => void (stop = true), update: async () => undefined, wait: async () => undefined },
      () => stop,
    );
    expect(Object.fromEntries(outcomes)).toEqual({ a: { state: 'done' }, b: { state: 'cancelled' } });
  });
});
