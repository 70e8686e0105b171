import { afterEach, describe, expect, it, vi } from 'vitest';
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { ConfirmDialog } from './ConfirmDialog';

afterEach(cleanup);

describe('ConfirmDialog', () => {
  it('confirms by the button and by submitting, with the default labels', async () => {
    const user = userEvent.setup();
    const onConfirm = vi.fn();
    const onClose = vi.fn();
    render(<ConfirmDialog title="Închizi luna?" message="Nu se mai poate modifica." onConfirm={onConfirm} onClose={onClose} />);
    expect(screen.getByRole('dialog', { name: 'Închizi luna?' })).toHaveAccessibleDescription('Nu se mai poate modifica.');

    await user.click(screen.getByRole('button', { name: 'Confirmă' }));
    fireEvent.submit(screen.getByRole('button', { name: 'Confirmă' }).closest('form') as HTMLFormElement);
    expect(onConfirm).toHaveBeenCalledTimes(2);

    await user.click(screen.getByRole('button', { name: 'Renunță' }));
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it('draws the confirm button in the danger style for the danger tone', () => {
    render(<ConfirmDialog title="Ștergi?" tone="danger" confirmLabel="Șterge" onConfirm={() => {}} onClose={() => {}} />);
    expect(screen.getByRole('button', { name: 'Șterge' })).toHaveClass('btn--danger');
  });

  it('while busy: cancel disabled, confirm in progress, nothing confirms or closes it again', async () => {
    const user = userEvent.setup();
    const onConfirm = vi.fn();
    const onClose = vi.fn();
    render(<ConfirmDialog busy title="Se trimite" onConfirm={onConfirm} onClose={onClose} />);
    const confirm = screen.getByRole('button', { name: 'Confirmă' });
    expect(confirm).toBeDisabled();
    expect(confirm).toHaveAttribute('aria-busy', 'true');
    expect(screen.getByRole('button', { name: 'Renunță' })).toBeDisabled();

    await user.keyboard('{Escape}');
    await user.click(screen.getByRole('button', { name: 'Închide' }));
    expect(screen.getByRole('dialog')).toBeInTheDocument();
    expect(onClose).not.toHaveBeenCalled();
    expect(onConfirm).not.toHaveBeenCalled();
  });
});
