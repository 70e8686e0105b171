import { useMemo, useRef, useState } from 'react';
import { Badge } from '../../../kit/Badge';
import { Button } from '../../../kit/Button';
import { DataTable, type DataTableColumn } from '../../../kit/DataTable';
import { EmptyState } from '../../../kit/EmptyState';
import { ErrorState } from '../../../kit/ErrorState';
import { FilterBar } from '../../../kit/FilterBar';
import { IconButton } from '../../../kit/IconButton';
import { SearchField } from '../../../kit/SearchField';
import { Select } from '../../../kit/Select';
import { StatusPill } from '../../../kit/StatusPill';
import { useResource } from '../../../kit/screen/useResource';
import { toast } from '../../../kit/toast';
import { useScreenShortcuts } from '../../../kit/useScreenShortcuts';
import { handOffPdf } from '../../../core/handOffPdf';
import { countLabel } from '../../../core/plural';
import { BulkConventionSheet } from '../../../domain/conventions/BulkConventionSheet';
import { useConventionActions, type ConventionActions } from '../../../domain/conventions/ConventionActions';
import { listConventions } from '../../../domain/conventions/conventionCalls';
import { useConventionChoices } from '../../../domain/conventions/useConventionChoices';
import {
  activeConventionFilters,
  apartmentLabel,
  conventionsCsv,
  DEFAULT_CONVENTION_FILTERS,
  filterConventions,
  periodText,
  quantityText,
  ruleDescription,
  ruleLabel,
  STATUS_LABELS,
  type ConventionFilters,
  type StatusFilter,
} from '../../../domain/conventions/conventionRules';
import type { Convention } from '../../../domain/conventions/conventionTypes';

const STATUS_OPTIONS: { value: StatusFilter; label: string }[] = [
  { value: 'active', label: 'Active' },
  { value: 'scheduled', label: 'Programate' },
  { value: 'ended', label: 'Încheiate' },
  { value: 'all', label: 'Toate' },
];

function conventionColumns(actions: ConventionActions, canWrite: boolean): DataTableColumn<Convention>[] {
  const columns: DataTableColumn<Convention>[] = [
    { key: 'apartment', header: 'Apartament', identity: true, width: 220, grow: true, sample: 'Ap. 12 · Bloc M5 · Scara A', cell: apartmentLabel },
    { key: 'utility', header: 'Utilitate', width: 130, minWidth: 100, priority: 'normal', cell: (row) => row.utility.name },
    {
      key: 'rule',
      header: 'Regulă',
      width: 280,
      minWidth: 200,
      sample: 'Pe persoană · 2,5 mc / persoană / lună',
      // Plain text lets the table shorten it with an ellipsis and the whole text on hover.
      cell: (row) =>
        row.isAuto ? (
          <span className="conventions-rule">
            <Badge tone="info">auto</Badge>
            {ruleDescription(row)}
          </span>
        ) : (
          `${ruleLabel(row)} · ${ruleDescription(row)}`
        ),
    },
    {
      key: 'current',
      header: 'Luna curentă',
      headerTitle: 'Cantitatea rezultată pentru luna curentă (dacă apartamentul nu are citire)',
      numeric: true,
      width: 120,
      minWidth: 110,
      priority: 'normal',
      cell: (row) => (row.referenceQuantity === null ? '—' : `${quantityText(row.referenceQuantity)} ${row.utility.unit}`),
    },
    { key: 'period', header: 'Perioadă', width: 170, minWidth: 170, sample: 'sep. 2026 – nedefinit', priority: 'normal', cell: periodText },
    {
      key: 'status',
      header: 'Stare',
      width: 120,
      minWidth: 120,
      cell: (row) => (
        <StatusPill size="sm" tone={STATUS_LABELS[row.status].tone}>
          {STATUS_LABELS[row.status].label}
        </StatusPill>
      ),
    },
    {
      key: 'reason',
      header: 'Motiv / aprobare',
      width: 200,
      priority: 'low',
      cell: (row) => <span title={`${row.reason} — Aprobat: ${row.approvedBy ?? '—'}`}>{row.reason}</span>,
    },
  ];
  if (canWrite)
    columns.push({
      key: 'actions',
      header: 'Acțiuni',
      width: 170,
      minWidth: 170,
      priority: 'essential',
      cell: (row) => (
        <span className="conventions-actions">
          <IconButton icon="edit" label="Modifică convenția" onClick={() => actions.edit(row)} />
          {row.status !== 'ended' && (
            <Button size="sm" variant="ghost" onClick={() => actions.end(row)}>
              Încheie
            </Button>
          )}
          <IconButton icon="trash" label="Șterge convenția" onClick={() => actions.remove(row)} />
        </span>
      ),
    });
  return columns;
}

function today(): string {
  const now = new Date();
  return `${now.getFullYear()}-${String(now.getMonth() + 1).padStart(2, '0')}-${String(now.getDate()).padStart(2, '0')}`;
}

