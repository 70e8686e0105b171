import { formatMoney } from '../../../core/format';
import type { DataTableColumn } from '../../../kit/DataTable';
import { StatusPill } from '../../../kit/StatusPill';
import { isZeroBani, toLei } from '../../../domain/distribution/distributionTypes';
import type { ExpenseRow } from './expenseRows';

function perApartment(row: ExpenseRow) {
  const preview = row.preview;
  if (!preview || preview.status === 'loading') return <span className="distribution-dim">…</span>;
  if (preview.status === 'error') return <span className="distribution-danger">eroare</span>;
  if (preview.status === 'unavailable') return <span title="Metoda de repartizare nu poate fi calculată aici.">—</span>;
  const { min, max } = preview.spread;
  return max - min < 1 ? formatMoney(toLei(max)) : `${formatMoney(toLei(min))} – ${formatMoney(toLei(max))}`;
}

export function expenseTableColumns(rows: readonly ExpenseRow[]): DataTableColumn<ExpenseRow>[] {
  const sum = (pick: (row: ExpenseRow) => number) => formatMoney(toLei(rows.reduce((total, row) => total + pick(row), 0)));
  return [
    {
      key: 'expense',
      header: 'Cheltuială',
      grow: true,
      minWidth: 200,
      priority: 'essential',
      cell: (row) => (
        <span className="distribution-two-lines">
          <span className="distribution-two-lines__main">{row.expense.category_name}</span>
          <span className="distribution-two-lines__sub">
            {row.expense.provider_name} · factura {row.expense.invoice_number}
          </span>
        </span>
      ),
      sortValue: (row) => row.expense.category_name,
    },
    {
      key: 'method',
      header: 'Mod de repartizare',
      minWidth: 170,
      flex: 1,
      priority: 'normal',
      cell: (row) => (
        <span className="distribution-two-lines" title={[row.method, row.areas].filter(Boolean).join(' · ')}>
          <span className="distribution-two-lines__main">{row.method}</span>
          {row.areas !== '' && <span className="distribution-two-lines__sub">{row.areas}</span>}
        </span>
      ),
    },
    {
      key: 'total',
      header: 'Total factură',
      numeric: true,
      width: 130,
      priority: 'high',
      cell: (row) => (
        <span className="distribution-two-lines distribution-two-lines--end">
          <span>{formatMoney(toLei(row.expense.amount_total))}</span>
          {row.expense.is_multi_month && <span className="distribution-two-lines__sub">{formatMoney(toLei(row.expense.monthly_amount))}/lună</span>}
        </span>
      ),
      sortValue: (row) => row.expense.amount_total,
      footer: sum((row) => row.expense.amount_total),
    },
    {
      key: 'distributed',
      header: 'Repartizat',
      numeric: true,
      width: 120,
      priority: 'low',
      cell: (row) => formatMoney(toLei(row.expense.distributed)),
      sortValue: (row) => row.expense.distributed,
      footer: sum((row) => row.expense.distributed),
    },
    { key: 'per-apartment', header: 'Pe apartament', numeric: true, width: 150, priority: 'normal', cell: perApartment },
    {
      key: 'apartments',
      header: 'Apartamente',
      numeric: true,
      width: 110,
      priority: 'low',
      cell: (row) => (row.preview?.status === 'ready' ? row.preview.spread.apartmentCount : '—'),
    },
    {
      key: 'gap',
      header: 'Diferență',
      numeric: true,
      width: 110,
      priority: 'essential',
      cell: (row) => <span className={isZeroBani(row.gap) ? undefined : 'distribution-danger'}>{formatMoney(toLei(row.gap))}</span>,
      sortValue: (row) => row.gap,
      footer: sum((row) => row.gap),
    },
    {
      key: 'state',
      header: 'Stare',
      width: 124,
      sample: 'Se închide ··',
      priority: 'essential',
      cell: (row) =>
        isZeroBani(row.gap) ? (
          <StatusPill tone="ok" size="sm">
            Se închide
          </StatusPill>
        ) : (
          <StatusPill tone="danger" size="sm">
            Diferență
          </StatusPill>
        ),
    },
  ];
}
