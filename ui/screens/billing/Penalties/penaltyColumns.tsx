import { Badge } from '../../../kit/Badge';
import { Button } from '../../../kit/Button';
import type { DataTableColumn } from '../../../kit/DataTable';
import { formatDate } from '../../../core/dates';
import { formatDecimal, formatMoney } from '../../../core/format';
import { canWaive, STATUS_LOOK, type Penalty } from '../../../domain/penalties/penaltyTypes';

const DASH = '—';

export function penaltyColumns(onWaive: ((penalty: Penalty) => void) | null): DataTableColumn<Penalty>[] {
  const columns: DataTableColumn<Penalty>[] = [
    { key: 'apartment', header: 'Apartament', identity: true, sample: 'Apartament', cell: (row) => row.apartment },
    { key: 'period', header: 'Perioadă', sample: 'Septembrie 2026', cell: (row) => row.period },
    { key: 'overdue', header: 'Sumă datorată', shortLabel: 'Datorat', numeric: true, sample: '12.345,67', cell: (row) => formatMoney(row.overdue) },
    { key: 'days', header: 'Zile întârziere', numeric: true, sample: '365 zile', cell: (row) => `${row.daysOverdue} zile` },
    {
      key: 'rate',
      header: 'Cotă zilnică',
      numeric: true,
      sample: '0,2000%',
      cell: (row) => (row.dailyRate === null ? DASH : `${formatDecimal(row.dailyRate, 4)}%`),
    },
    { key: 'amount', header: 'Calculată', numeric: true, sample: '1.234,56', cell: (row) => formatMoney(row.amount) },
    { key: 'applied', header: 'Aplicată', numeric: true, sample: '1.234,56', cell: (row) => formatMoney(row.applied) },
    {
      key: 'status',
      header: 'Stare',
      sample: 'Neclasificată',
      cell: (row) => <Badge tone={STATUS_LOOK[row.status].tone}>{STATUS_LOOK[row.status].label}</Badge>,
    },
    { key: 'calculatedAt', header: 'Calculată la', sample: '30.09.2026', cell: (row) => (row.calculatedAt ? formatDate(row.calculatedAt) : DASH) },
  ];
  if (onWaive)
    columns.push({
      key: 'actions',
      header: 'Acțiuni',
      sample: 'Scutește',
      cell: (row) =>
        canWaive(row) ? (
          <Button size="sm" variant="ghost" onClick={() => onWaive(row)}>
            Scutește
          </Button>
        ) : null,
    });
  return columns;
}