/** Every consumption convention of the association, with the bulk sheet. */
export function ConventionsView({ canWrite }: { canWrite: boolean }) {
  const conventions = useResource<Convention[]>(({ signal }) => listConventions(signal), []);
  const { apartments, utilities } = useConventionChoices();
  const [filters, setFilters] = useState<ConventionFilters>(DEFAULT_CONVENTION_FILTERS);
  const [adding, setAdding] = useState(false);
  const actions = useConventionActions({ canWrite, onChanged: conventions.reload });
  const searchRef = useRef<HTMLInputElement>(null);
  const ready = apartments.data !== undefined && utilities.data !== undefined;
  const startAdd = () => {
    if (canWrite && ready && !actions.busy) setAdding(true);
  };
  useScreenShortcuts({ searchRef, onNew: startAdd, onSave: actions.save, enabled: !adding && (!actions.busy || actions.save !== undefined) });

  const all = useMemo(() => conventions.data ?? [], [conventions.data]);
  const shown = useMemo(() => filterConventions(all, filters), [all, filters]);
  const buildings = useMemo(() => [...new Set(all.map((row) => row.apartment?.building ?? '').filter(Boolean))], [all]);
  const staircases = useMemo(
    () =>
      [...new Set(all.filter((row) => filters.building === '' || row.apartment?.building === filters.building).map((row) => row.apartment?.staircase ?? ''))].filter(
        Boolean,
      ),
    [all, filters.building],
  );
  const utilityOptions = useMemo(() => {
    const seen = new Map<number, string>();
    for (const row of all) seen.set(row.utilityTypeId, row.utility.name);
    for (const item of utilities.data ?? []) seen.set(item.id, item.name);
    return [...seen].map(([id, name]) => ({ value: String(id), label: name }));
  }, [all, utilities.data]);
  const columns = useMemo(() => conventionColumns(actions, canWrite), [actions, canWrite]);

  const exportCsv = async () => {
    try {
      const bytes = new TextEncoder().encode(conventionsCsv(shown));
      const result = await handOffPdf(bytes, `conventii-consum-${today()}.csv`, 'text/csv;charset=utf-8');
      if (result !== 'cancelled') toast.ok('Lista convențiilor a fost exportată', countLabel(shown.length, 'convenție', 'convenții'));
    } catch (error) {
      toast.error(error, 'Nu am putut exporta lista');
    }
  };

  if (conventions.error && conventions.data === undefined)
    return <ErrorState title="Nu am putut încărca convențiile" error={conventions.error} onRetry={conventions.restart} />;

  const empty =
    all.length > 0 ? (
      <EmptyState
        icon="filter"
        title="Nicio convenție nu se potrivește filtrelor"
        action={<Button onClick={() => setFilters(DEFAULT_CONVENTION_FILTERS)}>Șterge filtrele</Button>}
      />
    ) : (
      <EmptyState
        icon="meter"
        title="Nicio convenție de consum"
        description="O convenție se factorează pentru apartamentele fără contor, cu contor defect sau care n-au transmis citirea. Citirile reale au prioritate mereu."
      />
    );

  return (
    <div className="consumptions-view">
      <p className="consumptions-lead">Convențiile de consum: cantitatea facturată apartamentelor fără citire în lună.</p>
      <FilterBar
        active={activeConventionFilters(filters)}
        onReset={() => setFilters(DEFAULT_CONVENTION_FILTERS)}
        trailing={
          <>
            <Button icon="download" disabled={shown.length === 0} onClick={() => void exportCsv()}>
              Exportă CSV
            </Button>
            {canWrite && (
              <Button variant="primary" icon="plus" shortcut="N" disabled={!ready} onClick={startAdd}>
                Convenție nouă
              </Button>
            )}
          </>
        }
      >
        <Select
          aria-label="Stare"
          options={STATUS_OPTIONS}
          value={filters.status}
          onChange={(status) => setFilters({ ...filters, status: status as StatusFilter })}
        />
        <Select
          aria-label="Utilitate"
          placeholder="Toate utilitățile"
          options={utilityOptions}
          value={filters.utilityTypeId}
          onChange={(utilityTypeId) => setFilters({ ...filters, utilityTypeId })}
        />
        <Select
          aria-label="Bloc"
          placeholder="Toate blocurile"
          options={buildings.map((name) => ({ value: name, label: name }))}
          value={filters.building}
          onChange={(building) => setFilters({ ...filters, building, staircase: '' })}
        />
        <Select
          aria-label="Scară"
          placeholder="Toate scările"
          options={staircases.map((name) => ({ value: name, label: name }))}
          value={filters.staircase}
          onChange={(staircase) => setFilters({ ...filters, staircase })}
        />
        <SearchField
          ref={searchRef}
          value={filters.search}
          shortcut="/"
          placeholder="Apartament, motiv…"
          width={200}
          onInput={(search) => setFilters({ ...filters, search })}
        />
      </FilterBar>
      <div className="consumptions-table">
        <DataTable<Convention>
          ariaLabel="Convenții de consum"
          rows={shown}
          columns={columns}
          rowKey={(row) => row.id}
          loading={conventions.data === undefined}
          manualSort
          empty={empty}
          onRowOpen={(row) => actions.edit(row)}
        />
      </div>
      {actions.view}
      <BulkConventionSheet
        open={adding}
        onClose={() => setAdding(false)}
        onCreated={conventions.reload}
        apartments={apartments.data ?? []}
        utilities={utilities.data ?? []}
      />
    </div>
  );
}
