import { describe, expect, it } from 'vitest';
import type { BillDataset } from './billDataset';
import { applyLayout, findLayout, isLayoutActive, layoutSummary, PDF_LAYOUTS, type PdfLayout } from './pdfLayouts';
import { defaultColumns, defaultOptions, mergeOptions, readOptions } from './pdfOptions';

function dataset(categories: string[], units: Record<string, string> = {}): BillDataset {
  const qty = Object.fromEntries(Object.keys(units).map((category) => [category, 1000]));
  const record = { qty } as unknown as BillDataset['records'][number];
  return { year: 2026, month: 3, records: [record], categories, units, issueDate: '', dueDate: '' };
}

function layout(id: string): PdfLayout {
  const found = findLayout(id);
  if (!found) throw new Error(id);
  return found;
}

describe('options', () => {
  it('lists up to four categories as columns, more as the month total of expenses', () => {
    expect(defaultColumns(dataset(['Apă', 'Gaz']))).toEqual(['apartment', 'staircase', 'owner', 'cat:Apă', 'cat:Gaz', 'funds', 'monthTotal', 'carried', 'penalties', 'totalDue', 'paid', 'remaining']);
    expect(defaultColumns(dataset(['a', 'b', 'c', 'd', 'e']))).toContain('expenses');
    expect(defaultColumns(dataset([]))).toContain('expenses');
  });

  it('merges stored options over the defaults and falls back where a stored value is unusable', () => {
    const base = defaultOptions(dataset(['Apă']));
    const merged = mergeOptions(base, {
      paper: 'a3',
      fontSize: 10,
      font: 'comic',
      decimals: 3,
      columns: [],
      emphasizeColumns: 'totalDue',
      zeroBlankColumns: ['carried'],
      totalLabel: '  ',
      signOrder: [],
      labels: { owner: 'Nume' },
      signers: { censor: { name: 'Ion' } },
      unknown: true,
    });
    expect(merged.paper).toBe('a3');
    expect(merged.fontSize).toBe(10);
    expect(merged.font).toBe('inter');
    expect(merged.decimals).toBe(2);
    expect(merged.columns).toEqual(base.columns);
    expect(merged.emphasizeColumns).toEqual([]);
    expect(merged.zeroBlankColumns).toEqual(['carried']);
    expect(merged.totalLabel).toBe('TOTAL GENERAL');
    expect(merged.signOrder).toEqual(['administrator', 'president', 'censor']);
    expect(merged.labels).toEqual({ owner: 'Nume' });
    expect(merged.signers).toEqual({ censor: { name: 'Ion' } });
    expect('unknown' in merged).toBe(false);
    expect(readOptions(dataset([]), 'not json')).toEqual(defaultOptions(dataset([])));
  });
});

describe('ready-made layouts', () => {
  it('keeps the printed names typed for the signers under the layout labels', () => {
    const month = dataset(['Apă']);
    const current = mergeOptions(defaultOptions(month), { signers: { administrator: { name: 'Maria Pop' } } });
    const applied = applyLayout(layout('ostrevia'), month, current);
    expect(applied.signers.administrator).toEqual({ label: 'Întocmit de Administrator:', name: 'Maria Pop' });
    expect(applied.signOrder).toEqual(['administrator', 'censor', 'president']);
    expect(applied.fontSize).toBe(8);
    expect(applied.zeroBlankColumns).toEqual(['carried', 'penalties']);
  });

  it('picks A3 landscape when a layout gets more than 15 columns', () => {
    const many = Array.from({ length: 12 }, (_, index) => `Categoria ${index + 1}`);
    const few = dataset(['Apă', 'Gaz']);
    const big = dataset(many);
    expect(applyLayout(layout('formular-clasic'), big).columns).toHaveLength(17);
    expect(applyLayout(layout('formular-clasic'), big).paper).toBe('a3');
    expect(applyLayout(layout('formular-clasic'), few).paper).toBe('a4');
    const metered = dataset(many.slice(0, 6), { 'Categoria 1': 'mc', 'Categoria 2': 'kWh', 'Categoria 3': 'mc', 'Categoria 4': 'mc', 'Categoria 5': 'mc' });
    const consumption = applyLayout(layout('consumuri'), metered);
    expect(consumption.columns).toHaveLength(16);
    expect(consumption.paper).toBe('a3');
    expect(consumption.orientation).toBe('landscape');
    expect(consumption.labels['cat:Categoria 1']).toBe('Categoria 1 (lei)');
    expect(consumption.subtitle).toBe('Cu consumurile de pe contoare');
    expect(applyLayout(layout('consumuri'), few).subtitle).toBe('Luna aceasta nu are consumuri pe contoare în date');
  });

  it('orders the Kelvorand categories by their keywords, each consumption before its amount', () => {
    const month = dataset(['Curățenie', 'Diverse', 'Apa rece', 'Salariu administrator', 'Apă caldă'], { 'Apă caldă': 'mc' });
    const applied = applyLayout(layout('kelvorand'), month);
    expect(applied.columns.slice(3, -5)).toEqual(['cat:Apa rece', 'qty:Apă caldă', 'cat:Apă caldă', 'cat:Salariu administrator', 'cat:Diverse', 'cat:Curățenie']);
    expect(applied.labels['qty:Apă caldă']).toBe('consum mc');
  });

  it('keeps only six categories at most without funds, turning the page for more than three', () => {
    expect(applyLayout(layout('fara-fonduri'), dataset(['a', 'b', 'c'])).orientation).toBe('portrait');
    expect(applyLayout(layout('fara-fonduri'), dataset(['a', 'b', 'c', 'd'])).orientation).toBe('landscape');
    expect(applyLayout(layout('fara-fonduri'), dataset(['a', 'b', 'c', 'd', 'e', 'f', 'g'])).columns).toEqual(['apartment', 'staircase', 'owner', 'expenses']);
  });

  it('is active exactly when applying it to the defaults gives the current options', () => {
    const month = dataset(['Apă', 'Gaz']);
    for (const entry of PDF_LAYOUTS) {
      const applied = applyLayout(entry, month);
      expect(isLayoutActive(entry, month, applied)).toBe(true);
      expect(isLayoutActive(entry, month, { ...applied, margin: applied.margin + 1 })).toBe(false);
    }
    const named = applyLayout(layout('semnaturi-pv'), month, mergeOptions(defaultOptions(month), { signers: { censor: { name: 'Ion' } } }));
    expect(isLayoutActive(layout('semnaturi-pv'), month, named)).toBe(true);
    expect(isLayoutActive(layout('oficial'), month, named)).toBe(false);
    expect(layoutSummary(applyLayout(layout('minimal'), month))).toBe('A4 portret · 3 coloane');
  });
});
