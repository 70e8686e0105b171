import type { DataTableColumn } from '../../../kit/DataTable';
import { StatusPill } from '../../../kit/StatusPill';
import type { Tone } from '../../../kit/tone';
import { formatDate } from '../../../core/dates';
import { formatMoney, formatMoneyOrDash } from '../../../core/format';
import { hasRest, restCellText, type BillRow } from '../../../domain/bills/billRows';

const money = (bani: number) => formatMoneyOrDash(bani / 100);

export function statusTone(row: BillRow): Tone {
  switch (row.statusKey) {
    case 'paid':
      return 'ok';
    case 'overdue':
      return 'danger';
    case 'partial':
    case 'partially_paid':
    case 'processing':
      return 'warn';
    case 'carried_forward':
      return 'neutral';
    default:
      return row.overdue ? 'danger' : 'info';
  }
}

export function billColumns(): DataTableColumn<BillRow>[] {
  return [
    {
      key: 'period',
      header: 'Perioadă',
      priority: 'high',
      width: 112,
      sample: 'Septembrie 2026',
      descendingFirst: true,
      sortValue: (row) => row.periodKey,
      cell: (row) => row.bill.periodLabel,
    },
    {
      key: 'apartment',
      header: 'Apartament',
      shortLabel: 'Ap.',
      priority: 'essential',
      identity: true,
      width: 126,
      sample: '120 · Scara B',
      // House order: 2 before 10.
      sortValue: (row) => Number.parseInt(row.bill.apartment?.number ?? '', 10) || 0,
      cell: (row) => {
        const apartment = row.bill.apartment;
        if (!apartment) return '—';
        return apartment.staircase ? `${apartment.number} · ${apartment.staircase}` : apartment.number;
      },
    },
    {
      key: 'issue',
      header: 'Emisă',
      headerTitle: 'Data emiterii listei',
      priority: 'low',
      width: 98,
      sortValue: (row) => row.bill.issueDate,
      cell: (row) => formatDate(row.bill.issueDate),
    },
    {
      key: 'due',
      header: 'Scadență',
      shortLabel: 'Scad.',
      priority: 'normal',
      width: 110,
      sortValue: (row) => row.bill.dueDate,
      cellTone: (row) => (row.overdue ? 'danger' : undefined),
      cell: (row) => formatDate(row.bill.dueDate),
    },
    {
      key: 'amount',
      header: 'Cheltuieli',
      shortLabel: 'Chelt.',
      headerTitle: 'Cheltuielile lunii, fără fonduri și fără restanțe',
      priority: 'normal',
      numeric: true,
      width: 122,
      sample: '12.345,67',
      sortValue: (row) => row.bill.totalAmount,
      cell: (row) => money(row.bill.totalAmount),
    },
    {
      key: 'funds',
      header: 'Fonduri',
      headerTitle: 'Fond de reparații + fond de rulment',
      priority: 'low',
      numeric: true,
      width: 108,
      sample: '1.234,56',
      sortValue: (row) => row.funds,
      cell: (row) => money(row.funds),
    },
    {
      key: 'brought',
      header: 'Restanță ant.',
      shortLabel: 'Restanță',
      headerTitle: 'Restanță anterioară — sold reportat din luna precedentă',
      priority: 'high',
      numeric: true,
      width: 146,
      sample: '12.345,67',
      sortValue: (row) => row.bill.brought,
      cellTone: (row) => (hasRest(row.bill.brought) ? 'warn' : undefined),
      cell: (row) => money(row.bill.brought),
    },
    {
      key: 'penalties',
      header: 'Penalizări',
      priority: 'high',
      numeric: true,
      width: 126,
      sample: '1.234,56',
      sortValue: (row) => row.bill.penalties,
      cellTone: (row) => (hasRest(row.bill.penalties) ? 'danger' : undefined),
      cell: (row) => money(row.bill.penalties),
    },
    {
      key: 'totalDue',
      header: 'Total de plată',
      shortLabel: 'Total',
      headerTitle: 'Cheltuieli + fonduri + restanță anterioară + penalizări',
      priority: 'essential',
      numeric: true,
      width: 154,
      sample: '12.345,67',
      sortValue: (row) => row.bill.totalDue,
      cell: (row) => formatMoney(row.bill.totalDue / 100),
    },
    {
      key: 'paid',
      header: 'Încasat',
      priority: 'high',
      numeric: true,
      width: 114,
      sample: '12.345,67',
      sortValue: (row) => row.bill.totalPaid,
      cellTone: (row) => (hasRest(row.bill.totalPaid) ? 'ok' : undefined),
      cell: (row) => money(row.bill.totalPaid),
    },
    {
      key: 'rest',
      header: 'Rest de plată',
      shortLabel: 'Rest',
      priority: 'essential',
      numeric: true,
      width: 146,
      sample: '12.345,67',
      sortValue: (row) => (row.bill.superseded ? -1 : row.rest),
      cellTone: (row) => (!row.bill.superseded && hasRest(row.rest) ? 'danger' : undefined),
      cell: (row) => restCellText(row),
    },
    {
      key: 'status',
      header: 'Stare',
      priority: 'essential',
      width: 152,
      sample: 'Plată în procesare',
      sortValue: (row) => row.statusLabel,
      cell: (row) => (
        <StatusPill tone={statusTone(row)} size="sm">
          {row.statusLabel}
        </StatusPill>
      ),
    },
  ];
}
