import { useMemo } from 'react';
import { formatMoney } from '../../../core/format';
import { pluralRo } from '../../../core/plural';
import { DataTable, type DataTableColumn } from '../../../kit/DataTable';
import { EmptyState } from '../../../kit/EmptyState';
import { Panel } from '../../../kit/Panel';
import { fundOf } from '../../../domain/bills/billPreview';
import { isUndistributed } from '../../../domain/bills/generationChecks';
import { toLei, type MonthExpense } from '../../../domain/distribution/distributionTypes';
import { DISTRIBUTION_METHOD_LABELS, type ExpenseCategory } from '../../../domain/expenseColumns/expenseCategory';

interface InvoiceRow {
  expense: MonthExpense;
  distribution: string;
}

function distributionText(expense: MonthExpense, columns: ReadonlyMap<number, ExpenseCategory>): string {
  if (expense.mode === 'lines' && expense.lines.length > 0) {
    const n = expense.lines.length;
    return `${n} ${pluralRo(n, 'linie proprie', 'linii proprii', 'de linii proprii')}`;
  }
  const method = (expense.category_id !== null ? columns.get(expense.category_id)?.distribution_method : undefined) || expense.category_method || '';
  return DISTRIBUTION_METHOD_LABELS[method] ?? '—';
}

const FUND_BADGE = { repair: 'fond reparații', rolling: 'fond rulment', expense: null } as const;

const columns: DataTableColumn<InvoiceRow>[] = [
  { key: 'provider', header: 'Furnizor', minWidth: 150, flex: 1, priority: 'high', cell: (row) => row.expense.provider_name, sortValue: (row) => row.expense.provider_name },
  { key: 'invoice', header: 'Factura', width: 120, priority: 'normal', cell: (row) => row.expense.invoice_number },
  {
    key: 'column',
    header: 'Coloana',
    minWidth: 180,
    grow: true,
    priority: 'essential',
    cell: (row) => {
      const fund = FUND_BADGE[fundOf(row.expense.category_name)];
      const marks = [fund, row.expense.is_multi_month ? 'pe mai multe luni' : null].filter(Boolean).join(' · ');
      return (
        <span className="generate-bills-column" title={[row.expense.category_name, marks].filter(Boolean).join(' · ')}>
          <span className="generate-bills-column__name">{row.expense.category_name}</span>
          {marks !== '' && <span className="generate-bills-column__marks">{marks}</span>}
        </span>
      );
    },
    sortValue: (row) => row.expense.category_name,
  },
  { key: 'distribution', header: 'Repartizare', minWidth: 170, flex: 1, priority: 'low', cell: (row) => row.distribution },
  {
    key: 'monthly',
    header: 'Suma lunii',
    numeric: true,
    width: 120,
    priority: 'essential',
    cell: (row) => formatMoney(toLei(row.expense.monthly_amount)),
    sortValue: (row) => row.expense.monthly_amount,
  },
  {
    key: 'remaining',
    header: 'Rămas',
    numeric: true,
    width: 110,
    priority: 'high',
    cell: (row) => (isUndistributed(row.expense) ? formatMoney(toLei(row.expense.remaining)) : '—'),
    cellTone: (row) => (isUndistributed(row.expense) ? 'warn' : undefined),
    sortValue: (row) => row.expense.remaining,
  },
];

export function InvoicesPanel({ expenses, columnList, monthLower }: { expenses: readonly MonthExpense[]; columnList: readonly ExpenseCategory[]; monthLower: string }) {
  const rows = useMemo(() => {
    const byId = new Map(columnList.map((column) => [column.id, column]));
    return expenses.map((expense) => ({ expense, distribution: distributionText(expense, byId) }));
  }, [expenses, columnList]);
  return (
    <Panel title="Ce intră în calcul" subtitle={`Facturile lunii ${monthLower} și coloanele pe care se repartizează.`} flush>
      <div className="generate-bills-table" style={{ height: rows.length === 0 ? 240 : Math.min(480, 100 + rows.length * 54) }}>
        <DataTable
          ariaLabel="Facturile lunii"
          rows={rows}
          columns={columns}
          rowKey={(row) => row.expense.id}
          secondaryRow
          empty={
            <EmptyState
              compact
              icon="document"
              title="Nicio factură de furnizor"
              description="Generarea eșuează fără facturi. Înregistrează-le la „Facturi furnizori”, apoi revino aici."
            />
          }
        />
      </div>
    </Panel>
  );
}
