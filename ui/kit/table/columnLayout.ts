import type { FontRole, MeasureText } from './measureText';

export type ColumnPriority = 'essential' | 'high' | 'normal' | 'low';

/** What the layout needs to know of a column. */
export type LayoutColumn = {
  key: string;
  label?: string;
  shortLabel?: string;
  sample?: string;
  width?: number;
  minWidth?: number;
  maxWidth?: number;
  flex?: number;
  priority?: ColumnPriority;
  hideable?: boolean;
  numeric?: boolean;
  sortable?: boolean;
  identity?: boolean;
};

export type LayoutInput = {
  columns: readonly LayoutColumn[];
  containerWidth: number;
  selectable?: boolean;
  maxVisibleColumns?: number;
  /** The set-aside columns are shown. */
  expanded?: boolean;
  frozenFirstColumn?: boolean;
  measure: MeasureText;
};

export type ColumnSlot = {
  key: string;
  /** 0 for hidden and set-aside columns. */
  width: number;
  hidden: boolean;
  setAside: boolean;
  /** The header shows the short label, with the full label as tooltip. */
  showShort: boolean;
  /** Left offset while frozen, measured from the table's left edge. */
  frozenLeft: number | null;
  lastFrozen: boolean;
};

export type ColumnLayout = {
  slots: ColumnSlot[];
  /** Hidden (by width) columns, left to right. */
  hiddenKeys: string[];
  setAsideKeys: string[];
  /** The column-toggle column, present when some columns can be set aside. */
  toggle: { count: number; expanded: boolean } | null;
  selectionWidth: number;
  toggleWidth: number;
  /** Spare width after the columns, taken by a filler column. */
  filler: number;
  /** Width of everything drawn: selection, columns, toggle and filler. */
  contentWidth: number;
  /** Whether the selection column is frozen (any column is). */
  frozen: boolean;
};

export const HEADER_PADDING = 24;
export const SORT_INDICATOR = 17;
export const MIN_COLUMN = 40;
export const DEFAULT_WIDTH = 160;
export const SELECTION_COLUMN = 38;
export const TOGGLE_COLUMN = 128;
const FROZEN_SHARE = 0.55;
const SHRINK_PASSES = 6;
const GROW_PASSES = 3;

const IMPORTANCE: Record<ColumnPriority, number> = { low: 0, normal: 1, high: 2, essential: 3 };

type Sized = { column: LayoutColumn; header: number; soft: number; hard: number; preferred: number };

function sizeColumn(column: LayoutColumn, measure: MeasureText): Sized {
  const sortSpace = column.sortable ? SORT_INDICATOR : 0;
  const header = column.label ? measure('header', column.label) + HEADER_PADDING + sortSpace : 0;
  const short = column.shortLabel ? measure('header', column.shortLabel) + HEADER_PADDING + sortSpace : header;
  const role: FontRole = column.numeric ? 'mono' : 'cell';
  const sample = column.sample ? measure(role, column.sample) + HEADER_PADDING : 0;
  const minimum = Math.max(column.minWidth ?? 0, sample, MIN_COLUMN);
  const soft = Math.max(minimum, header);
  return {
    column,
    header,
    soft,
    hard: Math.max(minimum, Math.min(header, short)),
    preferred: Math.max(soft, column.width ?? DEFAULT_WIDTH),
  };
}

function isHideable(column: LayoutColumn): boolean {
  return column.hideable ?? (column.priority ?? 'essential') !== 'essential';
}

const sum = (values: readonly number[]) => values.reduce((total, value) => total + value, 0);

/** Hides the least important hideable columns (rightmost first among equals) until the soft widths fit. */
function hideForWidth(sized: readonly Sized[], available: number): Set<string> {
  const hidden = new Set<string>();
  let total = sum(sized.map((entry) => entry.soft));
  while (total > available) {
    let victim: Sized | null = null;
    for (const entry of sized) {
      if (hidden.has(entry.column.key) || !isHideable(entry.column)) continue;
      const importance = IMPORTANCE[entry.column.priority ?? 'essential'];
      // <= so that the rightmost of equally important columns wins.
      if (!victim || importance <= IMPORTANCE[victim.column.priority ?? 'essential']) victim = entry;
    }
    if (!victim) break;
    hidden.add(victim.column.key);
    total -= victim.soft;
  }
  return hidden;
}

/** Hideable columns after the first `max` visible ones. */
function columnsBeyond(visible: readonly Sized[], max: number): Set<string> {
  const beyond = new Set<string>();
  visible.forEach((entry, index) => {
    if (index >= max && isHideable(entry.column)) beyond.add(entry.column.key);
  });
  return beyond;
}

