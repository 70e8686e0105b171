import { useEffect, useMemo, useRef, useState } from 'react';
import { periodLabel } from '../../../core/dates';
import { countLabel, pluralRo } from '../../../core/plural';
import { useModuleAccess } from '../../../core/useModuleAccess';
import { Button } from '../../../kit/Button';
import { ConfirmDialog } from '../../../kit/ConfirmDialog';
import { EmptyState } from '../../../kit/EmptyState';
import { ErrorState } from '../../../kit/ErrorState';
import { Field } from '../../../kit/Field';
import { FilterBar } from '../../../kit/FilterBar';
import { Input } from '../../../kit/Input';
import { Page } from '../../../kit/Page';
import { PageHeader } from '../../../kit/PageHeader';
import { useResource } from '../../../kit/screen/useResource';
import { SearchField } from '../../../kit/SearchField';
import { Select } from '../../../kit/Select';
import { SkeletonTable } from '../../../kit/SkeletonTable';
import { toast } from '../../../kit/toast';
import { useScreenShortcuts } from '../../../kit/useScreenShortcuts';
import { PeriodPicker, recentYears } from '../../../kit/PeriodPicker';
import { loadParameterRows, saveParameters, type ParameterRow } from '../../../domain/parameters/parameterCalls';
import {
  applyChanges,
  columnTotals,
  filterParameterRows,
  firstDayOf,
  groupRows,
  pendingList,
  withChange,
  type ParameterFilters,
  type PendingChanges,
} from '../../../domain/parameters/parameterGrid';
import { HistoryPanel } from './HistoryPanel';
import { ParameterGrid, type GridCell } from './ParameterGrid';
import './apartmentParameters.css';

const NO_FILTERS: ParameterFilters = { buildingId: null, staircaseId: null, search: '' };
const EMPTY: PendingChanges = new Map();
const SAVED_NOTICE_MS = 4000;

function thisMonth(): string {
  const today = new Date();
  return `${today.getFullYear()}-${String(today.getMonth() + 1).padStart(2, '0')}`;
}

type Asking = { kind: 'discard' } | { kind: 'reload' } | { kind: 'month'; month: string } | null;

