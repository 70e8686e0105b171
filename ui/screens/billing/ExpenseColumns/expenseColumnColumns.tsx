import { Badge } from '../../../kit/Badge';
import type { DataTableColumn } from '../../../kit/DataTable';
import { IconButton } from '../../../kit/IconButton';
import { Switch } from '../../../kit/Switch';
import { distributionMethodLabel, utilityTypeLabel } from '../../../domain/expenseColumns/expenseCategory';
import { formatDecimal } from '../../../core/format';
import type { ColumnRow } from './columnRows';

export interface ColumnActions {
  canWrite: boolean;
  /** A move is running: every up and down button waits. */
  moving: boolean;
  total: number;
  onMove: (row: ColumnRow, step: -1 | 1) => void;
  onShown: (row: ColumnRow, shown: boolean) => void;
  onEdit: (row: ColumnRow) => void;
  onRemove: (row: ColumnRow) => void;
}

const DASH = '—';

export function expenseColumnColumns(actions: ColumnActions): DataTableColumn<ColumnRow>[] {
  const columns: DataTableColumn<ColumnRow>[] = [
    {
      key: 'position',
      header: 'Ordine',
      width: actions.canWrite ? 120 : 72,
      numeric: !actions.canWrite,
      cell: (row) =>
        actions.canWrite ? (
          <span className="expense-columns-order">
            <span className="expense-columns-order__number">{row.position}</span>
            <IconButton
              size="sm"
              icon="chevron-up"
              label={`Mută mai sus: ${row.column.name}`}
              disabled={actions.moving || row.position === 1}
              onClick={() => actions.onMove(row, -1)}
            />
            <IconButton
              size="sm"
              icon="chevron-down"
              label={`Mută mai jos: ${row.column.name}`}
              disabled={actions.moving || row.position === actions.total}
              onClick={() => actions.onMove(row, 1)}
            />
          </span>
        ) : (
          row.position
        ),
    },
    {
      key: 'name',
      header: 'Coloana',
      width: 220,
      grow: true,
      identity: true,
      sample: 'Energie electrică scară',
      cell: (row) => (
        <span className="expense-columns-name">
          <span className={row.column.is_active ? 'expense-columns-name__text' : 'expense-columns-name__text is-hidden'}>{row.column.name}</span>
          <span className="expense-columns-name__method">{distributionMethodLabel(row.column.distribution_method)}</span>
        </span>
      ),
    },
    {
      key: 'method',
      header: 'Repartizare',
      sample: 'Pe consum (contor)',
      width: 190,
      priority: 'low',
      cell: (row) => distributionMethodLabel(row.column.distribution_method),
    },
    {
      key: 'meter',
      header: 'Contor',
      sample: 'Apă caldă (mc)',
      width: 140,
      priority: 'normal',
      cell: (row) => (row.column.utility_type ? utilityTypeLabel(row.column.utility_type) : DASH),
    },
    {
      key: 'tariff',
      header: 'Tarif',
      width: 96,
      numeric: true,
      priority: 'normal',
      cell: (row) => (row.column.tariff === null ? DASH : formatDecimal(row.column.tariff, 4)),
    },
    {
      key: 'nature',
      header: 'Natură',
      sample: 'Fond reparații',
      width: 130,
      priority: 'high',
      cell: (row) => (row.nature === 'Cheltuială' ? row.nature : <Badge tone="info">{row.nature}</Badge>),
    },
    {
      key: 'shown',
      header: 'Se afișează',
      width: 110,
      align: 'center',
      cell: (row) => (
        <Switch
          checked={row.column.is_active}
          disabled={!actions.canWrite}
          ariaLabel={`Se afișează: ${row.column.name}`}
          onChange={(shown) => actions.onShown(row, shown)}
        />
      ),
    },
  ];
  if (actions.canWrite)
    columns.push({
      key: 'actions',
      header: 'Acțiuni',
      width: 96,
      align: 'center',
      cell: (row) => (
        <span className="expense-columns-actions">
          <IconButton size="sm" icon="edit" label={`Editează: ${row.column.name}`} onClick={() => actions.onEdit(row)} />
          <IconButton size="sm" icon="trash" label={`Scoate: ${row.column.name}`} onClick={() => actions.onRemove(row)} />
        </span>
      ),
    });
  return columns;
}
