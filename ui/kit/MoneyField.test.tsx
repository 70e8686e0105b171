import { useState } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { cleanup, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { MoneyField } from './MoneyField';

afterEach(cleanup);

function Harness({ initial = null, onChange }: { initial?: number | null; onChange: (v: number | null) => void }) {
  const [value, setValue] = useState<number | null>(initial);
  return (
    <>
      <MoneyField
        ariaLabel="Sumă"
        value={value}
        onChange={(v) => {
          onChange(v);
          setValue(v);
        }}
      />
      <button type="button">Altceva</button>
    </>
  );
}

describe('MoneyField', () => {
  it('shows the formatted value, the "lei" suffix and the placeholder', () => {
    const { rerender } = render(<MoneyField ariaLabel="Sumă" value={1234.5} onChange={() => {}} />);
    expect(screen.getByLabelText('Sumă')).toHaveValue('1.234,50');
    expect(screen.getByText('lei')).toBeInTheDocument();
    rerender(<MoneyField ariaLabel="Sumă" value={null} unit="€" onChange={() => {}} />);
    expect(screen.getByLabelText('Sumă')).toHaveAttribute('placeholder', '0,00');
    expect(screen.getByText('€')).toBeInTheDocument();
  });

  it.each([
    { typed: '1234,5', reported: 1234.5, shown: '1.234,50' },
    { typed: '1.234,56', reported: 1234.56, shown: '1.234,56' },
    { typed: '-12,5', reported: -12.5, shown: '-12,50' },
    { typed: '0,126', reported: 0.13, shown: '0,13' },
  ])('parses "$typed" on leaving the field', async ({ typed, reported, shown }) => {
    const user = userEvent.setup();
    const onChange = vi.fn();
    render(<Harness onChange={onChange} />);
    const input = screen.getByLabelText('Sumă');
    await user.type(input, typed);
    expect(input).toHaveValue(typed);
    expect(onChange).not.toHaveBeenCalled();

    await user.click(screen.getByRole('button', { name: 'Altceva' }));
    expect(onChange).toHaveBeenCalledWith(reported);
    expect(input).toHaveValue(shown);
    expect(input).not.toHaveAttribute('aria-invalid');
  });

  it('keeps unparsable text and marks it invalid, then recovers', async () => {
    const user = userEvent.setup();
    const onChange = vi.fn();
    render(<Harness initial={10} onChange={onChange} />);
    const input = screen.getByLabelText('Sumă');
    await user.clear(input);
    await user.type(input, '12 lei{Enter}');
    expect(input).toHaveValue('12 lei');
    expect(input).toHaveAttribute('aria-invalid', 'true');
    expect(onChange).not.toHaveBeenCalled();

    await user.clear(input);
    await user.type(input, '12{Enter}');
    expect(onChange).toHaveBeenCalledWith(12);
    expect(input).toHaveValue('12,00');
    expect(input).toHaveFocus();
    expect(input).not.toHaveAttribute('aria-invalid');
  });

  it('reports null for an emptied field', async () => {
    const user = userEvent.setup();
    const onChange = vi.fn();
    render(<Harness initial={5} onChange={onChange} />);
    await user.clear(screen.getByLabelText('Sumă'));
    await user.tab();
    expect(onChange).toHaveBeenCalledWith(null);
    expect(screen.getByLabelText('Sumă')).toHaveValue('');
  });

  it('shows a value changed from outside while not focused', () => {
    const { rerender } = render(<MoneyField ariaLabel="Sumă" value={1} onChange={() => {}} />);
    rerender(<MoneyField ariaLabel="Sumă" value={2500} onChange={() => {}} />);
    expect(screen.getByLabelText('Sumă')).toHaveValue('2.500,00');
  });
});
