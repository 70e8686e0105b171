import type { DataTableColumn } from '../../../kit/DataTable';
import { IconWarning } from '../../../kit/icons';
import { StatusPill } from '../../../kit/StatusPill';
import { formatDate } from '../../../core/dates';
import { formatMoney, formatMoneyOrDash } from '../../../core/format';
import type { InvoiceRow, InvoiceTotals } from '../../../domain/invoices/invoiceRows';
import { lei } from '../../../domain/invoices/invoiceTypes';

export function invoiceColumns(totals: InvoiceTotals): DataTableColumn<InvoiceRow>[] {
  return [
    {
      key: 'provider',
      header: 'Furnizor',
      identity: true,
      grow: true,
      width: 220,
      sample: 'Administrare Bloc Expert SRL',
      sortValue: (row) => row.invoice.providerName,
      cell: (row) => row.invoice.providerName,
      footer: 'Total afișat',
    },
    { key: 'number', header: 'Număr factură', width: 140, sample: 'TEB 7 160173', sortValue: (row) => row.invoice.number, cell: (row) => row.invoice.number },
    {
      key: 'category',
      header: 'Categorie',
      width: 170,
      sample: 'Energie electrică scară',
      priority: 'normal',
      sortValue: (row) => row.invoice.categoryName,
      cell: (row) => row.invoice.categoryName,
    },
    {
      key: 'period',
      header: 'Perioadă',
      width: 100,
      priority: 'low',
      sortValue: (row) => (row.invoice.year ?? 0) * 12 + (row.invoice.month ?? 0),
      cell: (row) => row.period,
    },
    { key: 'issued', header: 'Dată emitere', width: 110, priority: 'normal', sortValue: (row) => row.invoice.issueDate ?? '', cell: (row) => formatDate(row.invoice.issueDate) },
    {
      key: 'due',
      header: 'Scadență',
      width: 110,
      sortValue: (row) => row.invoice.dueDate ?? '',
      cellTone: (row) => (row.overdue ? 'danger' : undefined),
      cell: (row) =>
        row.overdue && row.dueInDays !== null ? (
          <span className="provider-invoices-overdue" title={`Restantă de ${-row.dueInDays} zile`}>
            {formatDate(row.invoice.dueDate)}
            <IconWarning size={13} aria-label={`Restantă de ${-row.dueInDays} zile`} />
          </span>
        ) : (
          formatDate(row.invoice.dueDate)
        ),
    },
    {
      key: 'total',
      header: 'Total',
      numeric: true,
      width: 120,
      sample: '188.940,30',
      sortValue: (row) => row.invoice.totalBani,
      cell: (row) => formatMoney(lei(row.invoice.totalBani)),
      footer: formatMoney(lei(totals.totalBani)),
    },
    {
      key: 'paid',
      header: 'Plătit',
      numeric: true,
      width: 120,
      sample: '188.940,30',
      sortValue: (row) => row.invoice.paidBani,
      cell: (row) => formatMoneyOrDash(lei(row.invoice.paidBani)),
      footer: formatMoney(lei(totals.paidBani)),
    },
    {
      key: 'rest',
      header: 'Rest de plată',
      numeric: true,
      width: 130,
      sample: '188.940,30',
      sortValue: (row) => row.restBani,
      cell: (row) => formatMoney(lei(row.restBani)),
      footer: formatMoney(lei(totals.restBani)),
    },
    {
      key: 'state',
      header: 'Stare',
      width: 150,
      sample: 'Parțial plătită',
      sortValue: (row) => row.label,
      cell: (row) => (
        <StatusPill tone={row.tone} size="sm">
          {row.label}
        </StatusPill>
      ),
    },
  ];
}
