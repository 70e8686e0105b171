/** Rows per Page Down when the viewport's row count is not known yet. */
export const DEFAULT_PAGE_ROWS = 10;

/**
 * The cursor row after a navigation key, or undefined when the key does not move the cursor.
 * From no cursor, every movement starts at the first row.
 */
export function nextCursorIndex(key: string, cursor: number | null, rowCount: number, pageRows: number): number | undefined {
  if (rowCount === 0) return undefined;
  const last = rowCount - 1;
  const page = Math.max(1, pageRows);
  const clamp = (index: number) => Math.min(last, Math.max(0, index));
  switch (key) {
    case 'ArrowDown':
      return cursor === null ? 0 : clamp(cursor + 1);
    case 'ArrowUp':
      return cursor === null ? 0 : clamp(cursor - 1);
    case 'Home':
      return 0;
    case 'End':
      return last;
    case 'PageDown':
      return cursor === null ? 0 : clamp(cursor + page);
    case 'PageUp':
      return cursor === null ? 0 : clamp(cursor - page);
    default:
      return undefined;
  }
}

/** Whole rows that fit between header and footer. */
export function rowsPerPage(viewportHeight: number, chrome: number, rowHeight: number): number {
  if (!(viewportHeight > 0) || !(rowHeight > 0)) return DEFAULT_PAGE_ROWS;
  return Math.max(1, Math.floor((viewportHeight - chrome) / rowHeight));
}
