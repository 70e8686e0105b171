import type { RowKey } from './table/rowSelection';

export type Selection<K extends RowKey = RowKey> = {
  readonly selected: ReadonlySet<K>;
  readonly count: number;
  setSelected(next: ReadonlySet<K>): void;
  clear(): void;
  subscribe(listener: () => void): () => void;
};

/** A small holder for a table's selection, shared between the table and the screen's bulk actions. */
export function createSelection<K extends RowKey = RowKey>(initial: Iterable<K> = []): Selection<K> {
  let selected: ReadonlySet<K> = new Set(initial);
  const listeners = new Set<() => void>();
  const set = (next: ReadonlySet<K>) => {
    selected = next;
    for (const listener of [...listeners]) listener();
  };
  return {
    get selected() {
      return selected;
    },
    get count() {
      return selected.size;
    },
    setSelected: (next) => set(new Set(next)),
    clear: () => set(new Set()),
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
  };
}
