// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { nameOnly } from './associationBlock';
import { buildBillDataset, type BillDataset, type BillRecord } from './billDataset';
import { buildSlipsPdf, NO_SLIPS_MESSAGE, PAPERLESS_INVITATION, slipMoney, slipQuantity, type BuildSlipsPdfInput } from './buildSlipsPdf';
import { cleanText, dayText } from './pdfText';
import { readSlipOptions, selectSlipRecords, slipFileName } from './slipOptions';
import { fontsFromDisk, occurrences, pageTexts } from './testing/renderedPdf';
import { sampleMonth } from './testing/sampleMonth';

function monthOf(apartments: number, categories?: number, staircases?: string[]): BillDataset {
  const month = sampleMonth({ apartments, ...(categories ? { categories } : {}), ...(staircases ? { staircases } : {}) });
  return buildBillDataset(month.bills, month.apartments, 2026, 3);
}

function render(dataset: BillDataset, options: unknown = {}, extra: Partial<BuildSlipsPdfInput> = {}) {
  return buildSlipsPdf({
    dataset,
    association: { ...nameOnly('Asociația Teiul'), cif: '123', address: 'Str. Teiului 4, Cluj', iban: 'RO49AAAA1B31007593840000', bankName: 'Banca Test' },
    options: readSlipOptions(options),
    fonts: fontsFromDisk,
    ...extra,
  });
}

function fail(): never {
  throw new Error('the sample month has no lines');
}

function withRecords(dataset: BillDataset, change: (record: BillRecord, index: number) => Partial<BillRecord>): BillDataset {
  return { ...dataset, records: dataset.records.map((record, index) => ({ ...record, ...change(record, index) })) };
}

describe('slip selection', () => {
  // Apartments 1…6 on one staircase: 2 is paperless, 3 owes nothing this month, 4 has paid.
  const base = withRecords(monthOf(6, undefined, ['1']), (_, index) => ({
    paperless: index === 1,
    payable: index === 2 ? 0 : 10000 + index * 100,
    remaining: index === 2 || index === 3 ? 0 : 3000 + index * 100,
  }));
  const numbers = (options: unknown) => selectSlipRecords(base, readSlipOptions(options)).map((record) => record.apartment);

  it.each([
    ['by default: no zero total, no paperless', {}, ['1', '4', '5', '6']],
    ['paperless included on request', { includePaperless: true }, ['1', '2', '4', '5', '6']],
    ['zero totals kept when not hidden', { hideZero: false }, ['1', '3', '4', '5', '6']],
    ['only apartments that still owe', { onlyDebt: true }, ['1', '5', '6']],
    ['by remaining, largest first', { onlyDebt: true, includePaperless: true, sort: 'remaining', sortDesc: true }, ['6', '5', '2', '1']],
  ])('%s', (_, options, expected) => {
    expect(numbers(options)).toEqual(expected);
  });

  it('reads stored options over the defaults and ignores values of the wrong kind', () => {
    expect(readSlipOptions({ perPage: 1, sort: 'owner', accent: '00aa11', fontSize: 1.15, layout: 'individual' })).toMatchObject({
      perPage: 1,
      sort: 'owner',
      accent: '00AA11',
      fontSize: 1.15,
      layout: 'individual',
      hideZero: true,
    });
    expect(readSlipOptions({ perPage: 3, sort: 'x', accent: 'red', hideZero: 'no', layout: 7 })).toEqual(readSlipOptions(null));
    expect(slipFileName(2026, 9)).toBe('fluturasi_2026_9.pdf');
  });

  it('writes money and quantities as the slips show them', () => {
    expect([slipMoney(123456), slipMoney(0.3), slipMoney(-250)]).toEqual(['1.234,56', '0,00', '-2,50']);
    expect([slipQuantity(3000), slipQuantity(2500), slipQuantity(125), slipQuantity(null)]).toEqual(['3,00', '2,5', '0,125', '—']);
  });
});

