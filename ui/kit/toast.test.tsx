import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { toast } from './toast';
import { ToastStack } from './ToastStack';
import { clearToasts } from './toastStore';

beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  act(() => clearToasts());
  cleanup();
  vi.useRealTimers();
});

const titles = () => Array.from(document.querySelectorAll('.toast__title'), (node) => node.textContent);

describe('toast without a stack on the page', () => {
  it('draws its own container on first use', () => {
    act(() => void toast('Salvat'));
    const host = document.querySelector('.toast-host');
    expect(host).toHaveTextContent('Salvat');
    act(() => void toast('Încă o dată'));
    expect(document.querySelectorAll('.toast-host')).toHaveLength(1);
  });
});

describe('toast', () => {
  beforeEach(() => {
    document.querySelector('.toast-host')?.remove();
    render(<ToastStack />);
  });

  it('keeps at most four on screen, dropping the oldest', () => {
    act(() => {
      ['Unu', 'Doi', 'Trei', 'Patru', 'Cinci'].forEach((title) => toast.info(title));
    });
    expect(titles()).toEqual(['Doi', 'Trei', 'Patru', 'Cinci']);
  });

  it.each([
    { kind: 'success', show: () => toast('Salvat'), lasts: 3600 },
    { kind: 'warning', show: () => toast.warn('Atenție'), lasts: 3600 },
    { kind: 'error', show: () => toast.error(new Error('Serverul nu răspunde')), lasts: 6000 },
    { kind: 'own duration', show: () => toast.show({ title: 'Gata', duration: 1000 }), lasts: 1000 },
  ])('removes a $kind toast after $lasts ms', ({ show, lasts }) => {
    act(() => void show());
    act(() => vi.advanceTimersByTime(lasts - 1));
    expect(titles()).toHaveLength(1);
    act(() => vi.advanceTimersByTime(1));
    expect(titles()).toHaveLength(0);
  });

  it('keeps the timers of the survivors when the oldest is dropped', () => {
    act(() => void toast.error('primul'));
    act(() => vi.advanceTimersByTime(3000));
    act(() => {
      ['b', 'c', 'd', 'e'].forEach((title) => toast.info(title));
    });
    act(() => vi.advanceTimersByTime(3599));
    expect(titles()).toEqual(['b', 'c', 'd', 'e']);
    act(() => vi.advanceTimersByTime(1));
    expect(titles()).toEqual([]);
  });

  it('shows an error with its message and the default title, announced as an alert', () => {
    act(() => void toast.error(new Error('Perioada este închisă')));
    const alert = screen.getByRole('alert');
    expect(alert).toHaveTextContent('Acțiunea nu a reușit');
    expect(alert).toHaveTextContent('Perioada este închisă');
  });

  it('runs the action once and closes; the close button and dismiss close too', () => {
    const undo = vi.fn();
    let id = 0;
    act(() => {
      toast.show({ title: 'Șters', tone: 'info', action: { label: 'Anulează', onClick: undo } });
      id = toast.ok('Salvat');
    });
    fireEvent.click(screen.getByRole('button', { name: 'Anulează' }));
    expect(undo).toHaveBeenCalledTimes(1);
    expect(titles()).toEqual(['Salvat']);

    act(() => toast.dismiss(id));
    expect(titles()).toEqual([]);

    act(() => void toast.warn('Încă unul'));
    fireEvent.click(screen.getByRole('button', { name: 'Închide' }));
    expect(titles()).toEqual([]);
  });

  it('returns a new id for every call', () => {
    let ids: number[] = [];
    act(() => {
      ids = [toast('a'), toast.info('b'), toast.error('c')];
    });
    expect(new Set(ids).size).toBe(3);
  });
});
