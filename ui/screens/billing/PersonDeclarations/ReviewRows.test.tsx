import { describe, expect, it, vi } from 'vitest';
import { render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import type { DeclarationUnit } from '../../../domain/declarations/declarationUnits';
import { importRows, rowResults, type OcrDetail } from '../../../domain/declarations/importRows';
import { ReviewRows } from './ReviewRows';

const pdfPage = vi.hoisted(() => vi.fn(() => new Promise<Uint8Array>(() => undefined)));
vi.mock('../../../sheets/pdfPage', () => ({ pdfPage }));

const units: DeclarationUnit[] = [1, 2].map((id) => ({ id, number: String(id), owner: '—', building: 'A', staircase: '1', persons: 0, search: '' }));
const detail = (confidence: number, page: number, snippet: string): OcrDetail => ({ confidence, page, snippet, lowConfidence: confidence < 0.9 });
const rows = importRows(
  [
    ['Ap', 'Persoane'],
    ['1', '3'],
    ['2', '2'],
  ],
  0,
  { apartment: 0, persons: 1 },
  units,
  new Map([
    [1, detail(0.5, 2, 'Ap 1 ************* 3 pers.')],
    [2, detail(0.92, 1, 'Ap 2 2 pers.')],
  ]),
);

function show(onOverride = vi.fn()) {
  const document = new Uint8Array([37, 80, 68, 70]);
  const results = rowResults(rows, new Map(), new Map(units.map((u) => [u.id, u])), false);
  render(
    <ReviewRows
      results={results}
      units={units}
      byId={new Map(units.map((u) => [u.id, u]))}
      overrides={new Map()}
      outcomes={null}
      filter="all"
      finished={false}
      onFilter={() => undefined}
      onOverride={onOverride}
      document={document}
    />,
  );
  return { onOverride, document };
}

describe('recognised rows in the review', () => {
  it('badges each confidence and lets only the unsure row be confirmed', async () => {
    const { onOverride } = show();
    const [unsure, sure] = screen.getAllByRole('row').slice(1);
    expect(unsure).toHaveTextContent('50%');
    expect(unsure).toHaveTextContent('De confirmat');
    expect(unsure).toHaveTextContent('Încredere mică (50%).');
    expect(sure).toHaveTextContent('92%');
    expect(screen.getAllByRole('button', { name: 'Confirmă' })).toHaveLength(1);
    await userEvent.click(screen.getByRole('button', { name: 'Confirmă' }));
    expect(onOverride).toHaveBeenCalledWith(2, { confirmed: true });
  });

  it('shows the row’s own page of the document beside its masked snippet', async () => {
    const { document } = show();
    expect(screen.queryByText('Pagina 2')).not.toBeInTheDocument();
    const [unsure] = screen.getAllByRole('row').slice(1);
    if (!unsure) throw new Error('no rows');
    await userEvent.click(within(unsure).getByRole('button', { name: 'Verifică sursa' }));
    expect(pdfPage).toHaveBeenLastCalledWith(document, 2);
    expect(screen.getByText('Pagina 2')).toBeInTheDocument();
    expect(screen.getByText('Ap 1 ************* 3 pers.')).toBeInTheDocument();
  });
});