/** Widths between base and target: shrunk towards base, or grown by flex up to maxWidth, to meet `available`. */
function distribute(visible: readonly Sized[], useHard: boolean, available: number): number[] {
  const work = visible.map((entry) => {
    const base = useHard ? entry.hard : entry.soft;
    const max = entry.column.maxWidth ?? Infinity;
    return { base, max, flex: entry.column.flex ?? 0, width: Math.max(base, Math.min(entry.preferred, max)) };
  });
  const total = () => sum(work.map((entry) => entry.width));
  for (let pass = 0; pass < SHRINK_PASSES; pass++) {
    const excess = total() - available;
    const room = sum(work.map((entry) => entry.width - entry.base));
    if (excess <= 0.01 || room <= 0.01) break;
    const share = Math.min(1, excess / room);
    for (const entry of work) entry.width = Math.max(entry.base, entry.width - (entry.width - entry.base) * share);
  }
  for (let pass = 0; pass < GROW_PASSES; pass++) {
    const spare = available - total();
    const growing = work.filter((entry) => entry.flex > 0 && entry.width < entry.max);
    const weight = sum(growing.map((entry) => entry.flex));
    if (spare <= 0.01 || weight <= 0) break;
    for (const entry of growing) entry.width = Math.min(entry.max, entry.width + (spare * entry.flex) / weight);
  }
  return work.map((entry) => entry.width);
}

/** Rounds each width so that the running totals are whole: the rounded widths add up to the rounded total. */
export function roundCumulatively(widths: readonly number[]): number[] {
  let exact = 0;
  let rounded = 0;
  return widths.map((width) => {
    exact += width;
    const next = Math.round(exact);
    const result = next - rounded;
    rounded = next;
    return result;
  });
}

/** Widths, hidden columns, set-aside columns and frozen columns of a table at a container width. */
export function computeColumnLayout(input: LayoutInput): ColumnLayout {
  const { columns, containerWidth, measure } = input;
  const selectionWidth = input.selectable ? SELECTION_COLUMN : 0;
  const available = Math.max(0, containerWidth - selectionWidth);
  const sized = columns.map((column) => sizeColumn(column, measure));

  const hidden = hideForWidth(sized, available);
  const shown = sized.filter((entry) => !hidden.has(entry.column.key));
  const beyond = input.maxVisibleColumns != null ? columnsBeyond(shown, input.maxVisibleColumns) : new Set<string>();
  const expanded = Boolean(input.expanded) && beyond.size > 0;
  const setAside = expanded ? new Set<string>() : beyond;
  const visible = shown.filter((entry) => !setAside.has(entry.column.key));
  const toggleWidth = beyond.size > 0 ? TOGGLE_COLUMN : 0;
  const room = Math.max(0, available - toggleWidth);

  const softFits = sum(visible.map((entry) => entry.soft)) <= room;
  const widths = roundCumulatively(distribute(visible, !softFits, room));
  const widthOf = new Map(visible.map((entry, i) => [entry.column.key, widths[i] ?? 0]));

  const columnsWidth = sum(widths);
  const filler = Math.max(0, room - columnsWidth);
  const contentWidth = selectionWidth + columnsWidth + toggleWidth + filler;
  const frozenKeys = frozenColumns(visible, widthOf, selectionWidth, containerWidth, contentWidth, input.frozenFirstColumn);

  let left = selectionWidth;
  const slots = sized.map((entry): ColumnSlot => {
    const key = entry.column.key;
    const width = widthOf.get(key) ?? 0;
    const frozen = frozenKeys.includes(key);
    const slot: ColumnSlot = {
      key,
      width,
      hidden: hidden.has(key),
      setAside: setAside.has(key),
      showShort: Boolean(entry.column.shortLabel) && width > 0 && width < entry.header,
      frozenLeft: frozen ? left : null,
      lastFrozen: frozen && key === frozenKeys[frozenKeys.length - 1],
    };
    left += width;
    return slot;
  });

  return {
    slots,
    hiddenKeys: sized.filter((entry) => hidden.has(entry.column.key)).map((entry) => entry.column.key),
    setAsideKeys: [...setAside],
    toggle: beyond.size > 0 ? { count: beyond.size, expanded } : null,
    selectionWidth,
    toggleWidth,
    filler,
    contentWidth,
    frozen: frozenKeys.length > 0,
  };
}

/** Leading columns up to the identity column (or the first), while they take at most 55 % of the container. */
function frozenColumns(
  visible: readonly Sized[],
  widthOf: ReadonlyMap<string, number>,
  selectionWidth: number,
  containerWidth: number,
  contentWidth: number,
  frozenFirstColumn: boolean | undefined,
): string[] {
  if (contentWidth <= containerWidth) return [];
  const identity = visible.findIndex((entry) => entry.column.identity);
  const last = identity >= 0 ? identity : frozenFirstColumn ? 0 : -1;
  const keys: string[] = [];
  let total = selectionWidth;
  for (const entry of visible.slice(0, last + 1)) {
    const key = entry.column.key;
    total += widthOf.get(key) ?? 0;
    if (total > containerWidth * FROZEN_SHARE) break;
    keys.push(key);
  }
  return keys;
}
