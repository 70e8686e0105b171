import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { buildBillDataset } from '../../../../pdf/billDataset';
import { nameOnly } from '../../../../pdf/associationBlock';
import type { BuildBillsPdfInput, BuiltPdf } from '../../../../pdf/buildBillsPdf';
import type { PdfOptions } from '../../../../pdf/pdfOptions';
import { sampleMonth } from '../../../../pdf/testing/sampleMonth';
import { CustomTab } from './CustomTab';

interface Held {
  input: BuildBillsPdfInput;
  resolve: (built: BuiltPdf) => void;
}
const held: Held[] = [];

vi.mock('../../../../core/useAuthState', () => ({
  useAuthState: () => ({ tenantId: '7', tenants: [{ id: 7, name: 'Bloc M5' }] }),
}));
vi.mock('../../../../pdf/loadBillDataset', () => ({
  loadBillDataset: (year: number, month: number) => {
    const { bills, apartments } = sampleMonth({ apartments: 6, categories: 4, year, month });
    return Promise.resolve(buildBillDataset(bills, apartments, year, month));
  },
}));
vi.mock('../../../../pdf/associationBlock', async (original) => ({
  ...(await original<object>()),
  loadAssociationBlock: () => Promise.resolve(nameOnly('Bloc M5')),
}));
vi.mock('../../../../pdf/buildBillsPdf', () => ({
  buildBillsPdf: (input: BuildBillsPdfInput) => new Promise<BuiltPdf>((resolve) => held.push({ input, resolve })),
}));
vi.mock('../../../../core/handOffPdf', () => ({ handOffPdf: () => Promise.resolve('saved'), openPdfExternally: () => Promise.resolve() }));
// The viewer draws with the PDF engine, which has nothing to draw on here.
vi.mock('../../../../kit/PdfViewer', () => ({ PdfViewer: () => null }));

const built = (pages: number): BuiltPdf => ({ bytes: new Uint8Array(2048), pages, rows: 6, warnings: [] });

afterEach(() => {
  held.length = 0;
  localStorage.clear();
});

