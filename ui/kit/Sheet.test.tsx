import { useState } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { cleanup, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { Sheet } from './Sheet';
import { Button } from './Button';
import { ConfirmDialog } from './ConfirmDialog';
import { SearchField } from './SearchField';

// What a screen's own shortcuts would see.
const screenKeys = vi.fn();
const onScreenKey = (event: KeyboardEvent) => screenKeys(event.key);

beforeEach(() => {
  screenKeys.mockClear();
  window.addEventListener('keydown', onScreenKey);
});
afterEach(() => {
  window.removeEventListener('keydown', onScreenKey);
  cleanup();
});

function Screen() {
  const [sheet, setSheet] = useState(false);
  const [confirm, setConfirm] = useState(false);
  const [query, setQuery] = useState('');
  return (
    <>
      <Button onClick={() => setSheet(true)}>Detalii apartament</Button>
      <Sheet open={sheet} onClose={() => setSheet(false)} title="Apartamentul 12">
        <SearchField value={query} onInput={setQuery} />
        <textarea aria-label="Observații" />
        <Button onClick={() => setConfirm(true)}>Șterge</Button>
        <ConfirmDialog
          open={confirm}
          title="Ștergi apartamentul?"
          tone="danger"
          onConfirm={() => setConfirm(false)}
          onClose={() => setConfirm(false)}
        />
      </Sheet>
    </>
  );
}

describe('Sheet with a dialog on top', () => {
  it('closes one overlay per Escape, innermost first, and returns focus to each opener', async () => {
    const user = userEvent.setup();
    render(<Screen />);
    const opener = screen.getByRole('button', { name: 'Detalii apartament' });
    await user.click(opener);
    expect(screen.getByRole('dialog', { name: 'Apartamentul 12' })).toHaveAttribute('aria-modal', 'false');

    const remove = screen.getByRole('button', { name: 'Șterge' });
    await user.click(remove);
    expect(screen.getByRole('dialog', { name: 'Ștergi apartamentul?' })).toBeInTheDocument();

    await user.keyboard('{Escape}');
    expect(screen.queryByRole('dialog', { name: 'Ștergi apartamentul?' })).not.toBeInTheDocument();
    expect(screen.getByRole('dialog', { name: 'Apartamentul 12' })).toBeInTheDocument();
    expect(remove).toHaveFocus();
    expect(document.body.style.overflow).toBe('hidden');

    await user.keyboard('{Escape}');
    expect(screen.queryByRole('dialog')).not.toBeInTheDocument();
    expect(opener).toHaveFocus();
    expect(document.body.style.overflow).toBe('');
    expect(screenKeys).not.toHaveBeenCalledWith('Escape');

    // With nothing open, Escape belongs to the screen again.
    await user.keyboard('{Escape}');
    expect(screenKeys).toHaveBeenCalledWith('Escape');
  });

  it('lets Escape empty a search field first and close the sheet only the second time', async () => {
    const user = userEvent.setup();
    render(<Screen />);
    await user.click(screen.getByRole('button', { name: 'Detalii apartament' }));
    const search = screen.getByRole('searchbox');
    await user.type(search, 'Pop');

    await user.keyboard('{Escape}');
    expect(search).toHaveValue('');
    expect(screen.getByRole('dialog')).toBeInTheDocument();

    await user.keyboard('{Escape}');
    expect(screen.queryByRole('dialog')).not.toBeInTheDocument();
    expect(screenKeys).not.toHaveBeenCalledWith('Escape');
  });

  it('keeps Enter typed in a text area from the screen, but not Enter elsewhere', async () => {
    const user = userEvent.setup();
    render(<Screen />);
    await user.click(screen.getByRole('button', { name: 'Detalii apartament' }));
    await user.type(screen.getByLabelText('Observații'), 'rând{Enter}');
    expect(screenKeys).not.toHaveBeenCalledWith('Enter');
    await user.type(screen.getByRole('searchbox'), 'x{Enter}');
    expect(screenKeys).toHaveBeenCalledWith('Enter');
  });

  it('closes on a backdrop click and names itself "Detalii" when the title is not text', async () => {
    const user = userEvent.setup();
    const onClose = vi.fn();
    render(
      <Sheet open onClose={onClose} title={<strong>Ap. 12</strong>}>
        corp
      </Sheet>,
    );
    expect(screen.getByRole('dialog', { name: 'Detalii' })).toBeInTheDocument();
    await user.click(document.querySelector('.backdrop') as Element);
    expect(onClose).toHaveBeenCalledTimes(1);
  });
});
