// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { getDocument } from 'pdfjs-dist/legacy/build/pdf.mjs';
import { nameOnly } from './associationBlock';
import { buildBillDataset, type BillDataset } from './billDataset';
import { buildBillsPdf, NO_COLUMN_MESSAGE, type BuildBillsPdfInput } from './buildBillsPdf';
import { NO_FIT_MESSAGE } from './fitColumns';
import { applyLayout, findLayout } from './pdfLayouts';
import { defaultOptions, mergeOptions } from './pdfOptions';
import { formatScaled } from './pdfText';
import { fontsFromDisk, occurrences, pageTexts } from './testing/renderedPdf';
import { sampleMonth } from './testing/sampleMonth';

// A red pixel: the smallest signature image there is.
const PIXEL = 'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==';

function render(dataset: BillDataset, options: unknown = {}, extra: Partial<BuildBillsPdfInput> = {}) {
  return buildBillsPdf({
    dataset,
    association: { ...nameOnly('Asociația Teiul'), cif: '123', iban: 'RO49AAAA1B31007593840000' },
    options: mergeOptions(defaultOptions(dataset), options),
    draft: false,
    fonts: fontsFromDisk,
    now: new Date(2026, 2, 5, 9, 30),
    ...extra,
  });
}

describe('buildBillsPdf', () => {
  it('prints 300 apartments over three staircases once each, with group headers, subtotals, one grand total and page numbers', { timeout: 60_000 }, async () => {
    const month = sampleMonth({ apartments: 300 });
    const dataset = buildBillDataset(month.bills, month.apartments, 2026, 3);
    const built = await render(dataset);
    expect(built.rows).toBe(300);
    expect(built.warnings).toEqual([]);
    const pages = await pageTexts(built.bytes);
    expect(pages).toHaveLength(built.pages);
    expect(built.pages).toBeGreaterThan(3);
    const all = pages.join('\n');
    for (const record of dataset.records.slice(1)) expect(occurrences(all, `\n${record.owner}\n`)).toBe(1);
    expect(all).toContain('Ștefan Țăranu');
    expect(all).not.toMatch(/[şţŞŢ]/);
    for (const staircase of ['1', '2', '3']) {
      expect(occurrences(all, `Scara ${staircase} · 100 apartamente`)).toBe(1);
      expect(occurrences(all, `Total scara ${staircase}`)).toBe(1);
    }
    expect(occurrences(all, 'TOTAL GENERAL')).toBe(1);
    const payable = dataset.records.reduce((sum, record) => sum + record.payable, 0);
    expect(all).toContain(`\n${formatScaled(payable, 2, 2, 'ro')}\n`);
    pages.forEach((text, index) => expect(text).toContain(`Pagina ${index + 1} / ${pages.length}`));
  });

  it('marks drafts, shrinks a crowded table with a warning and refuses what cannot fit', { timeout: 30_000 }, async () => {
    const month = sampleMonth({ apartments: 6, categories: 12 });
    const dataset = buildBillDataset(month.bills, month.apartments, 2026, 3);
    const wide = ['apartment', 'staircase', 'owner', 'persons', ...dataset.categories.map((c) => `cat:${c}`), 'monthTotal', 'totalDue'];
    const built = await render(dataset, { orientation: 'portrait', columns: wide }, { draft: true });
    expect(built.warnings).toHaveLength(1);
    expect(built.warnings[0]).toMatch(/^Tabelul nu încape la 8,5 pt: am micșorat fontul la \d,\d pt\./);
    const [first] = await pageTexts(built.bytes);
    expect(first).toContain('DE VERIFICAT — nu este document final');

    const doubled = [...wide, ...wide.map((key) => key), ...wide];
    await expect(render(dataset, { orientation: 'portrait', columns: [...doubled, ...doubled] })).rejects.toThrow(NO_FIT_MESSAGE);
    await expect(render(dataset, { columns: ['nope'] })).rejects.toThrow(NO_COLUMN_MESSAGE);
  });

  it('says so when the filters keep no apartment, and fails with the font message when a font cannot be read', async () => {
    const month = sampleMonth({ apartments: 3 });
    const dataset = buildBillDataset(month.bills, month.apartments, 2026, 3);
    const paidUp = { ...dataset, records: dataset.records.map((record) => ({ ...record, remaining: 0 })) };
    const built = await render(paidUp, { onlyDebt: true });
    expect(built.rows).toBe(0);
    expect((await pageTexts(built.bytes))[0]).toContain('Nicio listă de plată nu corespunde filtrelor alese.');
    await expect(render(dataset, {}, { fonts: () => Promise.reject(new Error('404')) })).rejects.toThrow('Nu am putut încărca fontul PDF.');
  });

  it('starts every staircase on its own page under its caption, with signatures after each and no grand total', { timeout: 30_000 }, async () => {
    const month = sampleMonth({ apartments: 30 });
    const dataset = buildBillDataset(month.bills, month.apartments, 2026, 3);
    const layout = findLayout('ostrevia');
    if (!layout) throw new Error('no layout');
    const options = applyLayout(layout, dataset, mergeOptions(defaultOptions(dataset), { signers: { censor: { name: 'Ion Ionescu' } } }));
    const built = await render(dataset, options, { signatures: { administrator: `data:image/png;base64,${PIXEL}`, president: 'data:image/gif;base64,R0lGOD' } });
    const pages = await pageTexts(built.bytes);
    expect(pages).toHaveLength(3);
    pages.forEach((text, index) => {
      expect(text).toContain(`Bloc A1 · Scara ${index + 1}`);
      expect(text).toContain('LUNA MAR26');
      expect(text).toContain('Întocmit de Administrator:');
      expect(occurrences(text, 'semnat digital')).toBe(1);
      expect(text).toContain('Ion Ionescu');
      expect(text).toContain('\nTot.\n');
      // The column header only: no grand-total row labelled "TOTAL".
      expect(occurrences(text, '\nTOTAL\n')).toBe(1);
    });
  });

  it('closes the list with the posting record', { timeout: 30_000 }, async () => {
    const month = sampleMonth({ apartments: 5 });
    const dataset = buildBillDataset(month.bills, month.apartments, 2026, 3);
    const layout = findLayout('semnaturi-pv');
    if (!layout) throw new Error('no layout');
    const text = (await pageTexts((await render(dataset, applyLayout(layout, dataset))).bytes)).join('\n');
    expect(text).toContain('PROCES-VERBAL DE AFIȘARE');
    expect(text).toContain('lunii martie 2026');
    expect(occurrences(text, 'nume, semnătură\n')).toBe(3);
  });

  it('prints the association block\u2019s CIF and bank only when switched on, and writes emphasised columns in bold', { timeout: 30_000 }, async () => {
    const month = sampleMonth({ apartments: 3 });
    const dataset = buildBillDataset(month.bills, month.apartments, 2026, 3);
    const cases = [
      [{}, true, true],
      [{ showCif: false }, false, true],
      [{ showBank: false }, true, false],
      [{ showAssociation: false }, false, false],
    ] as const;
    for (const [options, cif, bank] of cases) {
      const [first = ''] = await pageTexts((await render(dataset, options)).bytes);
      expect([first.includes('CIF: 123'), first.includes('IBAN: RO49AAAA1B31007593840000')]).toEqual([cif, bank]);
    }

    const fontOf = async (emphasizeColumns: string[]) => {
      const built = await render(dataset, { columns: ['apartment', 'owner', 'totalDue'], emphasizeColumns });
      const pdf = await getDocument({ data: built.bytes.slice(), useSystemFonts: false, isEvalSupported: false }).promise;
      const items = (await (await pdf.getPage(1)).getTextContent()).items;
      const owner = items.find((item) => 'str' in item && item.str === dataset.records[1]?.owner);
      await pdf.destroy();
      // Font names carry a per-document prefix; the rest names the embedded font.
      return owner && 'fontName' in owner ? owner.fontName.replace(/^g_d\d+_/, '') : null;
    };
    const plain = await fontOf([]);
    expect(plain).not.toBeNull();
    expect(await fontOf(['owner'])).not.toBe(plain);
    expect(await fontOf(['totalDue'])).toBe(plain);
  });
});
