import { afterEach, describe, expect, it, vi } from 'vitest';
import { cleanup, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { emptyIncome } from '../../../domain/cashbook/income';
import { IncomeDialog } from './IncomeDialog';

afterEach(cleanup);

describe('IncomeDialog closing', () => {
  it('closes at once when nothing was typed', async () => {
    const onClose = vi.fn();
    render(<IncomeDialog initial={emptyIncome('2026-12-01')} onClose={onClose} onSaved={vi.fn()} />);
    await userEvent.keyboard('{Escape}');
    expect(onClose).toHaveBeenCalledOnce();
  });

  it('asks before losing a typed entry, and staying keeps it', async () => {
    const onClose = vi.fn();
    render(<IncomeDialog initial={emptyIncome('2026-12-01')} onClose={onClose} onSaved={vi.fn()} />);
    await userEvent.type(screen.getByLabelText(/Descriere/), 'Chirie spațiu comercial');
    await userEvent.click(screen.getByRole('button', { name: 'Renunță' }));
    expect(await screen.findByText('Renunți la modificări?')).toBeTruthy();
    await userEvent.click(screen.getByRole('button', { name: 'Continuă editarea' }));
    expect(onClose).not.toHaveBeenCalled();
    expect((screen.getByLabelText(/Descriere/) as HTMLInputElement).value).toBe('Chirie spațiu comercial');

    await userEvent.keyboard('{Escape}');
    await userEvent.click(await screen.findByRole('button', { name: 'Renunță la modificări' }));
    expect(onClose).toHaveBeenCalledOnce();
  });
});
