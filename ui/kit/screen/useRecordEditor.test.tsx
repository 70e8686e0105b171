import { act, renderHook } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { ApiError } from '../../core/ApiError';
import { toast } from '../toast';
import { useRecordEditor, type SaveNotice } from './useRecordEditor';

type Values = { name: string; tariff: string };
type Field = 'name' | 'tariff';

function editor(save: (values: Values) => Promise<SaveNotice>) {
  return renderHook(() =>
    useRecordEditor<Values, Field, 'add'>({
      validate: (values) => ({
        ...(values.name === '' ? { name: 'Scrie denumirea.' } : {}),
        ...(values.tariff === 'x' ? { tariff: 'Tariful nu e un număr.' } : {}),
      }),
      save,
      serviceFields: { name: 'name', tariff: 'tariff' },
      failureTitle: 'Nu am putut salva',
    }),
  );
}

afterEach(() => vi.restoreAllMocks());

describe('useRecordEditor', () => {
  it('refuses with every local error at once and sends nothing', async () => {
    const save = vi.fn();
    const { result } = editor(save);
    act(() => result.current.open('add', { name: '', tariff: 'x' }));
    await act(() => result.current.save());
    expect(result.current.state?.errors).toEqual({ name: 'Scrie denumirea.', tariff: 'Tariful nu e un număr.' });
    expect(save).not.toHaveBeenCalled();
  });

  it.each([
    [
      'a refused form: each field beside itself, no toast',
      new ApiError('Datele nu sunt valide.', 422, { errors: { name: ['Există deja.'], tariff: ['Prea mare.', 'Negativ.'] } }),
      { name: 'Există deja.', tariff: 'Prea mare. Negativ.' },
      0,
    ],
    ['any other failure: the form error and a toast', new ApiError('Serverul nu răspunde.', 0), { form: 'Serverul nu răspunde.' }, 1],
  ])('on %s, keeps what was typed', async (_case, failure, errors, toasts) => {
    const toastError = vi.spyOn(toast, 'error').mockReturnValue(0);
    const { result } = editor(() => Promise.reject(failure));
    act(() => result.current.open('add', { name: 'Apă', tariff: '1' }));
    await act(() => result.current.save());
    expect(result.current.state).toMatchObject({ values: { name: 'Apă', tariff: '1' }, errors, saving: false });
    expect(toastError).toHaveBeenCalledTimes(toasts);
  });

  it('closes after a save with its notice, and asks before unsaved changes are dropped', async () => {
    const ok = vi.spyOn(toast, 'ok').mockReturnValue(0);
    const { result } = editor(() => Promise.resolve({ title: 'Salvat.' }));
    act(() => result.current.open('add', { name: '', tariff: '' }));
    act(() => result.current.change({ name: 'Apă', tariff: '' }));
    expect(result.current.dirty).toBe(true);
    act(() => result.current.close());
    expect(result.current).toMatchObject({ asking: true, state: { values: { name: 'Apă' } } });

    await act(() => result.current.save());
    expect(result.current.state).toBeNull();
    expect(ok).toHaveBeenCalledWith('Salvat.', undefined);
  });
});