describe('buildSlipsPdf', () => {
  it('prints each chosen apartment once, two to a page, with its total, due date and pay link', { timeout: 30_000 }, async () => {
    const dataset = monthOf(30);
    const chosen = selectSlipRecords(dataset, readSlipOptions({}));
    const linked = chosen[3];
    if (!linked) throw new Error('no record');
    const built = await render(dataset, {}, { payLinks: { [String(linked.apartment_id)]: 'https://plati.example/ap/4' } });
    expect(built.slips).toBe(27);
    expect(built.pages).toBe(14);
    const pages = await pageTexts(built.bytes);
    expect(pages).toHaveLength(14);
    const all = pages.join('\n');
    for (const record of chosen) {
      expect(occurrences(all, `\n${record.owner}\n`)).toBe(1);
      expect(all).toContain(`${slipMoney(record.payable)} lei`);
    }
    for (const record of dataset.records.filter((each) => each.paperless)) expect(all).not.toContain(`\n${record.owner}\n`);
    expect(occurrences(all, 'FLUTURAȘ DE PLATĂ')).toBe(27);
    expect(occurrences(all, `Scadență: ${dayText(dataset.dueDate)}`)).toBe(27);
    expect(occurrences(all, 'Plătește online: https://plati.example/ap/4')).toBe(1);
    expect(occurrences(all, 'Plată prin transfer: IBAN RO49AAAA1B31007593840000 · Banca Test')).toBe(27);
    expect(all).not.toMatch(/[şţŞŢ]/);
  });

  it('lists what fits on a crowded slip and says how many items are left for the list', { timeout: 30_000 }, async () => {
    const dataset = monthOf(2, 12);
    const more = Array.from({ length: 10 }, (_, index) => `Serviciu ${index + 1}`);
    const crowded = withRecords(dataset, (record) => ({ carried: 4567, penalties: 123, cats: { ...record.cats, ...Object.fromEntries(more.map((name) => [name, 100])) } }));
    const extended = { ...crowded, categories: [...crowded.categories, ...more] };
    const [two] = await pageTexts((await render(extended, { includePaperless: true })).bytes);
    expect(two).toMatch(/… și alte \d+ poziții \(vezi lista de plată\)/);
    const single = await pageTexts((await render(extended, { includePaperless: true, perPage: 1 })).bytes);
    expect(single).toHaveLength(2);
    for (const text of single) {
      expect(text).not.toContain('… și alte');
      expect(text).toContain('Penalizări');
    }

    // A statement with more services than its page holds ends its table on the page, with the total still on it.
    const long = withRecords(dataset, (record) => ({
      lines: Array.from({ length: 60 }, (_, index) => ({ ...(record.lines[0] ?? fail()), category: `Serviciu ${index + 1}` })),
    }));
    const statements = await pageTexts((await render(long, { layout: 'individual', includePaperless: true })).bytes);
    expect(statements).toHaveLength(2);
    for (const text of statements) {
      const [, left = ''] = /… și alte (\d+) poziții \(vezi lista de plată\)/.exec(text) ?? [];
      expect(Number(left)).toBeGreaterThan(0);
      expect(text).toContain(`Serviciu ${60 - Number(left)}\n`);
      expect(text).not.toContain(`Serviciu ${61 - Number(left)}\n`);
      expect(text).toContain('Total general:');
    }
  });

  it('gives each apartment its own statement page; paperless owners get no invitation', { timeout: 30_000 }, async () => {
    const dataset = monthOf(4, undefined, ['1']);
    const built = await render(dataset, { layout: 'individual', includePaperless: true });
    expect(built.pages).toBe(4);
    const pages = await pageTexts(built.bytes);
    pages.forEach((text, index) => {
      const record = dataset.records[index];
      if (!record) throw new Error('no record');
      expect(text).toContain('SITUAȚIE INDIVIDUALĂ MARTIE 2026');
      expect(text).toContain('Dată scadență: 25 martie 2026');
      expect(text).toContain(`Proprietar: ${cleanText(record.owner)}`);
      expect(text).toContain(`\n${slipMoney(record.payable)}\n`);
      expect(occurrences(text, PAPERLESS_INVITATION.slice(0, 22))).toBe(record.paperless ? 0 : 1);
    });
    // Metered water: half units print as written, persons as whole numbers.
    expect(pages[1]).toContain('\n1,5\n');
    expect(pages[1]).toContain('\n2,00\n');
  });

  it('refuses an empty selection and a missing font instead of writing a file', async () => {
    const paid = withRecords(monthOf(3), () => ({ remaining: 0 }));
    await expect(render(paid, { onlyDebt: true })).rejects.toThrow(NO_SLIPS_MESSAGE);
    await expect(render(paid, { onlyDebt: true, layout: 'individual' })).rejects.toThrow(NO_SLIPS_MESSAGE);
    await expect(render(paid, {}, { fonts: () => Promise.reject(new Error('404')) })).rejects.toThrow('Nu am putut încărca fontul PDF.');
  });
});
