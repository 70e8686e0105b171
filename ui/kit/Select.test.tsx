import { afterEach, describe, expect, it, vi } from 'vitest';
import { cleanup, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { Select, type SelectOption } from './Select';

afterEach(cleanup);

const blocks: SelectOption[] = [
  { value: 1, label: 'Bloc A' },
  { value: 2, label: 'Bloc B' },
  { value: 3, label: 'Bloc C', disabled: true },
];

describe('Select', () => {
  it('shows a value given before its options once the options arrive', () => {
    const { rerender } = render(<Select aria-label="Bloc" options={[]} value={2} />);
    rerender(<Select aria-label="Bloc" options={blocks} value={2} />);
    expect(screen.getByRole('combobox')).toHaveValue('2');
  });

  it('follows a changed value and reports the user choice as text', async () => {
    const user = userEvent.setup();
    const onChange = vi.fn();
    const { rerender } = render(<Select aria-label="Bloc" options={blocks} value={1} onChange={onChange} />);
    rerender(<Select aria-label="Bloc" options={blocks} value={2} onChange={onChange} />);
    expect(screen.getByRole('combobox')).toHaveValue('2');

    await user.selectOptions(screen.getByRole('combobox'), 'Bloc A');
    expect(onChange).toHaveBeenCalledWith('1');
  });

  it('starts on the placeholder and leaves the choice alone while the value is null', async () => {
    const user = userEvent.setup();
    const { rerender } = render(<Select aria-label="Bloc" options={blocks} value={null} placeholder="Alege blocul" />);
    const select = screen.getByRole('combobox');
    expect(select).toHaveValue('');
    expect(screen.getByRole('option', { name: 'Alege blocul' })).toHaveValue('');

    await user.selectOptions(select, 'Bloc B');
    rerender(<Select aria-label="Bloc" options={[...blocks]} value={null} placeholder="Alege blocul" />);
    expect(select).toHaveValue('2');
  });
});
