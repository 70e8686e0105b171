import { describe, expect, it, vi } from 'vitest';
import { createSelection } from '../createSelection';
import { headerCheck, selectAllOrNone, toggleKey } from './rowSelection';

describe('row selection', () => {
  it('select all twice selects every row, then none; the header check follows', () => {
    const keys = ['a', 'b', 'c'];
    const all = selectAllOrNone(new Set(['b']), keys);
    expect([...all]).toEqual(keys);
    expect(headerCheck(all, keys)).toBe('all');
    const none = selectAllOrNone<string>(all, keys);
    expect(none.size).toBe(0);
    expect(headerCheck(none, keys)).toBe('none');
    expect(headerCheck(toggleKey(none, 'c'), keys)).toBe('some');
    expect(headerCheck(new Set<string>(), [])).toBe('none');
  });

  it('createSelection holds the keys, counts them and tells its listeners', () => {
    const selection = createSelection<number>([1]);
    const listener = vi.fn();
    const stop = selection.subscribe(listener);
    selection.setSelected(new Set([1, 2, 3]));
    expect(selection.count).toBe(3);
    selection.clear();
    expect(selection.count).toBe(0);
    expect(listener).toHaveBeenCalledTimes(2);
    stop();
    selection.setSelected(new Set([4]));
    expect(listener).toHaveBeenCalledTimes(2);
  });
});
