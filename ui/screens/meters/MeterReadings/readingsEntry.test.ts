import { describe, expect, it } from 'vitest';
import { ApiError } from '../../../core/ApiError';
import type { GridMeter, GridRow, SummaryUtility } from '../../../domain/meters/meterTypes';
import {
  columnGroups,
  commitText,
  editorText,
  headerLine,
  isInvalidText,
  NO_ENTRIES,
  placeColumns,
  savePlan,
  typeTotals,
  type Entries,
} from './readingsEntry';
import { runSave, saveReport, type SaveCalls } from './saveRun';

const meter = (id: number, u: number, slot: number, extra: Partial<GridMeter> = {}): GridMeter => ({ id, u, slot, old_index: 120.5, ...extra });
const row = (number: string, meters: GridMeter[]): GridRow => ({ id: Number(number), number, building: 'A', staircase: '1', meters });
const utility = (id: number, name: string, slots: number, consumption = 0): SummaryUtility => ({
  id,
  name,
  unit: '',
  slots,
  with_serial: id === 1,
  consumption,
});

function typeIn(entries: Entries, r: GridRow, m: GridMeter, text: string, mode: 'index' | 'consum' = 'index'): Entries {
  const result = commitText(entries, r, m, text, mode);
  if (!result.ok) throw new Error(`refused ${text}`);
  return result.entries;
}

describe('typing into the grid', () => {
  const free = meter(1, 1, 0);
  const apartment = row('7', [free]);

  it.each([
    ['1.234,5', 1234.5],
    ['1,234.5', 1234.5],
    ['1.234.567', 1234567],
    ['+ 12,3456', 12.346],
    ['0', 0],
  ])('"%s" stores the index %s', (text, index) => {
    expect(typeIn(NO_ENTRIES, apartment, free, text).typed.get(1)?.index).toBe(index);
  });

  it('refuses negatives and text, and clears the cell on empty text', () => {
    expect(['-3', 'abc', '1,2,x'].map(isInvalidText)).toEqual([true, true, true]);
    expect(commitText(NO_ENTRIES, apartment, free, '-3', 'index').ok).toBe(false);
    const typed = typeIn(NO_ENTRIES, apartment, free, '130');
    expect(typeIn(typed, apartment, free, '  ').typed.size).toBe(0);
  });

  it('in consum mode keeps the index, shows the consumption back and sends it as input_consumption', () => {
    const entries = typeIn(NO_ENTRIES, apartment, free, '4', 'consum');
    expect(entries.typed.get(1)?.index).toBe(124.5);
    expect([editorText(entries, free, 'consum'), editorText(entries, free, 'index')]).toEqual(['4', '124,5']);
    expect(savePlan(entries).batch.map((entry) => entry.row)).toEqual([{ meter_id: 1, input_consumption: 4, old_index: 120.5 }]);
    // The same value typed as an index leaves the consumption set, and is sent as an index.
    const asIndex = typeIn(entries, apartment, free, '124,5');
    expect(asIndex.typed).toBe(entries.typed);
    expect(savePlan(asIndex).batch[0]?.row).toEqual({ meter_id: 1, new_index: 124.5, old_index: 120.5, consumption: 4 });
  });

  it('a value within half a thousandth of the typed one changes nothing', () => {
    const entries = typeIn(NO_ENTRIES, apartment, free, '130,0001');
    expect(typeIn(entries, apartment, free, '130,0004').typed).toBe(entries.typed);
  });

  it('sends a lower index as it is, with its negative consumption', () => {
    const entries = typeIn(NO_ENTRIES, apartment, free, '100');
    expect(savePlan(entries).batch[0]?.row).toMatchObject({ new_index: 100, consumption: -20.5 });
  });

  it('splits meters already read this month into single updates', () => {
    const read = meter(2, 1, 1, { reading_id: 9, index: 125, consumption: 4.5 });
    const apartmentWithTwo = row('8', [meter(3, 1, 0), read]);
    let entries = typeIn(NO_ENTRIES, apartmentWithTwo, read, '126');
    entries = typeIn(entries, apartmentWithTwo, apartmentWithTwo.meters[0] as GridMeter, '121');
    const plan = savePlan(entries);
    expect(plan.batch.map((entry) => entry.row.meter_id)).toEqual([3]);
    expect(plan.singles.map((single) => [single.value.meterId, single.value.recorded])).toEqual([[2, 4.5]]);
  });
});

