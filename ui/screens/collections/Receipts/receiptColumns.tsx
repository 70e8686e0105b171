import type { DataTableColumn } from '../../../kit/DataTable';
import { StatusPill } from '../../../kit/StatusPill';
import { formatDate } from '../../../core/dates';
import { formatMoney } from '../../../core/format';
import { methodLabel, statusLabel, type Receipt } from '../../../domain/receipts/receiptCalls';

export const isCancelled = (receipt: Receipt) => receipt.status === 'cancelled';

export function receiptColumns(totalText: string): DataTableColumn<Receipt>[] {
  return [
    { key: 'number', header: 'Număr', priority: 'essential', identity: true, width: 96, sample: '000123', sortValue: (row) => row.number, cell: (row) => row.number },
    { key: 'date', header: 'Dată', priority: 'high', width: 100, sample: '31.12.2026', descendingFirst: true, sortValue: (row) => `${row.date}#${String(row.id).padStart(12, '0')}`, cell: (row) => formatDate(row.date) },
    {
      key: 'apartment',
      header: 'Apartament',
      priority: 'high',
      width: 130,
      sample: '120 · Scara B',
      sortValue: (row) => Number.parseInt(row.apartmentNumber, 10) || 0,
      cell: (row) => (row.apartmentNumber === '' ? '—' : row.staircase !== '' ? `${row.apartmentNumber} · ${row.staircase}` : row.apartmentNumber),
    },
    { key: 'payer', header: 'Plătitor', priority: 'essential', grow: true, minWidth: 160, sample: 'Constantinescu Alexandra', sortValue: (row) => row.payer, cell: (row) => row.payer },
    {
      key: 'amount',
      header: 'Sumă',
      numeric: true,
      priority: 'essential',
      width: 120,
      sample: '12.345,67',
      sortValue: (row) => row.amount,
      cell: (row) => (isCancelled(row) ? <s>{formatMoney(row.amount / 100)}</s> : formatMoney(row.amount / 100)),
      footer: totalText,
    },
    { key: 'method', header: 'Metodă', priority: 'low', width: 130, sample: 'Transfer bancar', sortValue: (row) => methodLabel(row.method), cell: (row) => methodLabel(row.method) },
    {
      key: 'status',
      header: 'Stare',
      priority: 'high',
      width: 100,
      sample: 'Anulată',
      sortValue: (row) => row.status,
      cell: (row) => <StatusPill tone={row.status === 'issued' ? 'ok' : isCancelled(row) ? 'danger' : 'neutral'}>{statusLabel(row.status)}</StatusPill>,
    },
  ];
}
