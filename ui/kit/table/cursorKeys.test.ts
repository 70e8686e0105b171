import { describe, expect, it } from 'vitest';
import { nextCursorIndex, rowsPerPage } from './cursorKeys';

describe('nextCursorIndex', () => {
  it.each([
    { key: 'ArrowDown', cursor: null, next: 0 },
    { key: 'ArrowUp', cursor: null, next: 0 },
    { key: 'PageDown', cursor: null, next: 0 },
    { key: 'ArrowDown', cursor: 4, next: 5 },
    { key: 'ArrowDown', cursor: 49, next: 49 },
    { key: 'ArrowUp', cursor: 0, next: 0 },
    { key: 'PageDown', cursor: 45, next: 49 },
    { key: 'PageDown', cursor: 10, next: 22 },
    { key: 'PageUp', cursor: 10, next: 0 },
    { key: 'Home', cursor: 30, next: 0 },
    { key: 'End', cursor: null, next: 49 },
    { key: 'Enter', cursor: 3, next: undefined },
  ])('$key from $cursor goes to $next (50 rows, 12 per page)', ({ key, cursor, next }) => {
    expect(nextCursorIndex(key, cursor, 50, 12)).toBe(next);
  });

  it('does not move in an empty table', () => {
    expect(nextCursorIndex('ArrowDown', null, 0, 12)).toBeUndefined();
  });
});

describe('rowsPerPage', () => {
  it.each([
    { viewport: 600, chrome: 74, row: 36, rows: 14 },
    { viewport: 60, chrome: 74, row: 36, rows: 1 },
    { viewport: 0, chrome: 38, row: 36, rows: 10 },
  ])('fits $rows rows of $row px in $viewport px', ({ viewport, chrome, row, rows }) => {
    expect(rowsPerPage(viewport, chrome, row)).toBe(rows);
  });
});
