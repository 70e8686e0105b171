import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { buildBillDataset } from '../../../../pdf/billDataset';
import { nameOnly } from '../../../../pdf/associationBlock';
import type { BuildSlipsPdfInput, BuiltSlips } from '../../../../pdf/buildSlipsPdf';
import { sampleMonth } from '../../../../pdf/testing/sampleMonth';
import { SlipsTab } from './SlipsTab';

const calls = vi.hoisted(() => ({ renders: [] as BuildSlipsPdfInput[], saved: [] as string[], fail: null as Error | null, posted: [] as unknown[] }));

vi.mock('../../../../core/useAuthState', () => ({
  useAuthState: () => ({ tenantId: '7', tenants: [{ id: 7, name: 'Bloc M5' }] }),
}));
vi.mock('../../../../pdf/loadBillDataset', () => ({
  loadBillDataset: (year: number, month: number) => {
    const { bills, apartments } = sampleMonth({ apartments: 12, categories: 4, year, month });
    return Promise.resolve(buildBillDataset(bills, apartments, year, month));
  },
}));
vi.mock('../../../../pdf/associationBlock', async (original) => ({
  ...(await original<object>()),
  loadAssociationBlock: () => Promise.resolve(nameOnly('Bloc M5')),
}));
// A service without the links route.
vi.mock('../../../../core/apiRequest', async (original) => ({
  ...(await original<object>()),
  apiRequest: (path: string, options: { body?: unknown }) => {
    calls.posted.push({ path, body: options.body });
    return Promise.reject(new Error('Eroare 404'));
  },
}));
vi.mock('../../../../pdf/buildSlipsPdf', () => ({
  buildSlipsPdf: (input: BuildSlipsPdfInput): Promise<BuiltSlips> => {
    calls.renders.push(input);
    if (calls.fail) return Promise.reject(calls.fail);
    return Promise.resolve({ bytes: new Uint8Array(3072), pages: 5, slips: 9, warnings: [] });
  },
}));
vi.mock('../../../../core/handOffPdf', () => ({
  handOffPdf: (_: Uint8Array, name: string) => {
    calls.saved.push(name);
    return Promise.resolve('saved');
  },
  openPdfExternally: () => Promise.resolve(),
}));
vi.mock('../../../../kit/PdfViewer', () => ({ PdfViewer: ({ error, errorDescription }: { error?: string; errorDescription?: string }) => (error ? <p>{`${error} ${errorDescription ?? ''}`}</p> : null) }));

const HINT = 'Apasă „Previzualizează” ca să vezi fluturașele înainte de tipărire.';

afterEach(() => {
  calls.renders.length = 0;
  calls.saved.length = 0;
  calls.posted.length = 0;
  calls.fail = null;
  localStorage.clear();
});

describe('the slips tab', () => {
  it('previews on request without pay links when the service has none, keeps the options and saves the month\u2019s slips', async () => {
    render(<SlipsTab period={{ year: 2026, month: 9 }} />);
    expect(await screen.findByText(HINT)).toBeInTheDocument();
    expect(screen.getByText('Include și apartamentele fără hârtie (2)')).toBeInTheDocument();
    expect(calls.renders).toHaveLength(0);

    fireEvent.click(screen.getByRole('button', { name: 'Previzualizează' }));
    expect(await screen.findByText('5 pagini · 9 fluturași · 3 KB')).toBeInTheDocument();
    const asked = calls.posted[0] as { path: string; body: { apartment_ids: number[]; year: number; month: number } };
    expect(asked).toMatchObject({ path: '/payments/pay-links', body: { year: 2026, month: 9 } });
    expect([...asked.body.apartment_ids].sort((a, b) => a - b)).toEqual([...Array(12).keys()].map((n) => n + 1));
    expect(calls.renders[0]?.payLinks).toEqual({});

    // A changed option makes the shown preview stale: back to the hint, and the choice is kept for the association.
    fireEvent.click(screen.getByRole('radio', { name: /^1 pe pagină/ }));
    expect(screen.getByText(HINT)).toBeInTheDocument();
    expect(JSON.parse(localStorage.getItem('treplinor.slips.v1.7') ?? '{}')).toMatchObject({ perPage: 1 });
    fireEvent.click(screen.getByRole('radio', { name: /^Situație individuală/ }));
    expect(screen.queryByRole('radio', { name: /^1 pe pagină/ })).toBeNull();

    fireEvent.click(screen.getByRole('button', { name: 'Descarcă fluturașele' }));
    await waitFor(() => expect(calls.saved).toEqual(['fluturasi_2026_9.pdf']));
    expect(calls.renders.at(-1)?.options).toMatchObject({ perPage: 1, layout: 'individual' });
  });

  it('shows why a preview could not be made', async () => {
    calls.fail = new Error('Niciun apartament nu corespunde filtrelor alese.');
    render(<SlipsTab period={{ year: 2026, month: 9 }} />);
    fireEvent.click(await screen.findByRole('button', { name: 'Previzualizează' }));
    expect(await screen.findByText('Nu am putut genera fluturașele. Niciun apartament nu corespunde filtrelor alese.')).toBeInTheDocument();
  });
});