describe('columns and totals', () => {
  const utilities = [utility(5, 'Contor', 1), utility(1, 'Apă rece', 2, 10.5), utility(2, 'Gaz', 1)];

  it('lays out one group per slot, generic types last, numbered only when a type has several slots', () => {
    expect(columnGroups(utilities).map((group) => [group.label, group.generic])).toEqual([
      ['Apă rece · 1', false],
      ['Apă rece · 2', false],
      ['Gaz', false],
      ['Contor', true],
    ]);
  });

  it('widens every sub-column by one factor on a wide window, without gaps from rounding', () => {
    const groups = columnGroups([utility(1, 'Apă rece', 1)]);
    expect(placeColumns(groups, 500).width).toBe(112 + 110 + 112 + 116 + 124);
    const wide = placeColumns(groups, 112 + 924);
    expect(wide.width).toBe(112 + 924);
    expect(wide.placed[0]?.widths).toEqual({ serial: 220, old: 224, index: 232, consumption: 248 });
  });

  it('moves the type total by what was typed, counting a corrected reading only by its change', () => {
    const first = meter(1, 1, 0, { old_index: 10 });
    const second = meter(2, 1, 1, { old_index: 20, reading_id: 4, index: 23, consumption: 3 });
    const apartment = row('1', [first, second]);
    let entries = typeIn(NO_ENTRIES, apartment, first, '12,25');
    entries = typeIn(entries, apartment, second, '21');
    // 10,5 recorded + 2,25 new − 2 of the corrected one
    expect(typeTotals(utilities, entries).get(1)).toBe(10.75);
  });

  it('writes the completion line with its plural forms', () => {
    const summary = { apartments: 20, apartments_complete: 1, apartments_covered: 2, meters_convention: 1, meters_missing: 21 };
    expect(headerLine(summary)).toBe('1 din 20 de apartamente au indexul complet · 1 contor pe convenție · 21 de contoare fără index');
    expect(headerLine({ ...summary, meters_convention: 0, meters_missing: 0 })).toBe('1 din 20 de apartamente au indexul complet');
  });
});

describe('saving', () => {
  const plan = (count: number, singles = 0) => {
    let entries = NO_ENTRIES;
    for (let id = 1; id <= count + singles; id++) {
      const m = meter(id, 1, 0, id > count ? { reading_id: id, index: 121, consumption: 0.5 } : {});
      entries = typeIn(entries, row(String(id), [m]), m, '130');
    }
    return savePlan(entries);
  };
  const calls = (batch: SaveCalls['batch'], single: SaveCalls['single'] = async () => {}): SaveCalls => ({ batch, single });

  it('saves in chunks of 200, keeps refused rows out of the saved ones and reports them by apartment', async () => {
    const sizes: number[] = [];
    const outcome = await runSave(
      plan(250),
      calls(async (rows) => {
        sizes.push(rows.length);
        return { imported: rows.length - 1, skipped: 0, errors: [{ row: 2, message: 'Indexul e prea mic.' }] };
      }),
    );
    expect(sizes).toEqual([200, 50]);
    expect(outcome.saved.has(2)).toBe(false);
    expect(outcome.saved.get(1)).toEqual({ index: 130, consumption: 9.5 });
    expect(outcome.errors).toEqual(['Ap. 2: Indexul e prea mic.', 'Ap. 202: Indexul e prea mic.']);
    expect(saveReport(outcome)).toMatchObject({ tone: 'ok', title: '248 de citiri salvate', text: '2 erori' });
  });

  it('stops after two chunks fail in a row and does not try the single updates', async () => {
    let singles = 0;
    const outcome = await runSave(
      plan(600, 2),
      calls(
        async () => {
          throw new ApiError('Serverul nu răspunde', 0);
        },
        async () => {
          singles++;
        },
      ),
    );
    expect([outcome.stopped, singles, outcome.errors]).toEqual([
      true,
      0,
      ['200 de citiri nesalvate: Serverul nu răspunde', '200 de citiri nesalvate: Serverul nu răspunde'],
    ]);
    expect(saveReport(outcome)).toMatchObject({ tone: 'error', title: 'Nicio citire nu a fost salvată' });
  });

  it('a successful chunk between two failures lets the save go on', async () => {
    let call = 0;
    const outcome = await runSave(
      plan(600),
      calls(async (rows) => {
        call++;
        if (call === 2) return { imported: rows.length, skipped: 0, errors: [] };
        throw new Error('');
      }),
    );
    expect([outcome.stopped, outcome.imported, outcome.errors.length]).toEqual([false, 200, 2]);
    expect(outcome.errors[0]).toBe('200 de citiri nesalvate: salvarea a eșuat');
  });

  it('sends single updates as an index or as a consumption and counts skipped rows', async () => {
    const sent: unknown[] = [];
    const outcome = await runSave(
      plan(1, 1),
      calls(
        async () => ({ imported: 0, skipped: 1, errors: [] }),
        async (meterId, value) => {
          sent.push([meterId, value]);
        },
      ),
    );
    expect(sent).toEqual([[2, { index: 130 }]]);
    expect(saveReport(outcome)).toMatchObject({ title: '1 citire salvată', text: '1 citire sărită (existau deja)', banner: null });
  });
});

