import { afterEach, describe, expect, it, vi } from 'vitest';
import { cleanup, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { ResultCount } from './ResultCount';
import { FilterBar } from './FilterBar';
import { ErrorState } from './ErrorState';
import { SearchField } from './SearchField';
import { Switch } from './Switch';
import { Field } from './Field';
import { Input } from './Input';

afterEach(cleanup);

describe('ResultCount', () => {
  it.each([
    { shown: 25, total: 25, noun: undefined, text: '25 rânduri' },
    { shown: 10, total: 25, noun: undefined, text: '10 din 25 rânduri' },
    { shown: 1500, total: 12000, noun: 'chitanțe', text: '1500 din 12000 chitanțe' },
  ])('$shown of $total reads "$text"', ({ shown, total, noun, text }) => {
    const { container } = render(<ResultCount shown={shown} total={total} noun={noun} />);
    expect(container).toHaveTextContent(text);
  });
});

describe('FilterBar', () => {
  it('offers "Șterge filtrele" only while a filter is active', async () => {
    const onReset = vi.fn();
    const { rerender } = render(<FilterBar active={0} onReset={onReset} />);
    expect(screen.queryByRole('button', { name: 'Șterge filtrele' })).not.toBeInTheDocument();
    rerender(<FilterBar active={2} onReset={onReset} />);
    await userEvent.click(screen.getByRole('button', { name: 'Șterge filtrele' }));
    expect(onReset).toHaveBeenCalledTimes(1);
  });
});

describe('ErrorState', () => {
  it('defaults its title to the load failure and its text to the error message, with a retry', async () => {
    const onRetry = vi.fn();
    render(<ErrorState error={new Error('Serviciul nu răspunde')} onRetry={onRetry} />);
    expect(screen.getByText('Nu am putut încărca datele')).toBeInTheDocument();
    expect(screen.getByText('Serviciul nu răspunde')).toBeInTheDocument();
    await userEvent.click(screen.getByRole('button', { name: 'Încearcă din nou' }));
    expect(onRetry).toHaveBeenCalledTimes(1);
  });
});

describe('SearchField', () => {
  it('shows the shortcut while empty and a clear button that refocuses while not', async () => {
    const user = userEvent.setup();
    const onInput = vi.fn();
    const { rerender } = render(<SearchField value="" onInput={onInput} shortcut="/" />);
    expect(screen.getByText('/')).toBeInTheDocument();
    rerender(<SearchField value="Ionescu" onInput={onInput} shortcut="/" />);
    expect(screen.queryByText('/')).not.toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: 'Șterge căutarea' }));
    expect(onInput).toHaveBeenLastCalledWith('');
    expect(screen.getByRole('searchbox')).toHaveFocus();
  });
});

describe('Switch and Field', () => {
  it('a switch reports the opposite of its state under its label', async () => {
    const onChange = vi.fn();
    render(<Switch checked label="Penalizări active" onChange={onChange} />);
    await userEvent.click(screen.getByRole('switch', { name: 'Penalizări active' }));
    expect(onChange).toHaveBeenCalledWith(false);
  });

  it('a field labels its control and shows the error instead of the hint', () => {
    render(
      <Field label="Cod fiscal" required hint="Fără RO" error="Cod invalid">
        <Input />
      </Field>,
    );
    const input = screen.getByLabelText(/Cod fiscal/);
    expect(input).toHaveAttribute('aria-invalid', 'true');
    expect(input).toHaveAccessibleDescription('Cod invalid');
    expect(screen.queryByText('Fără RO')).not.toBeInTheDocument();
  });
});
