import { act, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { DATA_CHANGED_EVENT } from '../../../../core/dataChanged';
import type * as OfficialDocuments from '../../../../domain/bills/officialDocuments';
import { OfficialTab } from './OfficialTab';

interface Held {
  document: string;
  variant: string;
  signal: AbortSignal | undefined;
  resolve: (bytes: Uint8Array) => void;
}
const held: Held[] = [];
const saved: string[] = [];

vi.mock('../../../../domain/bills/officialDocuments', async (original) => ({
  ...(await original<typeof OfficialDocuments>()),
  loadOfficialPdf: (document: string, variant: string, _period: unknown, signal?: AbortSignal) =>
    new Promise<Uint8Array>((resolve) => held.push({ document, variant, signal, resolve })),
}));
vi.mock('../../../../core/handOffPdf', () => ({
  handOffPdf: (_bytes: Uint8Array, fileName: string) => {
    saved.push(fileName);
    return Promise.resolve('saved');
  },
  openPdfExternally: () => Promise.resolve(),
}));
// The viewer draws with the PDF engine, which has nothing to draw on here.
vi.mock('../../../../kit/PdfViewer', () => ({ PdfViewer: () => null }));

afterEach(() => {
  held.length = 0;
  saved.length = 0;
});

const saveButton = (name: string) => screen.getByRole('button', { name }) as HTMLButtonElement;

describe('the official documents tab', () => {
  it('aborts the older request on a switch and never saves one document under the next one\u2019s name', async () => {
    render(<OfficialTab period={{ year: 2026, month: 9 }} onPickLayout={() => undefined} />);
    expect(held.map((request) => [request.document, request.variant])).toEqual([['cheltuieli', 'draft']]);
    await act(async () => held[0]?.resolve(new Uint8Array([1, 2, 3])));
    expect(saveButton('Descarcă de verificat').disabled).toBe(false);
    // A write elsewhere reloads quietly: from then on a switch keeps the last bytes on screen while it loads.
    act(() => void window.dispatchEvent(new Event(DATA_CHANGED_EVENT)));
    await act(async () => held[1]?.resolve(new Uint8Array([1, 2, 3])));

    fireEvent.click(screen.getByRole('radio', { name: 'Bază de calcul' }));
    held.splice(0, 2);
    expect(held.map((request) => request.document)).toEqual(['baza-calcul']);
    // The first document's bytes are still on screen, but not for saving under the new name.
    expect(saveButton('Descarcă de verificat').disabled).toBe(true);

    fireEvent.click(screen.getByRole('radio', { name: 'Final' }));
    expect(held[0]?.signal?.aborted).toBe(true);
    expect(held[1]?.variant).toBe('final');
    await act(async () => held[0]?.resolve(new Uint8Array([9])));
    expect(saveButton('Descarcă final').disabled).toBe(true);
    await act(async () => held[1]?.resolve(new Uint8Array([4, 5])));

    await act(async () => fireEvent.click(saveButton('Descarcă final')));
    expect(saved).toEqual(['baza_calcul_2026_9.pdf']);
    expect(await screen.findByText('baza_calcul_2026_9.pdf')).toBeInTheDocument();
  });
});
