import { useEffect, useMemo, useRef, useState } from 'react';
import { Button } from '../../../kit/Button';
import { DataTable } from '../../../kit/DataTable';
import { EmptyState } from '../../../kit/EmptyState';
import { ErrorState } from '../../../kit/ErrorState';
import { FilterBar } from '../../../kit/FilterBar';
import { Grid } from '../../../kit/Grid';
import { Page } from '../../../kit/Page';
import { PageHeader } from '../../../kit/PageHeader';
import { SearchField } from '../../../kit/SearchField';
import { Select } from '../../../kit/Select';
import { StatCard } from '../../../kit/StatCard';
import { useResource } from '../../../kit/screen/useResource';
import { useScreenShortcuts } from '../../../kit/useScreenShortcuts';
import type { RowKey } from '../../../kit/table/rowSelection';
import { formatLei, formatMoney } from '../../../core/format';
import { useModuleAccess } from '../../../core/useModuleAccess';
import { listPenalties, type PenaltyPage } from '../../../domain/penalties/penaltyCalls';
import { activeFilterCount, canWaive, penaltyCount, STATUS_FILTERS, type Penalty, type StatusFilter } from '../../../domain/penalties/penaltyTypes';
import { penaltyColumns } from './penaltyColumns';
import { SettingsSheet } from './SettingsSheet';
import { SimulationDialog } from './SimulationDialog';
import { WaiveDialog } from './WaiveDialog';
import './penalties.css';

const SEARCH_DELAY_MS = 300;
const NO_ROWS: Penalty[] = [];