export function ApartmentParameters() {
  const { canWrite } = useModuleAccess('parametri-apartamente');
  const [month, setMonth] = useState(thisMonth);
  const [note, setNote] = useState('');
  const [pending, setPending] = useState<PendingChanges>(EMPTY);
  const [filters, setFilters] = useState<ParameterFilters>(NO_FILTERS);
  const [selected, setSelected] = useState<GridCell | null>(null);
  const [showHistory, setShowHistory] = useState(false);
  const [asking, setAsking] = useState<Asking>(null);
  const [saving, setSaving] = useState(false);
  const [saved, setSaved] = useState<string | null>(null);
  const searchRef = useRef<HTMLInputElement>(null);
  const rows = useResource<ParameterRow[]>(({ signal }) => loadParameterRows(firstDayOf(month), signal), [month], { followDataChanged: false });

  useEffect(() => {
    if (saved === null) return;
    const timer = window.setTimeout(() => setSaved(null), SAVED_NOTICE_MS);
    return () => window.clearTimeout(timer);
  }, [saved]);

  const all = useMemo(() => rows.data ?? [], [rows.data]);
  const shown = useMemo(() => filterParameterRows(all, filters), [all, filters]);
  const groups = useMemo(() => groupRows(shown), [shown]);
  const totals = useMemo(() => columnTotals(shown, pending), [shown, pending]);
  const buildings = useMemo(() => {
    const seen = new Map<number, string>();
    for (const row of all) if (row.building_id !== null) seen.set(row.building_id, row.building_name ?? `Bloc ${row.building_id}`);
    return [...seen].map(([value, label]) => ({ value, label }));
  }, [all]);
  const staircases = useMemo(() => {
    const seen = new Map<number, string>();
    for (const row of all)
      // A building without staircases keeps its units on an unnamed one, which is no choice.
      if (row.staircase_id !== null && row.staircase_name !== '' && (filters.buildingId === null || row.building_id === filters.buildingId))
        seen.set(row.staircase_id, row.staircase_name ?? `Scara ${row.staircase_id}`);
    return [...seen].map(([value, label]) => ({ value, label }));
  }, [all, filters.buildingId]);

  const count = pending.size;
  const [year, monthNumber] = month.split('-').map(Number);
  const monthText = periodLabel(year ?? 0, monthNumber ?? 0);

  const save = async () => {
    if (count === 0 || saving) return;
    setSaving(true);
    try {
      const message = await saveParameters(firstDayOf(month), note, pendingList(pending));
      rows.update((current) => applyChanges(current, pending));
      setPending(EMPTY);
      setNote('');
      setSaved(message ?? `${count} ${pluralRo(count, 'valoare salvată', 'valori salvate', 'de valori salvate')}`);
    } catch (error) {
      toast.error(error instanceof Error && error.message ? error : new Error('Salvarea nu a reușit. Încearcă din nou.'), 'Salvarea nu a reușit');
    } finally {
      setSaving(false);
    }
  };
  useScreenShortcuts({ searchRef, onSave: canWrite && count > 0 ? () => void save() : undefined, enabled: asking === null });

  const changeMonth = (next: string) => {
    if (next === '' || next === month) return;
    if (count > 0) setAsking({ kind: 'month', month: next });
    else setMonth(next);
  };
  const agree = () => {
    if (!asking) return;
    setPending(EMPTY);
    setSelected(null);
    if (asking.kind === 'month') setMonth(asking.month);
    if (asking.kind === 'reload') rows.restart();
    setAsking(null);
  };

  const selectedRow = selected ? all.find((row) => row.apartment_id === selected.apartmentId) : undefined;
  const filtered = filters.buildingId !== null || filters.staircaseId !== null || filters.search !== '';
  const countText = filtered
    ? `${shown.length} din ${countLabel(all.length, 'apartament', 'apartamente')}`
    : countLabel(all.length, 'apartament', 'apartamente');

  return (
    <Page>
      <PageHeader
        title={`Parametrii apartamentelor · valori valabile din ${monthText}`}
        subtitle="Click pentru editare · Tab / Enter mută mai departe · Esc anulează celula · zecimale cu „,” sau „.”"
        actions={
          <>
            {saved && <span className="parameters-saved" role="status">{saved}</span>}
            <Button variant="ghost" onClick={() => setShowHistory(!showHistory)}>
              {showHistory ? 'Ascunde istoricul' : 'Istoric'}
            </Button>
            <Button variant="ghost" icon="refresh" onClick={() => (count > 0 ? setAsking({ kind: 'reload' }) : rows.restart())}>
              Reîncarcă
            </Button>
            {canWrite && (
              <>
                <Button disabled={count === 0 || saving} onClick={() => setAsking({ kind: 'discard' })}>
                  Renunță
                </Button>
                <Button variant="primary" shortcut="Ctrl+S" loading={saving} disabled={count === 0} onClick={() => void save()}>
                  Salvează ({count})
                </Button>
              </>
            )}
          </>
        }
      />
      <div className="parameters-settings">
        <Field label="Valabil de la" hint="Luna aleasă determină valorile afișate.">
          <PeriodPicker
            className="parameters-month"
            period={{ year: year ?? new Date().getFullYear(), month: monthNumber ?? 1 }}
            years={recentYears(year ?? new Date().getFullYear())}
            onChange={(next) => changeMonth(`${next.year}-${String(next.month).padStart(2, '0')}`)}
          />
        </Field>
        {canWrite && (
          <Field label="Notă (opțional)" hint="Se salvează pe fiecare valoare modificată.">
            <Input value={note} maxLength={255} placeholder="ex. proces-verbal adunare generală" onChange={(event) => setNote(event.target.value)} />
          </Field>
        )}
      </div>
      <FilterBar
        active={(filters.buildingId !== null ? 1 : 0) + (filters.staircaseId !== null ? 1 : 0) + (filters.search !== '' ? 1 : 0)}
        onReset={() => setFilters(NO_FILTERS)}
        trailing={rows.data ? <span className="parameters-note">{countText}</span> : undefined}
      >
        <Select
          size="sm"
          aria-label="Bloc"
          value={filters.buildingId ?? ''}
          options={[{ value: '', label: 'Toate blocurile' }, ...buildings]}
          onChange={(value) => setFilters({ ...filters, buildingId: value === '' ? null : Number(value), staircaseId: null })}
        />
        <Select
          size="sm"
          aria-label="Scară"
          value={filters.staircaseId ?? ''}
          options={[{ value: '', label: 'Toate scările' }, ...staircases]}
          onChange={(value) => setFilters({ ...filters, staircaseId: value === '' ? null : Number(value) })}
        />
        <SearchField ref={searchRef} value={filters.search} shortcut="/" width={200} placeholder="Caută apartament" onInput={(search) => setFilters({ ...filters, search })} />
      </FilterBar>
      <div className="parameters-body">
        {rows.error ? (
          <ErrorState title="Parametrii nu s-au putut încărca" description="A apărut o eroare neașteptată." error={rows.error} onRetry={rows.restart} />
        ) : rows.data === undefined ? (
          <SkeletonTable />
        ) : all.length === 0 ? (
          <EmptyState icon="apartment" title="Nicio locuință activă" description="Adaugă apartamente în asociație, apoi revino aici ca să le completezi parametrii." />
        ) : shown.length === 0 ? (
          <EmptyState
            icon="filter"
            title="Niciun apartament pentru filtrele alese"
            description="Schimbă blocul, scara sau numărul căutat."
            action={<Button onClick={() => setFilters(NO_FILTERS)}>Șterge filtrele</Button>}
          />
        ) : (
          <ParameterGrid
            groups={groups}
            totals={totals}
            pending={pending}
            selected={selected}
            readOnly={!canWrite}
            onSelect={setSelected}
            onCommit={(row, key, value) => setPending((current) => withChange(current, row, key, value))}
          />
        )}
        {showHistory && (
          <HistoryPanel apartment={selectedRow ? { id: selectedRow.apartment_id, number: selectedRow.number } : null} selectedKey={selected?.key ?? null} />
        )}
      </div>
      <ConfirmDialog
        open={asking !== null}
        tone="warn"
        title={
          asking?.kind === 'discard'
            ? `Renunți la ${count} ${pluralRo(count, 'modificare', 'modificări', 'de modificări')}?`
            : asking?.kind === 'reload'
              ? 'Reîncarci parametrii?'
              : 'Schimbi luna?'
        }
        message={
          asking?.kind === 'reload'
            ? 'Reîncărcarea pierde modificările nesalvate. Continui?'
            : asking?.kind === 'month'
              ? `Ai ${count} ${pluralRo(count, 'valoare nesalvată', 'valori nesalvate', 'de valori nesalvate')}. Schimbarea lunii le pierde. Continui?`
              : undefined
        }
        confirmLabel="Continuă"
        onConfirm={agree}
        onClose={() => setAsking(null)}
      />
    </Page>
  );
}
