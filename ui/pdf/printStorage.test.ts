import { afterEach, describe, expect, it } from 'vitest';
import {
  SIGNATURE_NOT_SAVED,
  SIGNATURE_TOO_LARGE,
  clearOptions,
  loadOptions,
  loadSlipOptions,
  loadSignatures,
  loadTemplates,
  removeTemplate,
  saveOptions,
  saveSlipOptions,
  saveSignature,
  saveTemplate,
  type PrintStore,
} from './printStorage';

/** A storage in a map; `refuse` makes every access throw the given error, `limit` caps a stored value's length. */
function memoryStore(entries: Record<string, string> = {}, fault: { refuse?: unknown; limit?: number } = {}) {
  const map = new Map(Object.entries(entries));
  const store: PrintStore = {
    getItem(key) {
      if (fault.refuse) throw fault.refuse;
      return map.get(key) ?? null;
    },
    setItem(key, value) {
      if (fault.refuse) throw fault.refuse;
      if (fault.limit !== undefined && value.length > fault.limit) throw new DOMException('full', 'QuotaExceededError');
      map.set(key, value);
    },
    removeItem(key) {
      if (fault.refuse) throw fault.refuse;
      map.delete(key);
    },
  };
  return { store, map };
}

afterEach(() => window.localStorage.clear());

describe('the stored options of the custom list', () => {
  it('round-trips per tenant under the tenant key, and clearing removes it', () => {
    const { store, map } = memoryStore();
    saveOptions('7', { paper: 'A3', columns: ['apartment'] }, store);
    saveOptions('8', { paper: 'A4' }, store);
    expect([...map.keys()]).toEqual(['treplinor.billpdf.v1.7', 'treplinor.billpdf.v1.8']);
    expect(loadOptions('7', store)).toEqual({ paper: 'A3', columns: ['apartment'] });
    clearOptions('7', store);
    expect(loadOptions('7', store)).toBeNull();
    expect(loadOptions('8', store)).toEqual({ paper: 'A4' });
  });

  it.each([
    ['not JSON', '{paper'],
    ['an array', '[1,2]'],
    ['a text', '"A4"'],
    ['null', 'null'],
  ])('reads a stored value that is %s as nothing', (_, text) => {
    const { store } = memoryStore({ 'treplinor.billpdf.v1.7': text });
    expect(loadOptions('7', store)).toBeNull();
  });

  it.each([null, undefined, '', '  '])('stores and reads nothing without a tenant (%j)', (tenant) => {
    const { store, map } = memoryStore({ 'treplinor.billpdf.v1.': '{"paper":"A3"}' });
    saveOptions(tenant, { paper: 'A4' }, store);
    saveTemplate(tenant, 'Avizier', {}, store);
    expect(saveSignature(tenant, 'president', 'data:image/png;base64,AA', store).ok).toBe(false);
    expect(map.size).toBe(1);
    expect(loadOptions(tenant, store)).toBeNull();
    expect(loadTemplates(tenant, store)).toEqual([]);
    expect(loadSignatures(tenant, store)).toEqual({});
  });

  it('ignores a storage that refuses every access', () => {
    const { store } = memoryStore({}, { refuse: new DOMException('denied', 'SecurityError') });
    expect(() => saveOptions('7', { paper: 'A4' }, store)).not.toThrow();
    expect(() => clearOptions('7', store)).not.toThrow();
    expect(() => removeTemplate('7', 'x', store)).not.toThrow();
    expect(loadOptions('7', store)).toBeNull();
    expect(loadTemplates('7', store)).toEqual([]);
    expect(loadSignatures('7', store)).toEqual({});
  });

  it('uses the webview local storage by default', () => {
    saveOptions('7', { size: 8.5 });
    expect(window.localStorage.getItem('treplinor.billpdf.v1.7')).toBe('{"size":8.5}');
    expect(loadOptions('7')).toEqual({ size: 8.5 });
  });
});

