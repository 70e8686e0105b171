import { useState } from 'react';
import { afterEach, describe, expect, it } from 'vitest';
import { cleanup, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { Tabs } from './Tabs';
import { Segmented } from './Segmented';

afterEach(cleanup);

function TabsHarness() {
  const [value, setValue] = useState('lista');
  return (
    <Tabs
      ariaLabel="Secțiuni"
      value={value}
      onChange={setValue}
      tabs={[
        { value: 'lista', label: 'Listă', count: 12 },
        { value: 'istoric', label: 'Istoric' },
        { value: 'setari', label: 'Setări' },
      ]}
    />
  );
}

function SegmentedHarness() {
  const [value, setValue] = useState('luna');
  return (
    <Segmented
      ariaLabel="Interval"
      value={value}
      onChange={setValue}
      options={[
        { value: 'luna', label: 'Lună' },
        { value: 'an', label: 'An', hint: 'Anul curent' },
      ]}
    />
  );
}

describe('roving keyboard choice', () => {
  it('Tabs: arrows choose the next or previous tab, wrapping; only the chosen one is tabbable', async () => {
    const user = userEvent.setup();
    render(<TabsHarness />);
    const list = screen.getByRole('tab', { name: /Listă/ });
    const history = screen.getByRole('tab', { name: 'Istoric' });
    const settings = screen.getByRole('tab', { name: 'Setări' });
    expect(list.id.endsWith('-lista')).toBe(true);
    expect(history.id.slice(0, -'istoric'.length)).toBe(list.id.slice(0, -'lista'.length));
    expect(list).toHaveTextContent('12');

    list.focus();
    await user.keyboard('{ArrowLeft}');
    expect(settings).toHaveAttribute('aria-selected', 'true');
    expect(settings).toHaveFocus();
    await user.keyboard('{ArrowRight}');
    expect(list).toHaveAttribute('aria-selected', 'true');
    expect(screen.getAllByRole('tab').map((tab) => tab.tabIndex)).toEqual([0, -1, -1]);
  });

  it('Segmented: all four arrows move the choice, wrapping', async () => {
    const user = userEvent.setup();
    render(<SegmentedHarness />);
    const month = screen.getByRole('radio', { name: 'Lună' });
    const year = screen.getByRole('radio', { name: 'An' });
    expect(year).toHaveAttribute('title', 'Anul curent');
    month.focus();
    for (const [key, chosen] of [
      ['{ArrowDown}', year],
      ['{ArrowRight}', month],
      ['{ArrowUp}', year],
      ['{ArrowLeft}', month],
    ] as const) {
      await user.keyboard(key);
      expect(chosen).toHaveAttribute('aria-checked', 'true');
      expect(chosen).toHaveAttribute('tabindex', '0');
      expect(chosen).toHaveFocus();
    }
  });
});
