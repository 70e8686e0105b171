import type { GridGroup, GridPage, GridRow } from '../../../domain/meters/meterTypes';

export const PAGE_SIZE = 100;
const WAIT_POLL_MS = 40;
const WAIT_LIMIT_MS = 4000;

export interface PageRequest {
  page: number;
  after: string | null;
  offset: number;
  withTotal: boolean;
  signal: AbortSignal;
}

/**
 * The grid's rows, loaded a page of 100 at a time around what is on screen. A reset starts a new generation:
 * answers of an older one are dropped, so a slow page of the previous filters never lands in the new list.
 */
export class GridPager {
  private generation = 0;
  private controller = new AbortController();
  private readonly pages = new Map<number, GridRow[]>();
  private readonly stale = new Set<number>();
  /** The cursor that starts page p, returned with page p − 1. */
  private readonly cursors = new Map<number, string>();
  private readonly inFlight = new Set<number>();
  total: number | null = null;
  groups: GridGroup[] = [];
  error: unknown = null;
  /** Rises with every change a view must draw. */
  version = 0;

  constructor(
    private readonly load: (request: PageRequest) => Promise<GridPage>,
    private readonly onChange: () => void,
  ) {}

  private changed(): void {
    this.version++;
    this.onChange();
  }

  get pageCount(): number {
    return this.total === null ? 0 : Math.ceil(this.total / PAGE_SIZE);
  }

  /** Forgets every row and loads the first page with the total. */
  reset(): void {
    this.controller.abort();
    this.controller = new AbortController();
    this.generation++;
    this.pages.clear();
    this.stale.clear();
    this.cursors.clear();
    this.inFlight.clear();
    this.total = null;
    this.groups = [];
    this.error = null;
    this.changed();
    void this.loadPage(0, true);
  }

  /** Keeps the rows on screen while the first page and then the visible ones load again. */
  async refresh(firstRow: number, lastRow: number): Promise<void> {
    const [first, last] = this.pageRange(firstRow, lastRow);
    // Pages away from the screen are forgotten rather than kept stale: they load again when scrolled to.
    for (const page of [...this.pages.keys()]) {
      if (page === 0 || (page >= first && page <= last)) this.stale.add(page);
      else this.pages.delete(page);
    }
    this.changed();
    await this.loadPage(0, true);
    this.ensureRange(firstRow, lastRow);
  }

  get reloading(): boolean {
    return this.stale.size > 0;
  }

  close(): void {
    this.controller.abort();
    this.generation++;
  }

  row(ordinal: number): GridRow | undefined {
    return this.pages.get(Math.floor(ordinal / PAGE_SIZE))?.[ordinal % PAGE_SIZE];
  }

  /** Every loaded row with its position, in order. */
  loadedRows(): { ordinal: number; row: GridRow }[] {
    const rows: { ordinal: number; row: GridRow }[] = [];
    for (const page of [...this.pages.keys()].sort((a, b) => a - b))
      this.pages.get(page)?.forEach((row, index) => rows.push({ ordinal: page * PAGE_SIZE + index, row }));
    return rows;
  }

  /** Loads the pages of the rows on screen and one page either side. */
  ensureRange(firstRow: number, lastRow: number): void {
    if (this.total === null) return;
    const [first, last] = this.pageRange(firstRow, lastRow);
    for (let page = first; page <= last; page++)
      if (!this.pages.has(page) || this.stale.has(page)) void this.loadPage(page, false);
  }

  private pageRange(firstRow: number, lastRow: number): [number, number] {
    return [Math.max(0, Math.floor(firstRow / PAGE_SIZE) - 1), Math.min(this.pageCount - 1, Math.floor(lastRow / PAGE_SIZE) + 1)];
  }

  private async loadPage(page: number, withTotal: boolean): Promise<void> {
    if (this.inFlight.has(page)) return;
    const generation = this.generation;
    this.inFlight.add(page);
    try {
      const answer = await this.load({
        page,
        after: page > 0 ? (this.cursors.get(page) ?? null) : null,
        offset: page * PAGE_SIZE,
        withTotal,
        signal: this.controller.signal,
      });
      if (generation !== this.generation) return;
      this.pages.set(page, answer.rows);
      this.stale.delete(page);
      if (answer.nextCursor) this.cursors.set(page + 1, answer.nextCursor);
      if (withTotal) {
        this.total = answer.total ?? answer.rows.length;
        this.groups = answer.groups ?? [];
        // Pages past the new end belong to rows that no longer pass the filters.
        for (const known of [...this.pages.keys()]) if (known >= this.pageCount && known > 0) this.pages.delete(known);
      }
      this.error = null;
    } catch (error) {
      if (generation !== this.generation) return;
      this.error = error;
    } finally {
      if (generation === this.generation) {
        this.inFlight.delete(page);
        this.changed();
      }
    }
  }

  /** The row at `ordinal`, loading its page when needed; undefined after 4 seconds without it. */
  async waitForRow(ordinal: number, pause = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms))): Promise<GridRow | undefined> {
    const generation = this.generation;
    this.ensureRange(ordinal, ordinal);
    for (let waited = 0; waited <= WAIT_LIMIT_MS; waited += WAIT_POLL_MS) {
      const row = this.row(ordinal);
      if (row || generation !== this.generation) return row;
      await pause(WAIT_POLL_MS);
    }
    return undefined;
  }
}

export type DisplayItem = { kind: 'group'; group: GridGroup } | { kind: 'row'; ordinal: number };

/** A header before each group's rows; without groups the rows alone. */
export function displayItems(total: number, groups: readonly GridGroup[]): DisplayItem[] {
  const items: DisplayItem[] = [];
  let ordinal = 0;
  for (const group of groups) {
    items.push({ kind: 'group', group });
    for (let i = 0; i < group.count && ordinal < total; i++) items.push({ kind: 'row', ordinal: ordinal++ });
  }
  while (ordinal < total) items.push({ kind: 'row', ordinal: ordinal++ });
  return items;
}
