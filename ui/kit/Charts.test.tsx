import { render, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { PairedBars, StackedBar } from './Charts';

const heights = (container: HTMLElement) => [...container.querySelectorAll<HTMLElement>('.paired-bars__bar')].map((bar) => bar.style.height);

describe('the kit charts', () => {
  it('scales paired bars to the largest value, never below 1, and names each pair', () => {
    const datum = (key: string, first: number, second: number) => ({ key, label: key, first, second, description: `${key}: ${first} și ${second}` });
    const { container, unmount } = render(<PairedBars label="Lunar" legend={['a', 'b']} data={[datum('ian.', 50, 200), datum('feb.', -10, 100)]} />);
    expect(heights(container)).toEqual(['25%', '100%', '0%', '50%']);
    expect(screen.getByRole('listitem', { name: 'feb.: -10 și 100' })).toBeTruthy();
    unmount();
    const quiet = render(<PairedBars label="Lunar" legend={['a', 'b']} data={[datum('ian.', 0, 0.5)]} />);
    expect(heights(quiet.container)).toEqual(['0%', '50%']);
  });

  it('splits a stacked bar by share of the whole', () => {
    const { container } = render(
      <StackedBar
        label="Vechime"
        segments={[
          { key: 'a', label: 'a', value: '1', share: 30, tone: 'ok' },
          { key: 'b', label: 'b', value: '3', share: 90, tone: 'danger' },
        ]}
      />,
    );
    expect([...container.querySelectorAll<HTMLElement>('.stacked-bar__track > span')].map((part) => part.style.width)).toEqual(['25%', '75%']);
  });
});
