import type { DataTableColumn } from '../../../kit/DataTable';
import { Badge } from '../../../kit/Badge';
import { pluralRo } from '../../../core/plural';
import { formatDecimal, formatMoney } from '../../../core/format';
import {
  DASH,
  ZERO_TOLERANCE,
  balanceLabel,
  balanceState,
  balanceTooltip,
  floorLabel,
  placeLabel,
  sharesLabel,
  surfaceLabel,
  type UnitRow,
} from '../../../domain/apartments/unitRows';

/** A group band of the default order, or a unit. */
export type GridItem =
  | { kind: 'group'; key: string; label: string; count: number; balance: number; collapsed: boolean }
  | { kind: 'unit'; row: UnitRow };

const unitOnly =
  <V,>(read: (row: UnitRow) => V) =>
  (item: GridItem): V | null =>
    item.kind === 'unit' ? read(item.row) : null;

export interface Totals {
  surface: number;
  shares: number;
  persons: number;
  balance: number;
}

export function unitColumns(totals: Totals, onToggleGroup: (key: string) => void, groupsLocked: boolean): DataTableColumn<GridItem>[] {
  return [
    {
      key: 'number',
      header: 'Număr',
      label: 'Număr',
      width: 84,
      priority: 'essential',
      sortValue: unitOnly((row) => row.number),
      cell: (item) =>
        item.kind === 'group' ? (
          <button
            type="button"
            className="apartments-group-toggle"
            disabled={groupsLocked}
            title={groupsLocked ? 'Căutarea afișează toate grupurile' : item.collapsed ? 'Arată grupul' : 'Ascunde grupul'}
            aria-expanded={!item.collapsed}
            onClick={() => onToggleGroup(item.key)}
          >
            {item.collapsed ? '▸' : '▾'}
          </button>
        ) : (
          <strong>{item.row.number}</strong>
        ),
      footer: <strong>Total</strong>,
    },
    {
      key: 'place',
      header: 'Loc',
      label: 'Bloc · Scară',
      // The group bands' labels live in this column and are wider than its cells.
      sample: 'Bloc C3 · Scara 12',
      width: 172,
      priority: 'essential',
      cell: (item) => (item.kind === 'group' ? <strong className="apartments-group-label">{item.label}</strong> : placeLabel(item.row)),
    },
    {
      key: 'owner',
      header: 'Proprietar',
      label: 'Proprietar',
      width: 180,
      grow: true,
      priority: 'essential',
      sortValue: unitOnly((row) => (row.owner === DASH ? null : row.owner)),
      cell: (item) => {
        if (item.kind === 'group') return `${item.count} ${pluralRo(item.count, 'unitate', 'unități', 'de unități')}`;
        const row = item.row;
        return (
          <span className="apartments-owner">
            <span className="apartments-owner__name">{row.owner}</span>
            {row.paperless && <Badge tone="info">Fără hârtie</Badge>}
            {row.others > 0 && (
              <span
                className="apartments-owner__more"
                title={`Încă ${row.others} ${pluralRo(row.others, 'locatar', 'locatari', 'de locatari')} în apartament`}
              >
                +{row.others}
              </span>
            )}
          </span>
        );
      },
    },
    { key: 'floor', header: 'Etaj', sample: 'Parter', width: 84, priority: 'low', numeric: true, sortValue: unitOnly((row) => row.floor), cell: (item) => (item.kind === 'unit' ? floorLabel(item.row.floor) : null) },
    { key: 'rooms', header: 'Camere', width: 88, priority: 'low', numeric: true, sortValue: unitOnly((row) => row.rooms), cell: (item) => (item.kind === 'unit' ? (item.row.rooms ?? DASH) : null) },
    {
      key: 'surface',
      header: 'Suprafață',
      label: 'Suprafață (m²)',
      width: 116,
      priority: 'high',
      numeric: true,
      descendingFirst: true,
      sortValue: unitOnly((row) => row.surface),
      cell: (item) => (item.kind === 'unit' ? surfaceLabel(item.row.surface) : null),
      footer: formatDecimal(totals.surface, 2),
    },
    {
      key: 'shares',
      header: 'Cotă-parte',
      label: 'Cotă-parte indiviză',
      width: 124,
      priority: 'normal',
      numeric: true,
      descendingFirst: true,
      sortValue: unitOnly((row) => row.shares),
      cell: (item) => (item.kind === 'unit' ? sharesLabel(item.row.shares) : null),
      footer: `${formatDecimal(totals.shares, 4)}%`,
    },
    {
      key: 'persons',
      header: 'Persoane',
      label: 'Persoane declarate',
      width: 106,
      priority: 'normal',
      numeric: true,
      descendingFirst: true,
      sortValue: unitOnly((row) => row.persons),
      cell: (item) => (item.kind === 'unit' ? item.row.persons : null),
      footer: String(totals.persons),
    },
    {
      key: 'balance',
      header: 'Sold lei',
      label: 'Sold lei (pozitiv = restanță)',
      width: 124,
      priority: 'essential',
      numeric: true,
      descendingFirst: true,
      sortValue: unitOnly((row) => row.balance),
      cellTone: (item) => {
        if (item.kind !== 'unit') return undefined;
        const state = balanceState(item.row.balance);
        return state === 'debt' ? 'danger' : state === 'credit' ? 'ok' : undefined;
      },
      cell: (item) => {
        if (item.kind === 'group') return Math.abs(item.balance) >= ZERO_TOLERANCE ? formatMoney(item.balance) : null;
        return <span title={balanceTooltip(item.row.balance)}>{balanceLabel(item.row.balance)}</span>;
      },
      footer: formatMoney(totals.balance),
    },
  ];
}