export function Penalties() {
  const { canWrite } = useModuleAccess('penalizari');
  const [status, setStatus] = useState<StatusFilter>('all');
  const [searchText, setSearchText] = useState('');
  const [search, setSearch] = useState('');
  const [page, setPage] = useState(1);
  useEffect(() => {
    if (searchText === search) return;
    const timer = window.setTimeout(() => {
      setSearch(searchText);
      setPage(1);
    }, SEARCH_DELAY_MS);
    return () => window.clearTimeout(timer);
  }, [searchText, search]);

  const key = `${status}|${search.trim()}|${page}`;
  const resource = useResource<{ key: string; page: PenaltyPage }>(
    ({ signal }) => listPenalties({ status, search, page }, signal).then((answer) => ({ key, page: answer })),
    [key],
  );
  const current = resource.data?.key === key ? resource.data.page : undefined;
  // A quiet reload keeps the last figures on screen instead of flashing skeletons.
  const shown = current ?? resource.data?.page;
  const rows = shown?.rows ?? NO_ROWS;
  const loading = shown === undefined;

  // The selection belongs to one page of one query: another page starts with nothing selected.
  const [selection, setSelectionState] = useState<{ key: string; ids: ReadonlySet<RowKey> }>({ key, ids: new Set() });
  const selected = useMemo<ReadonlySet<RowKey>>(() => (selection.key === key ? selection.ids : new Set()), [selection, key]);
  const setSelected = (ids: ReadonlySet<RowKey>) => setSelectionState({ key, ids });
  const selectedRows = useMemo(() => rows.filter((row) => selected.has(row.id) && canWaive(row)), [rows, selected]);

  const [simulating, setSimulating] = useState(false);
  const [settingsOpen, setSettingsOpen] = useState(false);
  const [waiving, setWaiving] = useState<Penalty[] | null>(null);
  const searchRef = useRef<HTMLInputElement>(null);
  useScreenShortcuts({ searchRef, enabled: !simulating && !settingsOpen && waiving === null });

  const resetFilters = () => {
    setSearchText('');
    setSearch('');
    setStatus('all');
    setPage(1);
  };
  const filtered = activeFilterCount({ status, search }) > 0;
  const columns = useMemo(() => penaltyColumns(canWrite ? (penalty) => setWaiving([penalty]) : null), [canWrite]);
  const summary = shown?.summary;

  const empty = filtered ? (
    <EmptyState
      icon="filter"
      title="Nicio penalizare nu se potrivește"
      description="Filtrele curente nu găsesc niciun rând."
      action={<Button onClick={resetFilters}>Șterge filtrele</Button>}
    />
  ) : (
    <EmptyState
      icon="chart"
      title="Nu există penalizări"
      description="Nu sunt penalizări calculate. Rulează simularea ca să vezi ce ar produce calcularea, înainte să salvezi ceva."
      primaryAction={canWrite ? { label: 'Simulează și calculează', onClick: () => setSimulating(true) } : undefined}
    />
  );

  return (
    <Page>
      <PageHeader
        title="Penalizări"
        subtitle="Penalizările de întârziere calculate pe apartamente, cu simulare înainte de aplicare, setările asociației și scutire cu motiv salvat."
        actions={
          <>
            <Button variant="ghost" icon="settings" onClick={() => setSettingsOpen(true)}>
              Setări
            </Button>
            {canWrite && (
              <Button variant="primary" onClick={() => setSimulating(true)}>
                Simulează și calculează
              </Button>
            )}
          </>
        }
      />
      <FilterBar
        active={activeFilterCount({ status, search: searchText })}
        onReset={resetFilters}
        trailing={
          canWrite &&
          selectedRows.length > 0 && (
            <Button variant="primary" size="sm" onClick={() => setWaiving(selectedRows)}>
              Scutește {selectedRows.length} selectate
            </Button>
          )
        }
      >
        <Select
          aria-label="Stare"
          options={STATUS_FILTERS}
          value={status}
          onChange={(value) => {
            setStatus(value as StatusFilter);
            setPage(1);
          }}
        />
        <SearchField ref={searchRef} value={searchText} shortcut="/" placeholder="Număr apartament…" width={240} onInput={setSearchText} />
      </FilterBar>
      {resource.error !== null && shown === undefined ? (
        <ErrorState title="Nu am putut încărca penalizările" error={resource.error} onRetry={resource.restart} />
      ) : (
        <div className="penalties-body">
          <Grid min={180}>
            <StatCard
              label="Sumă datorată"
              value={formatLei(summary?.overdueTotal ?? 0)}
              hint="Baza pe care s-au calculat penalizările (toate rândurile filtrate)"
              loading={loading}
            />
            <StatCard
              label="Penalizări calculate"
              value={formatLei(summary?.totalAmount ?? 0)}
              hint={`${penaltyCount(summary?.totalCount ?? 0)} în total`}
              loading={loading}
            />
            <StatCard
              label="Penalizări aplicate"
              value={formatLei(summary?.activeAmount ?? 0)}
              hint={`${summary?.activeCount ?? 0} active · ${summary?.waivedCount ?? 0} scutite (${formatMoney(summary?.waivedAmount ?? 0)} lei)`}
              loading={loading}
            />
          </Grid>
          <DataTable<Penalty>
            ariaLabel="Penalizări"
            rows={rows}
            columns={columns}
            rowKey={(row) => row.id}
            loading={loading}
            manualSort
            selectable={canWrite}
            selected={selected}
            onSelectionChange={(next) => setSelected(new Set([...next].filter((id) => rows.some((row) => row.id === id && canWaive(row)))))}
            empty={empty}
          />
          {shown && shown.lastPage > 1 && (
            <div className="penalties-pager">
              <Button size="sm" variant="ghost" disabled={page <= 1} onClick={() => setPage(page - 1)}>
                Anterioară
              </Button>
              <span>
                Pagina {shown.page} din {shown.lastPage}
              </span>
              <Button size="sm" variant="ghost" disabled={page >= shown.lastPage} onClick={() => setPage(page + 1)}>
                Următoarea
              </Button>
            </div>
          )}
        </div>
      )}
      {simulating && (
        <SimulationDialog
          open
          onClose={() => setSimulating(false)}
          onApplied={() => {
            setSimulating(false);
            resource.reload();
          }}
        />
      )}
      {waiving !== null && (
        <WaiveDialog
          penalties={waiving}
          onClose={() => setWaiving(null)}
          onWaived={() => {
            setWaiving(null);
            setSelected(new Set());
            resource.reload();
          }}
        />
      )}
      <SettingsSheet open={settingsOpen} canWrite={canWrite} onClose={() => setSettingsOpen(false)} />
    </Page>
  );
}
