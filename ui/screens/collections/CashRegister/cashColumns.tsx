import type { DataTableColumn } from '../../../kit/DataTable';
import { Badge } from '../../../kit/Badge';
import { formatDate } from '../../../core/dates';
import { formatMoney, formatMoneyOrDash } from '../../../core/format';
import type { CashBookRow } from '../../../domain/cashbook/cashBook';
import { cashCategoryLabel, documentTypeLabel } from '../../../domain/cashbook/cashbookTypes';

const money = (bani: number) => formatMoneyOrDash(bani / 100);

export interface CashFooters {
  incomeBani: number;
  expenseBani: number;
  closingBani: number | null;
}

export function cashColumns(footers: CashFooters): DataTableColumn<CashBookRow>[] {
  return [
    {
      key: 'date',
      header: 'Dată',
      priority: 'essential',
      width: 104,
      sample: '31.12.2026',
      cell: (row) => formatDate(row.entry.entryDate),
    },
    {
      key: 'document',
      header: 'Document',
      priority: 'high',
      width: 190,
      sample: 'Dispoziție de plată 0001',
      cell: (row) => [documentTypeLabel(row.entry.documentType), row.entry.documentNumber].filter(Boolean).join(' '),
    },
    {
      key: 'description',
      header: 'Explicație',
      priority: 'essential',
      identity: true,
      grow: true,
      minWidth: 220,
      cell: (row) => (
        <span className="cash-explanation" title={row.entry.notes ?? undefined}>
          <span className="cash-explanation__text">{row.entry.description}</span>
          {row.entry.category && <Badge>{cashCategoryLabel(row.entry.category)}</Badge>}
        </span>
      ),
    },
    {
      key: 'income',
      header: 'Încasări',
      numeric: true,
      priority: 'essential',
      width: 130,
      sample: '1.234.567,89',
      cell: (row) => money(row.entry.type === 'income' ? row.entry.amountBani : 0),
      footer: formatMoney(footers.incomeBani / 100),
    },
    {
      key: 'expense',
      header: 'Plăți',
      numeric: true,
      priority: 'essential',
      width: 130,
      sample: '1.234.567,89',
      cell: (row) => money(row.entry.type === 'expense' ? row.entry.amountBani : 0),
      footer: formatMoney(footers.expenseBani / 100),
    },
    {
      key: 'balance',
      header: 'Sold după operațiune',
      headerTitle: 'Soldul casei recalculat cronologic, pornind de la soldul de la început de lună',
      numeric: true,
      priority: 'essential',
      width: 170,
      sample: '1.234.567,89',
      cell: (row) => money(row.balanceBani),
      cellTone: (row) => (row.balanceBani < 0 ? 'danger' : undefined),
      footer: footers.closingBani === null ? '' : formatMoney(footers.closingBani / 100),
    },
  ];
}
