import { fireEvent, render, screen } from '@testing-library/react';
import { useRef } from 'react';
import { describe, expect, it, vi } from 'vitest';
import { useScreenShortcuts } from './useScreenShortcuts';

function Screen({ onNew, onSave }: { onNew: () => void; onSave: () => void }) {
  const searchRef = useRef<HTMLInputElement>(null);
  useScreenShortcuts({ searchRef, onNew, onSave });
  return (
    <>
      <input ref={searchRef} aria-label="Caută" />
      <textarea aria-label="Note" />
      <input type="checkbox" aria-label="Bifă" />
      <button type="button">Rând</button>
      <div role="dialog">
        <button type="button">În dialog</button>
      </div>
    </>
  );
}

function setup() {
  const onNew = vi.fn();
  const onSave = vi.fn();
  render(<Screen onNew={onNew} onSave={onSave} />);
  return { onNew, onSave };
}

describe('screen shortcuts', () => {
  it('"/" focuses the search and "n" opens a new item from outside fields', () => {
    const { onNew } = setup();
    fireEvent.keyDown(screen.getByRole('button', { name: 'Rând' }), { key: '/' });
    expect(screen.getByLabelText('Caută')).toHaveFocus();
    fireEvent.keyDown(screen.getByLabelText('Bifă'), { key: 'n' });
    expect(onNew).toHaveBeenCalledTimes(1);
  });

  it.each([
    ['a text field', () => screen.getByLabelText('Caută')],
    ['a text area', () => screen.getByLabelText('Note')],
    ['an open dialog', () => screen.getByRole('button', { name: 'În dialog' })],
  ])('letters are ignored while in %s', (_case, target) => {
    const { onNew } = setup();
    const element = target();
    expect(fireEvent.keyDown(element, { key: 'n' })).toBe(true);
    fireEvent.keyDown(element, { key: '/' });
    expect(onNew).not.toHaveBeenCalled();
    expect(screen.getByLabelText('Caută')).not.toHaveFocus();
  });

  it('Ctrl+S and ⌘S save even while typing, and keep the browser from saving the page', () => {
    const { onNew, onSave } = setup();
    expect(fireEvent.keyDown(screen.getByLabelText('Note'), { key: 's', ctrlKey: true })).toBe(false);
    fireEvent.keyDown(document.body, { key: 'S', metaKey: true });
    expect(onSave).toHaveBeenCalledTimes(2);
    fireEvent.keyDown(document.body, { key: 'n', ctrlKey: true });
    expect(onNew).not.toHaveBeenCalled();
  });
});
