import { describe, expect, it, vi } from 'vitest';
import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { PdfViewer } from './PdfViewer';

// Without bytes the engine is never loaded; documents are drawn in the browser tests.
describe('PdfViewer without a document', () => {
  it('shows the page skeleton, no page count, disabled zoom and the file in its label', () => {
    render(<PdfViewer filename="chitanta.pdf" />);
    expect(screen.getByText('Pagina —')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Mărește (Ctrl +)' })).toBeDisabled();
    expect(screen.getByRole('button', { name: 'Potrivit lățimii' })).toBeDisabled();
    expect(screen.getByRole('region', { name: 'Previzualizare chitanta.pdf' })).toBeInTheDocument();
    expect(screen.queryByText('Se generează…')).not.toBeInTheDocument();
  });

  it('tells that the caller is producing the bytes', () => {
    render(<PdfViewer loading />);
    expect(screen.getByText('Se generează…')).toBeInTheDocument();
    expect(screen.getByRole('region', { name: 'Previzualizare PDF' })).toBeInTheDocument();
  });

  it("shows the caller's error with its description, and its retry calls the caller", async () => {
    const onRetry = vi.fn();
    render(<PdfViewer error="Nu am putut genera lista de plată" errorDescription="Serviciul nu răspunde" onRetry={onRetry} />);
    expect(screen.getByText('Nu am putut genera lista de plată')).toBeInTheDocument();
    expect(screen.getByText('Serviciul nu răspunde')).toBeInTheDocument();
    await userEvent.click(screen.getByRole('button', { name: 'Încearcă din nou' }));
    expect(onRetry).toHaveBeenCalledTimes(1);
  });
});
