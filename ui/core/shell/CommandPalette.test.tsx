import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { moduleCatalogue } from '../moduleCatalogue';
import { paletteControl } from '../paletteControl';
import { CommandPalette } from './CommandPalette';

vi.mock('../PermissionStore', () => ({ PermissionStore: { ensure: vi.fn(async () => undefined) } }));

// Two built screens among modules that are not: the keys must skip the rows that cannot be chosen.
const READY = new Set(['chitante', 'fonduri']);
const modules = moduleCatalogue
  .filter((module) => ['acasa', 'liste-plata', 'chitante', 'fonduri', 'venituri'].includes(module.id))
  .map((module) => ({ ...module, ready: READY.has(module.id) }));

function setup() {
  const onChooseModule = vi.fn();
  const onChooseRoute = vi.fn();
  render(
    <>
      <button type="button">Deschizător</button>
      <CommandPalette modules={modules} recent={[]} onChooseModule={onChooseModule} onChooseRoute={onChooseRoute} />
    </>,
  );
  screen.getByRole('button', { name: 'Deschizător' }).focus();
  act(() => paletteControl.open());
  const field = screen.getByRole('combobox');
  const selected = () => within(screen.getByRole('listbox')).getAllByRole('option').find((row) => row.getAttribute('aria-selected') === 'true');
  const press = (key: string) => fireEvent.keyDown(field, { key });
  return { field, selected, press, onChooseModule, onChooseRoute };
}

beforeEach(() => {
  Element.prototype.scrollIntoView = vi.fn();
});
afterEach(() => act(() => paletteControl.close()));

describe('command palette', () => {
  it('opens on the field, selects the first choosable row and moves only over choosable rows', () => {
    const { field, selected, press } = setup();
    expect(field).toHaveFocus();
    // Sugestii: "Liste de plată" (not built), then "Chitanțe".
    expect(selected()).toHaveTextContent('Chitanțe');
    press('ArrowUp');
    expect(selected()).toHaveTextContent('Chitanțe');
    press('ArrowDown');
    expect(selected()).toHaveTextContent('Emite chitanță');
    press('ArrowDown');
    expect(selected()).toHaveTextContent('Emite chitanță');
    press('Home');
    expect(selected()).toHaveTextContent('Chitanțe');
  });

  it('searching lists matches only, counts them and Enter opens the selected one', () => {
    const { field, selected, press, onChooseModule } = setup();
    fireEvent.change(field, { target: { value: 'fond' } });
    expect(within(screen.getByRole('listbox')).getAllByRole('option')).toHaveLength(1);
    expect(screen.getByText('1 rezultat')).toBeInTheDocument();
    expect(selected()).toHaveTextContent('Fonduri');
    press('Enter');
    expect(onChooseModule).toHaveBeenCalledWith(expect.objectContaining({ id: 'fonduri' }));
    expect(paletteControl.isOpen).toBe(false);
    expect(screen.getByRole('button', { name: 'Deschizător' })).toHaveFocus();
  });

  it('a row that is not built is tagged and cannot be chosen, by key or click', () => {
    const { field, selected, press, onChooseModule, onChooseRoute } = setup();
    fireEvent.change(field, { target: { value: 'liste de plata' } });
    const row = screen.getByRole('option', { name: /Liste de plată/ });
    expect(row).toHaveAttribute('aria-disabled', 'true');
    expect(row).toHaveTextContent('în curând');
    expect(selected()).toBeUndefined();
    press('Enter');
    fireEvent.click(row);
    expect(onChooseModule).not.toHaveBeenCalled();
    expect(onChooseRoute).not.toHaveBeenCalled();
    expect(paletteControl.isOpen).toBe(true);
  });

  it('says so when nothing matches, and Escape closes', () => {
    const { field } = setup();
    fireEvent.change(field, { target: { value: 'xyz' } });
    expect(screen.getByText('Niciun rezultat pentru „xyz”')).toBeInTheDocument();
    expect(screen.getByText('0 rezultate')).toBeInTheDocument();
    fireEvent.keyDown(field, { key: 'Escape' });
    expect(screen.queryByRole('dialog')).not.toBeInTheDocument();
  });

  it('switches to the all-modules view and back', () => {
    setup();
    fireEvent.click(screen.getByRole('button', { name: 'Vezi toate funcțiile' }));
    expect(screen.getByRole('group', { name: 'Contabilitate' })).toBeInTheDocument();
    expect(screen.queryByRole('group', { name: 'Sugestii' })).not.toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: 'Înapoi la sugestii' }));
    expect(screen.getByRole('group', { name: 'Sugestii' })).toBeInTheDocument();
  });
});
