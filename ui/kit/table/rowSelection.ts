export type RowKey = string | number;
export type HeaderCheck = 'all' | 'some' | 'none';

/** The selection with one row's key added or removed. */
export function toggleKey<K extends RowKey>(selected: ReadonlySet<K>, key: K): Set<K> {
  const next = new Set(selected);
  if (next.has(key)) next.delete(key);
  else next.add(key);
  return next;
}

/** Whether every one of the given (non-empty) keys is selected, some are, or none. */
export function headerCheck<K extends RowKey>(selected: ReadonlySet<K>, keys: readonly K[]): HeaderCheck {
  let chosen = 0;
  for (const key of keys) if (selected.has(key)) chosen++;
  if (keys.length > 0 && chosen === keys.length) return 'all';
  return chosen > 0 ? 'some' : 'none';
}

/** Select all: every key of the sorted rows, or nothing when all of them are selected already. */
export function selectAllOrNone<K extends RowKey>(selected: ReadonlySet<K>, keys: readonly K[]): Set<K> {
  return headerCheck(selected, keys) === 'all' ? new Set() : new Set(keys);
}
