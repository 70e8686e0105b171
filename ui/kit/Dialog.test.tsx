import { useState } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { cleanup, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { Dialog } from './Dialog';
import { Button } from './Button';
import { Input } from './Input';

function Harness({ onSubmit }: { onSubmit?: () => void }) {
  const [open, setOpen] = useState(false);
  return (
    <>
      <Button onClick={() => setOpen(true)}>Deschide</Button>
      <Dialog
        open={open}
        onClose={() => setOpen(false)}
        title="Factură nouă"
        onSubmit={onSubmit}
        footer={<Button type="submit">Salvează</Button>}
      >
        <Input aria-label="Număr" />
        <Input aria-label="Sumă" disabled />
      </Dialog>
    </>
  );
}

afterEach(cleanup);

describe('Dialog', () => {
  it('moves focus inside, keeps Tab inside, locks scrolling and gives everything back on close', async () => {
    const user = userEvent.setup();
    render(<Harness />);
    const opener = screen.getByRole('button', { name: 'Deschide' });
    await user.click(opener);

    const dialog = screen.getByRole('dialog', { name: 'Factură nouă' });
    expect(dialog).toHaveAttribute('aria-modal', 'true');
    const close = screen.getByRole('button', { name: 'Închide' });
    const save = screen.getByRole('button', { name: 'Salvează' });
    expect(close).toHaveFocus();
    expect(document.body.style.overflow).toBe('hidden');

    // The disabled input is skipped; the ends wrap both ways.
    await user.tab();
    expect(screen.getByLabelText('Număr')).toHaveFocus();
    await user.tab();
    expect(save).toHaveFocus();
    await user.tab();
    expect(close).toHaveFocus();
    await user.tab({ shift: true });
    expect(save).toHaveFocus();

    await user.keyboard('{Escape}');
    expect(screen.queryByRole('dialog')).not.toBeInTheDocument();
    expect(opener).toHaveFocus();
    expect(document.body.style.overflow).toBe('');
  });

  it('submits through its own handler only, never the platform form submission', async () => {
    const user = userEvent.setup();
    const onSubmit = vi.fn();
    const nativeSubmit = vi.fn();
    window.addEventListener('submit', nativeSubmit);
    render(<Harness onSubmit={onSubmit} />);
    await user.click(screen.getByRole('button', { name: 'Deschide' }));

    await user.type(screen.getByLabelText('Număr'), '12{Enter}');
    await user.click(screen.getByRole('button', { name: 'Salvează' }));

    expect(onSubmit).toHaveBeenCalledTimes(2);
    // Stopped at the form: the event reached no outer listener and did no default action.
    expect(nativeSubmit).not.toHaveBeenCalled();
    window.removeEventListener('submit', nativeSubmit);
  });

  it('does not submit the dialog it was opened from', async () => {
    const user = userEvent.setup();
    const outer = vi.fn();
    const inner = vi.fn();
    function Nested() {
      const [innerOpen, setInnerOpen] = useState(false);
      return (
        <Dialog open onClose={() => {}} title="Exterior" onSubmit={outer}>
          <Button onClick={() => setInnerOpen(true)}>Mai mult</Button>
          <Dialog open={innerOpen} onClose={() => setInnerOpen(false)} title="Interior" onSubmit={inner}>
            <Button type="submit">Aplică</Button>
          </Dialog>
        </Dialog>
      );
    }
    render(<Nested />);
    await user.click(screen.getByRole('button', { name: 'Mai mult' }));
    await user.click(screen.getByRole('button', { name: 'Aplică' }));
    expect(inner).toHaveBeenCalledTimes(1);
    expect(outer).not.toHaveBeenCalled();
  });
});
