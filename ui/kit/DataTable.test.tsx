import { describe, expect, it, vi } from 'vitest';
import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { DataTable, type DataTableColumn } from './DataTable';

type Row = { id: number; name: string };
const columns: DataTableColumn<Row>[] = [{ key: 'name', header: 'Nume', sortValue: (row) => row.name }];
const rowKey = (row: Row) => row.id;

// jsdom lays nothing out, so no body rows are drawn here: these are the states around them (rows: browser tests).
describe('DataTable states', () => {
  it('shows 16 fading placeholder rows while loading', () => {
    const { container } = render(<DataTable rows={[]} columns={columns} rowKey={rowKey} loading />);
    const placeholders = container.querySelectorAll<HTMLElement>('.table__row--placeholder');
    expect(placeholders).toHaveLength(16);
    expect(placeholders[0]?.style.opacity).toBe('1');
    expect(Number(placeholders[5]?.style.opacity)).toBeCloseTo(0.65);
    expect(placeholders[15]?.style.opacity).toBe('0.12');
    expect(screen.getByRole('grid')).toHaveAttribute('aria-busy', 'true');
  });

  it.each([
    { props: {}, text: 'Niciun rând.' },
    { props: { emptyLabel: 'Niciun apartament.' }, text: 'Niciun apartament.' },
    { props: { empty: <b>Adaugă primul apartament</b> }, text: 'Adaugă primul apartament' },
  ])('an empty table reads "$text"', ({ props, text }) => {
    render(<DataTable rows={[]} columns={columns} rowKey={rowKey} {...props} />);
    expect(screen.getByText(text)).toBeInTheDocument();
  });

  it('with a controlled sort only reports the click', async () => {
    const onSortChange = vi.fn();
    render(<DataTable rows={[{ id: 1, name: 'Ana' }]} columns={columns} rowKey={rowKey} sort={null} onSortChange={onSortChange} />);
    await userEvent.click(screen.getByRole('button', { name: /Nume/ }));
    expect(onSortChange).toHaveBeenCalledWith({ key: 'name', dir: 'asc' });
    expect(screen.getByRole('columnheader', { name: /Nume/ })).toHaveAttribute('aria-sort', 'none');
  });
});
