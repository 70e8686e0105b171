import { afterEach, describe, expect, it, vi } from 'vitest';
import { cleanup, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { Menu, type MenuItem } from './Menu';

afterEach(cleanup);

function setup() {
  const calls: string[] = [];
  const select = (name: string) => () => {
    // The menu must already be closed when the action runs (it may open a dialog).
    calls.push(`${name}:${screen.queryByRole('menu') ? 'open' : 'closed'}`);
  };
  const items: MenuItem[] = [
    { label: 'Editează', onSelect: select('edit') },
    { label: 'Arhivează', disabled: true, onSelect: select('archive') },
    { separator: true },
    { label: 'Șterge', danger: true, onSelect: select('delete') },
  ];
  const user = userEvent.setup();
  render(
    <>
      <Menu items={items} />
      <button type="button">În afară</button>
    </>,
  );
  const trigger = screen.getByRole('button', { name: 'Acțiuni' });
  const highlighted = () => document.querySelector('.menu__item.is-highlighted')?.textContent;
  return { user, trigger, calls, highlighted };
}

describe('Menu', () => {
  it('moves the highlight over selectable items only, wrapping, and chooses with Enter after closing', async () => {
    const { user, trigger, calls, highlighted } = setup();
    await user.click(trigger);
    expect(trigger).toHaveAttribute('aria-expanded', 'true');
    expect(screen.getByRole('menu')).toHaveFocus();
    expect(highlighted()).toBeUndefined();

    await user.keyboard('{ArrowDown}');
    expect(highlighted()).toBe('Editează');
    await user.keyboard('{ArrowDown}');
    expect(highlighted()).toBe('Șterge');
    await user.keyboard('{ArrowDown}');
    expect(highlighted()).toBe('Editează');
    await user.keyboard('{ArrowUp}');
    expect(highlighted()).toBe('Șterge');

    await user.keyboard('{Enter}');
    expect(calls).toEqual(['delete:closed']);
    expect(trigger).toHaveFocus();
  });

  it('ignores disabled items and closes by Escape, Tab, the trigger or a press outside', async () => {
    const { user, trigger, calls } = setup();
    await user.click(trigger);
    await user.click(screen.getByRole('menuitem', { name: 'Arhivează' }));
    expect(screen.getByRole('menu')).toBeInTheDocument();
    expect(calls).toEqual([]);

    await user.keyboard('{Escape}');
    expect(screen.queryByRole('menu')).not.toBeInTheDocument();
    expect(trigger).toHaveFocus();

    await user.click(trigger);
    await user.click(trigger);
    expect(screen.queryByRole('menu')).not.toBeInTheDocument();

    await user.click(trigger);
    await user.keyboard('{Tab}');
    expect(screen.queryByRole('menu')).not.toBeInTheDocument();

    await user.click(trigger);
    await user.click(screen.getByRole('button', { name: 'În afară' }));
    expect(screen.queryByRole('menu')).not.toBeInTheDocument();
    expect(calls).toEqual([]);
  });

  it('runs a clicked item and wires a custom trigger', async () => {
    const user = userEvent.setup();
    const onSelect = vi.fn();
    const ownClick = vi.fn();
    render(
      <Menu
        items={[{ label: 'Exportă', onSelect }]}
        trigger={
          <button type="button" onClick={ownClick}>
            Mai mult
          </button>
        }
      />,
    );
    const trigger = screen.getByRole('button', { name: 'Mai mult' });
    expect(trigger).toHaveAttribute('aria-haspopup', 'menu');
    await user.click(trigger);
    await user.click(screen.getByRole('menuitem', { name: 'Exportă' }));
    expect(ownClick).toHaveBeenCalledTimes(1);
    expect(onSelect).toHaveBeenCalledTimes(1);
    expect(screen.queryByRole('menu')).not.toBeInTheDocument();
  });
});
