import { describe, expect, it, vi } from 'vitest';
import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { ApartmentPicker } from './ApartmentPicker';
import { buildCatalogue } from './apartmentCatalogue';

const { apartments } = buildCatalogue(
  Array.from({ length: 250 }, (_, i) => ({ id: i + 1, number: String(i + 1), staircase_id: 1, staircase: { id: 1, name: 'A' } })),
  [],
);

describe('ApartmentPicker', () => {
  it('lists at most 200 matches, narrows by search and says when nothing matches', async () => {
    render(<ApartmentPicker all={apartments} offered={apartments} selected={[]} onChange={() => undefined} />);
    expect(screen.getAllByRole('checkbox')).toHaveLength(200);
    expect(screen.getByText('Se afișează primele 200 din 250. Restrânge căutarea.')).toBeInTheDocument();

    const search = screen.getByPlaceholderText('Caută după număr, bloc sau scară');
    await userEvent.type(search, '24');
    const numbers = screen.getAllByRole('checkbox').map((box) => /^Ap\. (\d+) · Scara A$/.exec(box.closest('label')?.textContent ?? '')?.[1]);
    expect(numbers).toEqual(['24', '124', '224', '240', '241', '242', '243', '244', '245', '246', '247', '248', '249']);
    await userEvent.clear(search);
    await userEvent.type(search, 'scara b');
    expect(screen.getByText('Niciun apartament nu se potrivește.')).toBeInTheDocument();
  });

  it('names the chosen apartments as removable chips, also those no longer offered', async () => {
    const onChange = vi.fn();
    render(<ApartmentPicker all={apartments} offered={apartments.slice(0, 3)} selected={[2, 90]} onChange={onChange} />);
    await userEvent.click(screen.getByRole('button', { name: 'Scoate apartamentul 90' }));
    expect(onChange).toHaveBeenLastCalledWith([2]);
    await userEvent.click(screen.getByRole('checkbox', { name: 'Ap. 3 · Scara A' }));
    expect(onChange).toHaveBeenLastCalledWith([2, 90, 3]);
    await userEvent.click(screen.getByRole('button', { name: 'Șterge selecția' }));
    expect(onChange).toHaveBeenLastCalledWith([]);
  });
});
