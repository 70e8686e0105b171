import { act, renderHook, waitFor } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { markDataChanged } from '../../core/dataChanged';
import { useResource, type ResourceLoad } from './useResource';

/** A loader whose calls wait until the test settles them. */
function heldLoader<T>() {
  const calls: { context: ResourceLoad<T>; resolve: (value: T) => void; reject: (error: unknown) => void }[] = [];
  const load = vi.fn(
    (context: ResourceLoad<T>) =>
      new Promise<T>((resolve, reject) => {
        calls.push({ context, resolve, reject });
      }),
  );
  return { load, calls };
}

describe('useResource', () => {
  it('aborts the load it replaces and the one running when the screen is left; late answers are ignored', async () => {
    const { load, calls } = heldLoader<string>();
    const { result, rerender, unmount } = renderHook(({ id }) => useResource((context) => load(context), [id]), { initialProps: { id: 1 } });
    rerender({ id: 2 });
    await waitFor(() => expect(calls).toHaveLength(2));
    expect(calls[0]?.context.signal.aborted).toBe(true);
    act(() => calls[0]?.resolve('old'));
    act(() => calls[1]?.resolve('new'));
    await waitFor(() => expect(result.current.data).toBe('new'));
    expect(result.current.loading).toBe(false);

    act(() => result.current.reload());
    await waitFor(() => expect(calls).toHaveLength(3));
    unmount();
    expect(calls[2]?.context.signal.aborted).toBe(true);
  });

  it('keeps the data through a quiet reload and drops it on a restart; a failure is the error state', async () => {
    const { load, calls } = heldLoader<string>();
    const { result } = renderHook(() => useResource((context) => load(context), []));
    act(() => calls[0]?.resolve('first'));
    await waitFor(() => expect(result.current.data).toBe('first'));

    act(() => result.current.reload());
    expect(result.current).toMatchObject({ data: 'first', loading: true });
    act(() => calls[1]?.reject(new Error('Căzut')));
    await waitFor(() => expect(result.current.error).toEqual(new Error('Căzut')));

    act(() => result.current.restart());
    expect(result.current).toMatchObject({ data: undefined, loading: true, error: null });
  });

  it('shows the pages of a long list as they come, and only on a load that starts empty', async () => {
    const { load, calls } = heldLoader<number[]>();
    const { result } = renderHook(() => useResource((context) => load(context), []));
    act(() => calls[0]?.context.showPartial([1]));
    await waitFor(() => expect(result.current).toMatchObject({ data: [1], partial: true, loading: true }));
    act(() => calls[0]?.resolve([1, 2]));
    await waitFor(() => expect(result.current).toMatchObject({ data: [1, 2], partial: false }));

    act(() => result.current.reload());
    act(() => calls[1]?.context.showPartial([9]));
    expect(result.current.data).toEqual([1, 2]);
  });

  it('reloads on a write elsewhere, but not on the screen\'s own writes', async () => {
    const { load, calls } = heldLoader<string>();
    const { result } = renderHook(() => useResource((context) => load(context), []));
    act(() => calls[0]?.resolve('a'));
    await waitFor(() => expect(result.current.data).toBe('a'));

    await act(() => result.current.write(async () => markDataChanged('PUT')));
    expect(calls).toHaveLength(1);
    act(() => markDataChanged('POST'));
    await waitFor(() => expect(calls).toHaveLength(2));
    act(() => markDataChanged('GET'));
    expect(calls).toHaveLength(2);
  });
});