describe('the user templates', () => {
  it('lists them by Romanian name order, and saving under an existing name replaces it', () => {
    const { store } = memoryStore();
    for (const name of ['Zonă', 'Școală', 'avizier', 'Sală', 'Avizier mare']) saveTemplate('7', name, { name }, store);
    saveTemplate('7', '  avizier ', { size: 15 }, store);
    const templates = loadTemplates('7', store);
    expect(templates.map((template) => template.name)).toEqual(['avizier', 'Avizier mare', 'Sală', 'Școală', 'Zonă']);
    expect(templates[0]?.options).toEqual({ size: 15 });
  });

  it('refuses an empty name', () => {
    const { store, map } = memoryStore();
    expect(saveTemplate('7', '   ', { size: 8 }, store)).toBe(false);
    expect(map.size).toBe(0);
  });

  it('removes the key with the last template, and skips entries that are not option objects', () => {
    const { store, map } = memoryStore({ 'treplinor.billpdf.templates.v1.7': '{"A":{"size":7},"B":3,"C":{"size":9}}' });
    expect(loadTemplates('7', store).map((template) => template.name)).toEqual(['A', 'C']);
    removeTemplate('7', 'A', store);
    expect(JSON.parse(map.get('treplinor.billpdf.templates.v1.7') ?? 'null')).toEqual({ C: { size: 9 } });
    removeTemplate('7', 'C', store);
    expect(map.has('treplinor.billpdf.templates.v1.7')).toBe(false);
  });
});

describe('the scanned signatures', () => {
  const png = 'data:image/png;base64,iVBORw0KGgo=';

  it('stores, replaces and clears one role without touching the others', () => {
    const { store, map } = memoryStore();
    expect(saveSignature('7', 'administrator', png, store)).toEqual({ ok: true });
    expect(saveSignature('7', 'censor', 'data:image/jpeg;base64,/9j/', store)).toEqual({ ok: true });
    expect(saveSignature('7', 'administrator', null, store)).toEqual({ ok: true });
    expect(loadSignatures('7', store)).toEqual({ censor: 'data:image/jpeg;base64,/9j/' });
    expect(saveSignature('7', 'censor', undefined, store)).toEqual({ ok: true });
    expect(map.has('treplinor.signatures.v1.7')).toBe(false);
  });

  it('reads back only non-empty texts of the three roles', () => {
    const stored = JSON.stringify({ administrator: png, president: '', censor: 42, treasurer: png });
    const { store } = memoryStore({ 'treplinor.signatures.v1.7': stored });
    expect(loadSignatures('7', store)).toEqual({ administrator: png });
  });

  it.each([
    ['a full storage', { limit: 40 }, SIGNATURE_TOO_LARGE],
    ['a refused storage', { refuse: new DOMException('denied', 'SecurityError') }, SIGNATURE_NOT_SAVED],
  ])('reports %s and keeps the signatures stored before', (_, fault, message) => {
    const small = 'data:image/png;base64,A';
    const { store, map } = memoryStore({ 'treplinor.signatures.v1.7': JSON.stringify({ president: small }) }, fault);
    expect(saveSignature('7', 'administrator', `data:image/png;base64,${'A'.repeat(100)}`, store)).toEqual({ ok: false, message });
    expect(map.get('treplinor.signatures.v1.7')).toBe(JSON.stringify({ president: small }));
  });
});

describe('the stored options of the slips', () => {
  it('are kept per tenant apart from the custom list, and nothing is kept without a tenant', () => {
    const { store, map } = memoryStore();
    saveSlipOptions('7', { perPage: 1 }, store);
    saveSlipOptions('', { perPage: 2 }, store);
    expect([...map.keys()]).toEqual(['treplinor.slips.v1.7']);
    expect(loadSlipOptions('7', store)).toEqual({ perPage: 1 });
    expect(loadOptions('7', store)).toBeNull();
    expect(loadSlipOptions('8', store)).toBeNull();
    expect(loadSlipOptions('7', memoryStore({ 'treplinor.slips.v1.7': '{broken' }).store)).toBeNull();
  });
});
