import { describe, expect, it } from 'vitest';
import { buildBillDataset } from './billDataset';
import { abbreviate, columnCatalogue, headerText } from './pdfColumns';

describe('abbreviate', () => {
  it.each([
    ['Apă rece', 'Apă rece'],
    ['Salubritat', 'Salubritat'],
    ['Salubritate', 'Salu.'],
    ['Energie electrică comună', 'Ener. elec. comu.'],
    ['Fond de reparații', 'Fond de repa.'],
  ])('%s → %s', (name, expected) => expect(abbreviate(name)).toBe(expected));
});

describe('columnCatalogue', () => {
  const bill = (quantity: string | null, unit: string) => ({
    apartment: { number: '1', building: 'A', staircase: '1' },
    line_items: [
      { category_name: 'Apă caldă menajeră', amount: '10', quantity, unit },
      { category_name: 'Administrare', amount: '5', quantity: '1', unit: 'ap.' },
    ],
  });

  it('adds a consumption column only for categories consumed in some record, with its unit and short header', () => {
    const catalogue = columnCatalogue(buildBillDataset([bill('2.5', 'mc'), bill(null, '')], []));
    const consumption = catalogue.get('qty:Apă caldă menajeră');
    expect(consumption?.label).toBe('Apă caldă menajeră – consum (mc)');
    expect(consumption?.short).toBe('Cons. Apă caldă mena.');
    expect(catalogue.has('qty:Administrare')).toBe(false);
    expect(catalogue.get('cat:Administrare')?.short).toBe('Administrare'.slice(0, 4) + '.');
    expect([...catalogue.keys()].slice(0, 4)).toEqual(['apartment', 'staircase', 'building', 'owner']);
  });

  it('prints the payable amount under "Total de achitat" and the funds together', () => {
    const dataset = buildBillDataset(
      [{ apartment: { number: '1' }, total_due: '100', total_amount: '90', repair_fund: '3', rolling_fund: '2', balance_brought_forward: '20' }],
      [],
    );
    const catalogue = columnCatalogue(dataset);
    const [record] = dataset.records;
    if (!record) throw new Error('no record');
    expect(catalogue.get('totalDue')?.value(record)).toBe(10000);
    expect(catalogue.get('funds')?.value(record)).toBe(500);
  });

  it('names a header by the custom label, else the short or full label', () => {
    const column = columnCatalogue(buildBillDataset([], [])).get('rollingFund');
    if (!column) throw new Error('no column');
    expect(headerText(column, {}, 'full')).toBe('Fond rulment');
    expect(headerText(column, {}, 'short')).toBe('F. rul.');
    expect(headerText(column, { rollingFund: '  ' }, 'short')).toBe('F. rul.');
    expect(headerText(column, { rollingFund: 'Abonament' }, 'short')).toBe('Abonament');
  });
});
