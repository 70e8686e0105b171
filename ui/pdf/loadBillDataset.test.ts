import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { SessionStore } from '../core/SessionStore';
import { json, startServiceDouble, type ServiceDouble } from '../core/testing/serviceDouble';
import { loadAssociationBlock } from './associationBlock';
import { loadBillDataset } from './loadBillDataset';

let service: ServiceDouble;
beforeAll(async () => {
  service = await startServiceDouble();
});
afterAll(() => service.close());
beforeEach(() => {
  localStorage.clear();
  service.requests.length = 0;
  SessionStore.base = service.base;
});

const bill = (id: number) => ({ id, apartment: { number: String(id), building: 'A', staircase: '1' }, total_due: '10' });

describe('loadBillDataset', () => {
  it('reads every page of the month, falls back to the own bills on a 403, and prints without the register', async () => {
    service.answer((request) => {
      const page = Number(request.url.searchParams.get('page'));
      if (request.url.pathname.endsWith('/bills/all')) return json(403, { message: 'Interzis' });
      if (request.url.pathname.endsWith('/bills')) return json(200, { data: [bill(page * 2 - 1), bill(page * 2)], meta: { last_page: 2 } });
      return json(500, { message: 'Căzut' });
    });
    const dataset = await loadBillDataset(2026, 3);
    expect(dataset.records.map((record) => record.apartment)).toEqual(['1', '2', '3', '4']);
    const bills = service.requests.filter((request) => request.url.pathname.endsWith('/bills'));
    expect(bills.map((request) => request.url.search)).toEqual(['?year=2026&month=3&per_page=500&page=1', '?year=2026&month=3&per_page=500&page=2']);
    expect(service.requests.some((request) => request.url.search === '?per_page=999')).toBe(true);
  });

  it('fails when the bills cannot be read', async () => {
    service.answer(() => json(500, { message: 'Căzut' }));
    await expect(loadBillDataset(2026, 3)).rejects.toMatchObject({ status: 500 });
  });
});

describe('loadAssociationBlock', () => {
  it('takes the primary account with an IBAN when the association has none', async () => {
    service.answer((request) =>
      request.url.pathname.endsWith('/bank-accounts')
        ? json(200, { data: [{ iban: '', is_primary: true }, { iban: 'RO01', bank_name: 'B1' }, { iban: 'RO02', bank_name: 'B2', is_primary: true }] })
        : json(200, { data: { name: 'Teiul', fiscal_code: '123', address: 'Str. Teiului 4', city: '', county: 'Cluj' } }),
    );
    expect(await loadAssociationBlock(7)).toEqual({ name: 'Teiul', cif: '123', address: 'Str. Teiului 4, Cluj', iban: 'RO02', bankName: 'B2', logoUrl: '' });
  });

  it('prints without an IBAN when the accounts cannot be read, and with the name alone when the association cannot', async () => {
    service.answer((request) =>
      request.url.pathname.endsWith('/bank-accounts') ? json(404, { message: 'Nu există' }) : json(200, { data: { name: 'Teiul', fiscal_code: '123' } }),
    );
    expect(await loadAssociationBlock(7, 'Ales')).toMatchObject({ name: 'Teiul', cif: '123', iban: '' });
    service.answer(() => json(500, {}));
    expect((await loadAssociationBlock(7, 'Ales')).name).toBe('Ales');
    expect((await loadAssociationBlock(7)).name).toBe('Asociația de proprietari');
  });
});
