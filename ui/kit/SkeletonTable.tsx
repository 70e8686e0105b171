import { Skeleton } from './Skeleton';
import './states.css';

export type SkeletonTableProps = {
  /** A column count, or the columns' relative widths. */
  columns?: number | number[];
  rows?: number;
  header?: boolean;
};

/** Bar width of a body cell: varied, but the same on every draw. */
export function skeletonCellWidth(row: number, column: number): string {
  return `${52 + ((row * 7 + column * 23) % 40)}%`;
}

export function SkeletonTable({ columns = 5, rows = 12, header = true }: SkeletonTableProps) {
  const widths = typeof columns === 'number' ? Array.from({ length: columns }, () => 1) : columns;
  const template = widths.map((w) => `${w}fr`).join(' ');
  return (
    <div className="skeleton-table" aria-busy="true">
      {header && (
        <div className="skeleton-table__head" style={{ gridTemplateColumns: template }}>
          {widths.map((_, column) => (
            <Skeleton key={column} w="60%" h={8} />
          ))}
        </div>
      )}
      {Array.from({ length: rows }, (_, row) => (
        <div key={row} className="skeleton-table__row" style={{ gridTemplateColumns: template }}>
          {widths.map((_, column) => (
            <Skeleton key={column} w={skeletonCellWidth(row, column)} h={9} />
          ))}
        </div>
      ))}
    </div>
  );
}