describe('the custom PDF tab', () => {
  it('never lets an older render replace a newer one, and keeps each change for the association', async () => {
    render(<CustomTab period={{ year: 2026, month: 9 }} layoutRequest={null} />);
    await waitFor(() => expect(held).toHaveLength(1), { timeout: 5000 });
    expect(held[0]?.input.draft).toBe(true);

    fireEvent.click(await screen.findByRole('radio', { name: 'Minimal' }));
    const stored = JSON.parse(localStorage.getItem('treplinor.billpdf.v1.7') ?? 'null') as { columns: string[] } | null;
    expect(stored?.columns).toEqual(['apartment', 'owner', 'totalDue']);
    fireEvent.click(screen.getByRole('radio', { name: 'Final' }));
    await waitFor(() => expect(held).toHaveLength(2));
    expect(held[1]?.input.draft).toBe(false);
    expect(held[1]?.input.options.columns).toHaveLength(3);

    await act(async () => held[1]?.resolve(built(2)));
    await act(async () => held[0]?.resolve(built(9)));
    expect(screen.getByText('2 pagini · 6 rânduri · 2 KB')).toBeInTheDocument();
    expect(screen.queryByText(/^9 pagini/)).toBeNull();

    // Only accepted margins reach the options.
    const margin = screen.getByLabelText('Margini (mm)');
    fireEvent.change(margin, { target: { value: '50' } });
    expect(screen.getByText('Se acceptă valori între 5 și 40 mm.')).toBeInTheDocument();
    fireEvent.change(margin, { target: { value: '20' } });
    expect((JSON.parse(localStorage.getItem('treplinor.billpdf.v1.7') ?? '{}') as { margin?: number }).margin).toBe(20);

    fireEvent.click(screen.getByRole('button', { name: 'Resetează la implicit' }));
    expect(localStorage.getItem('treplinor.billpdf.v1.7')).toBeNull();
    expect(screen.getByRole('radio', { name: 'Oficial complet', checked: true })).toBeInTheDocument();
  });

  it('writes the association block switches and the number alignment back to storage', async () => {
    render(<CustomTab period={{ year: 2026, month: 9 }} layoutRequest={null} />);
    const stored = () => JSON.parse(localStorage.getItem('treplinor.billpdf.v1.7') ?? '{}') as Partial<PdfOptions>;
    fireEvent.click(await screen.findByRole('checkbox', { name: 'CIF' }));
    fireEvent.click(screen.getByRole('checkbox', { name: 'IBAN și banca' }));
    fireEvent.click(screen.getByRole('checkbox', { name: 'Sigla asociației' }));
    fireEvent.click(within(screen.getByRole('radiogroup', { name: 'Aliniere numere' })).getByRole('radio', { name: 'La mijloc' }));
    expect(stored()).toMatchObject({ showCif: false, showBank: false, showLogo: false, numAlign: 'center' });
    fireEvent.click(screen.getByRole('checkbox', { name: 'Datele asociației în antet' }));
    expect((screen.getByRole('checkbox', { name: 'CIF' }) as HTMLInputElement).disabled).toBe(true);
    await waitFor(() => expect(held.length).toBeGreaterThan(0));
    expect(held.at(-1)?.input.options).toMatchObject({ showCif: false, showBank: false, showLogo: false, numAlign: 'center', showAssociation: false });
    await act(async () => held.forEach((hold) => hold.resolve(built(1))));
  });

  it('saves, loads and deletes the user\u2019s templates', async () => {
    render(<CustomTab period={{ year: 2026, month: 9 }} layoutRequest={null} />);
    const name = await screen.findByLabelText('Salvează setul curent sub un nume');
    fireEvent.click(screen.getByRole('button', { name: 'Salvează' }));
    expect(screen.getAllByText('Scrie mai întâi un nume, apoi salvează.').length).toBeGreaterThan(0);
    expect(localStorage.getItem('treplinor.billpdf.templates.v1.7')).toBeNull();

    fireEvent.click(screen.getByRole('radio', { name: 'Minimal' }));
    fireEvent.change(name, { target: { value: '  Avizier ' } });
    fireEvent.click(screen.getByRole('button', { name: 'Salvează' }));
    expect(Object.keys(JSON.parse(localStorage.getItem('treplinor.billpdf.templates.v1.7') ?? '{}') as object)).toEqual(['Avizier']);

    fireEvent.click(screen.getByRole('radio', { name: 'Oficial complet' }));
    fireEvent.click(screen.getByRole('button', { name: 'Încarcă un șablon' }));
    expect(screen.getByRole('radio', { name: 'Minimal', checked: true })).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: 'Șterge șablonul Avizier' }));
    expect(localStorage.getItem('treplinor.billpdf.templates.v1.7')).toBeNull();
    await act(async () => held.forEach((hold) => hold.resolve(built(1))));
  });

  it('chooses, orders and renames the columns', async () => {
    render(<CustomTab period={{ year: 2026, month: 9 }} layoutRequest={null} />);
    fireEvent.click(await screen.findByRole('radio', { name: 'Minimal' }));
    const stored = () => (JSON.parse(localStorage.getItem('treplinor.billpdf.v1.7') ?? '{}') as PdfOptions).columns;
    const columns = within(screen.getByRole('list', { name: 'Coloane' }));
    fireEvent.click(columns.getAllByRole('button', { name: 'Mută mai jos' })[0] as HTMLElement);
    expect(stored()).toEqual(['owner', 'apartment', 'totalDue']);
    expect((columns.getAllByRole('button', { name: 'Mută mai jos' })[2] as HTMLButtonElement).disabled).toBe(true);
    fireEvent.click(columns.getAllByRole('checkbox')[1] as HTMLElement);
    expect(stored()).toEqual(['owner', 'totalDue']);
    fireEvent.change(columns.getAllByRole('textbox')[0] as HTMLElement, { target: { value: 'Nume' } });
    expect((JSON.parse(localStorage.getItem('treplinor.billpdf.v1.7') ?? '{}') as PdfOptions).labels.owner).toBe('Nume');
    const emphasis = columns.getByRole('button', { name: 'Evidențiază coloana Proprietar' });
    fireEvent.click(emphasis);
    expect((JSON.parse(localStorage.getItem('treplinor.billpdf.v1.7') ?? '{}') as PdfOptions).emphasizeColumns).toEqual(['owner']);
    expect(emphasis.getAttribute('aria-pressed')).toBe('true');
    expect((columns.getByRole('button', { name: 'Evidențiază coloana Scara' }) as HTMLButtonElement).disabled).toBe(true);
    await act(async () => held.forEach((hold) => hold.resolve(built(1))));
  });

  it('stores an uploaded signature for its role, renders with it, and refuses a file that is no image', async () => {
    const png = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13];
    const dataUrl = `data:image/png;base64,${btoa(String.fromCharCode(...png))}`;
    const { container } = render(<CustomTab period={{ year: 2026, month: 9 }} layoutRequest={null} />);
    await waitFor(() => expect(held).toHaveLength(1), { timeout: 5000 });
    const administrator = within(screen.getByRole('group', { name: 'Semnătură administrator' }));
    expect(administrator.getByText('nicio semnătură încărcată')).toBeInTheDocument();
    const inputs = container.querySelectorAll<HTMLInputElement>('input[type="file"]');
    expect(inputs).toHaveLength(3);
    expect(inputs[0]?.accept).toBe('image/png,image/jpeg');

    fireEvent.change(inputs[0] as HTMLInputElement, { target: { files: [new File([new Uint8Array(png)], 'semnatura.png', { type: 'image/png' })] } });
    expect(await administrator.findByRole('img', { name: /imagine încărcată/ })).toBeInTheDocument();
    expect(JSON.parse(localStorage.getItem('treplinor.signatures.v1.7') ?? '{}')).toEqual({ administrator: dataUrl });
    await waitFor(() => expect(held).toHaveLength(2));
    expect(held[1]?.input.signatures).toEqual({ administrator: dataUrl });

    fireEvent.change(inputs[2] as HTMLInputElement, { target: { files: [new File(['nu e imagine'], 'scan.png', { type: 'image/png' })] } });
    expect(await screen.findByText('Nu am putut încărca semnătura')).toBeInTheDocument();
    expect(Object.keys(JSON.parse(localStorage.getItem('treplinor.signatures.v1.7') ?? '{}') as object)).toEqual(['administrator']);

    fireEvent.click(administrator.getByRole('button', { name: 'Șterge' }));
    expect(localStorage.getItem('treplinor.signatures.v1.7')).toBeNull();
    expect(administrator.getByText('nicio semnătură încărcată')).toBeInTheDocument();
    await act(async () => held.forEach((hold) => hold.resolve(built(1))));
  });
});
