import { useCallback, useEffect, useMemo, useReducer, useRef, useState, type KeyboardEvent } from 'react';
import { errorMessage } from '../../../core/errorMessage';
import { countLabel } from '../../../core/plural';
import { useModuleAccess } from '../../../core/useModuleAccess';
import { useWorkPeriod } from '../../../core/useWorkPeriod';
import { WorkPeriod, type Period } from '../../../core/WorkPeriod';
import { Button } from '../../../kit/Button';
import { ConfirmDialog } from '../../../kit/ConfirmDialog';
import { EmptyState } from '../../../kit/EmptyState';
import { ErrorState } from '../../../kit/ErrorState';
import { FilterBar } from '../../../kit/FilterBar';
import { Page } from '../../../kit/Page';
import { PageHeader } from '../../../kit/PageHeader';
import { useResource } from '../../../kit/screen/useResource';
import { SearchField } from '../../../kit/SearchField';
import { Segmented } from '../../../kit/Segmented';
import { Select } from '../../../kit/Select';
import { SkeletonTable } from '../../../kit/SkeletonTable';
import { toast } from '../../../kit/toast';
import { useElementSize } from '../../../kit/useElementSize';
import { useScreenShortcuts } from '../../../kit/useScreenShortcuts';
import { PeriodPicker, recentYears } from '../../../kit/PeriodPicker';
import { firstMissing, loadGridPage, loadGridSummary, saveReading, saveReadingsBatch } from '../../../domain/meters/meterCalls';
import type { GridFilters, GridStatus, GridSummary } from '../../../domain/meters/meterTypes';
import { withRetry } from '../../../domain/meters/retry';
import { CorrectionDialog, type CorrectionTarget } from './CorrectionDialog';
import { nextCell, nextRow, type Selection } from './gridMoves';
import { displayItems, GridPager, PAGE_SIZE } from './gridPager';
import {
  columnGroups,
  commitText,
  editorText,
  headerLine,
  isInvalidText,
  isSubmitted,
  meterIn,
  NO_ENTRIES,
  oldIndexOf,
  onConvention,
  placeColumns,
  savePlan,
  typeTotals,
  withoutEntries,
  withoutEntry,
  type Entries,
  type InputMode,
} from './readingsEntry';
import { ReadingsGrid, type ReadingsGridHandle } from './ReadingsGrid';
import { runSave, saveReport } from './saveRun';
import './meterReadings.css';

const STATUS_OPTIONS: { value: GridStatus | ''; label: string }[] = [
  { value: '', label: 'Toate' },
  { value: 'missing', label: 'Fără citire' },
  { value: 'read', label: 'Citite complet' },
  { value: 'convention', label: 'Pe convenție' },
  { value: 'anomaly', label: 'Anomalii' },
];
const NO_FILTERS: GridFilters = { building_id: null, staircase_id: null, utility_type_id: null, status: '', q: '' };
const SEARCH_DEBOUNCE_MS = 300;

type Asking = { kind: 'period'; period: Period } | { kind: 'reload' } | { kind: 'discard' } | { kind: 'correction' } | null;

export function MeterReadings() {
  const { canWrite } = useModuleAccess('citiri-contoare');
  const period = useWorkPeriod();
  const [filters, setFilters] = useState<GridFilters>(NO_FILTERS);
  const [searchText, setSearchText] = useState('');
  const [entries, setEntriesState] = useState<Entries>(NO_ENTRIES);
  const entriesRef = useRef(entries);
  const setEntries = (next: Entries) => {
    entriesRef.current = next;
    setEntriesState(next);
  };
  const [justSaved, setJustSaved] = useState<Map<number, { index: number; consumption: number }>>(new Map());
  const [mode, setMode] = useState<InputMode>('index');
  const [selection, setSelection] = useState<Selection | null>(null);
  const [typedText, setTypedText] = useState<string | null>(null);
  const [invalid, setInvalid] = useState(false);
  const [progress, setProgress] = useState<{ done: number; total: number } | null>(null);
  const [banner, setBanner] = useState<string | null>(null);
  const [asking, setAsking] = useState<Asking>(null);
  const [correction, setCorrection] = useState<CorrectionTarget | null>(null);
  // Values typed for one month must never be saved into another one chosen elsewhere (the shell's month switcher).
  useEffect(
    () =>
      WorkPeriod.subscribe(() => {
        entriesRef.current = NO_ENTRIES;
        setEntriesState(NO_ENTRIES);
        setSelection(null);
        setTypedText(null);
      }),
    [],
  );
  const searchRef = useRef<HTMLInputElement>(null);
  const gridRef = useRef<ReadingsGridHandle>(null);
  const areaRef = useRef<HTMLDivElement>(null);
  const areaSize = useElementSize(areaRef);

  useEffect(() => {
    WorkPeriod.fromUrl(window.location.search);
  }, []);

  const [, redraw] = useReducer((n: number) => n + 1, 0);
  const filterKey = JSON.stringify([period.year, period.month, filters]);
  const pager = useMemo(
    () =>
      new GridPager(
        ({ after, offset, withTotal, signal }) =>
          loadGridPage(period, filters, { limit: PAGE_SIZE, after, offset, withTotal }, signal),
        redraw,
      ),
    // The loader is rebuilt exactly when the filters, compared as text, change.
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [filterKey],
  );
  useEffect(() => {
    pager.reset();
    return () => pager.close();
  }, [pager]);

  const summary = useResource<GridSummary>(
    ({ signal }) => loadGridSummary(period, filters, signal),
    [period.year, period.month, filters.building_id, filters.staircase_id, filters.utility_type_id],
    { followDataChanged: false },
  );

  useEffect(() => {
    const timer = window.setTimeout(() => {
      setFilters((current) => {
        if (current.q === searchText) return current;
        // The selected position would point at another apartment in the new list.
        setSelection(null);
        setTypedText(null);
        return { ...current, q: searchText };
      });
    }, SEARCH_DEBOUNCE_MS);
    return () => window.clearTimeout(timer);
  }, [searchText]);

  const groups = useMemo(() => columnGroups(summary.data?.utilities ?? []), [summary.data]);
  const layout = useMemo(() => placeColumns(groups, areaSize.width), [groups, areaSize.width]);
  const total = pager.total ?? 0;
  const items = useMemo(() => displayItems(total, pager.groups), [total, pager.groups]);
  const totals = useMemo(() => typeTotals(summary.data?.utilities ?? [], entries), [summary.data, entries]);
  const unsaved = entries.typed.size;

  const cellAt = (target: Selection | null) => {
    if (!target) return null;
    const row = pager.row(target.ordinal);
    const group = groups[target.group];
    const meter = row && group ? meterIn(row, group) : undefined;
    return row && group && meter ? { row, group, meter } : null;
  };
  const selected = cellAt(selection);
  const editorValue = typedText ?? (selected ? editorText(entries, selected.meter, mode) : '');

  /** Takes the editor's text; false when it is refused and the cell keeps the focus. */
  const commit = (): boolean => {
    if (typedText === null || !selected) return true;
    const result = commitText(entriesRef.current, selected.row, selected.meter, typedText, mode);
    if (!result.ok) {
      setInvalid(true);
      return false;
    }
    setEntries(result.entries);
    setTypedText(null);
    setInvalid(false);
    return true;
  };

  const select = (target: Selection | null, editMode: InputMode = mode) => {
    setSelection(target);
    setTypedText(null);
    setInvalid(false);
    if (target) gridRef.current?.reveal(target, editMode);
  };

  const hasMeter = (ordinal: number, group: number) => {
    const row = pager.row(ordinal);
    const column = groups[group];
    return row !== undefined && column !== undefined && meterIn(row, column) !== undefined;
  };

  const firstCellOf = (ordinal: number, preferOpen: boolean): Selection | null => {
    const row = pager.row(ordinal);
    if (!row) return null;
    let fallback: Selection | null = null;
    for (let group = 0; group < groups.length; group++) {
      const column = groups[group];
      const meter = column ? meterIn(row, column) : undefined;
      if (!meter) continue;
      fallback ??= { ordinal, group };
      if (!preferOpen || (!isSubmitted(meter) && !onConvention(meter) && !entriesRef.current.typed.has(meter.id))) return { ordinal, group };
    }
    return fallback;
  };

  const firstSelectable = (): Selection | null => {
    for (let ordinal = 0; ordinal < Math.min(total, PAGE_SIZE); ordinal++) {
      const cell = firstCellOf(ordinal, false);
      if (cell) return cell;
    }
    return null;
  };

  const shape = { rows: total, groups: groups.length, loaded: (ordinal: number) => pager.row(ordinal) !== undefined, hasMeter };

  /** From `target` back toward `origin`, the first row with a meter in the column, loading it when needed. */
  const scanBack = async (origin: number, target: number, group: number): Promise<Selection | null> => {
    const step = target > origin ? -1 : 1;
    for (let ordinal = target; ordinal !== origin; ordinal += step) {
      if (!pager.row(ordinal)) await pager.waitForRow(ordinal);
      if (hasMeter(ordinal, group)) return { ordinal, group };
    }
    return null;
  };

  const moveTo = (target: Selection | null) => {
    if (target) select(target);
  };

  const onEditorKey = (event: KeyboardEvent<HTMLInputElement>) => {
    if (!selection) return;
    const typed = typedText !== null;
    const key = event.key;
    const modified = event.ctrlKey || event.metaKey;
    if (key === 'Escape') {
      event.preventDefault();
      event.stopPropagation();
      if (typed) {
        setTypedText(null);
        setInvalid(false);
      } else if (selected) setEntries(withoutEntry(entriesRef.current, selected.meter.id));
      return;
    }
    if ((key === 'ArrowLeft' || key === 'ArrowRight') && typed) return;
    const moves: Record<string, (() => void) | undefined> = {
      Tab: () => moveTo(nextCell(shape, selection, event.shiftKey ? -1 : 1)),
      Enter: () => moveTo(nextRow(shape, selection, event.shiftKey ? -1 : 1)),
      ArrowDown: () => (modified ? void scanBack(selection.ordinal, total - 1, selection.group).then(moveTo) : moveTo(nextRow(shape, selection, 1))),
      ArrowUp: () => (modified ? void scanBack(selection.ordinal, 0, selection.group).then(moveTo) : moveTo(nextRow(shape, selection, -1))),
      ArrowLeft: () => moveTo(nextCell(shape, selection, -1)),
      ArrowRight: () => moveTo(nextCell(shape, selection, 1)),
      PageDown: () => {
        const page = gridRef.current?.rowsPerPage() ?? 9;
        void scanBack(selection.ordinal, Math.min(total - 1, selection.ordinal + page), selection.group).then(moveTo);
      },
      PageUp: () => {
        const page = gridRef.current?.rowsPerPage() ?? 9;
        void scanBack(selection.ordinal, Math.max(0, selection.ordinal - page), selection.group).then(moveTo);
      },
    };
    const move = moves[key];
    if (!move) return;
    event.preventDefault();
    if (!commit()) return;
    move();
  };

  const onGridKey = (event: KeyboardEvent<HTMLDivElement>) => {
    if (selection || event.target !== event.currentTarget) return;
    if (!['Enter', 'Tab', 'ArrowDown', 'ArrowUp', 'ArrowLeft', 'ArrowRight'].includes(event.key)) return;
    const first = firstSelectable();
    if (!first) return;
    event.preventDefault();
    select(first);
  };

  const visibleRows = useRef({ first: 0, last: PAGE_SIZE - 1 });
  const onVisibleRows = useCallback(
    (first: number, last: number) => {
      visibleRows.current = { first, last };
      pager.ensureRange(first, last);
    },
    [pager],
  );

  const reloadAll = async () => {
    summary.reload();
    await pager.refresh(visibleRows.current.first, visibleRows.current.last);
  };

  const save = async () => {
    if (!commit()) {
      toast.warn('Valoare invalidă', 'Corectează indexul marcat cu roșu înainte de salvare.');
      return;
    }
    if (invalid) {
      toast.warn('Valoare invalidă', 'Corectează indexul marcat cu roșu înainte de salvare.');
      return;
    }
    if (entriesRef.current.typed.size === 0 || progress) return;
    const plan = savePlan(entriesRef.current);
    setBanner(null);
    try {
      const outcome = await runSave(plan, {
        batch: (rows) => withRetry(() => saveReadingsBatch(period, rows)),
        single: (meterId, value) => withRetry(() => saveReading(meterId, period, value)),
        onProgress: (done, count) => setProgress({ done, total: count }),
      });
      setEntries(withoutEntries(entriesRef.current, outcome.saved.keys()));
      setJustSaved(outcome.saved);
      if (entriesRef.current.typed.size === 0) setSelection(null);
      setTypedText(null);
      const report = saveReport(outcome);
      setBanner(report.banner);
      if (report.tone === 'error') toast.error(new Error(report.text), report.title);
      else toast.ok(report.title, report.text || undefined);
      await reloadAll();
      setJustSaved(new Map());
    } catch (error) {
      setBanner(errorMessage(error, 'Salvarea nu a reușit. Încearcă din nou.'));
    } finally {
      setProgress(null);
    }
  };
  useScreenShortcuts({
    searchRef,
    onSave: canWrite ? () => void save() : undefined,
    enabled: asking === null && correction === null,
  });

  const jumpToMissing = async () => {
    if (!commit()) return;
    try {
      const from = selection?.ordinal ?? -1;
      let offset = await firstMissing(period, filters, from);
      if (offset === null && from >= 0) offset = await firstMissing(period, filters, -1);
      if (offset === null) {
        toast.ok('Toate apartamentele au citire', 'Nu mai e niciun contor fără index în filtrele alese.');
        return;
      }
      await pager.waitForRow(offset);
      moveTo(firstCellOf(offset, true));
    } catch (error) {
      toast.error(new Error(errorMessage(error, 'Nu am putut găsi următorul rând')), 'Salt la primul rând fără citire');
    }
  };

  const changeFilters = (patch: Partial<GridFilters>) => {
    commit();
    setSelection(null);
    setTypedText(null);
    setInvalid(false);
    setFilters((current) => ({ ...current, ...patch }));
  };

  const changePeriod = (next: Period) => {
    if (next.year === period.year && next.month === period.month) return;
    commit();
    if (entriesRef.current.typed.size > 0) setAsking({ kind: 'period', period: next });
    else {
      setSelection(null);
      WorkPeriod.set(next);
    }
  };

  const openCorrection = () => {
    if (!commit() || !selected) return;
    const { row, group, meter } = selected;
    setCorrection({
      meterId: meter.id,
      readingId: meter.reading_id ?? null,
      subject: `Ap. ${row.number} · ${group.label}${meter.serial ? ` (${meter.serial})` : ''}`,
      unit: group.unit,
      oldIndex: oldIndexOf(meter),
    });
  };

  const agree = () => {
    const question = asking;
    setAsking(null);
    if (!question) return;
    if (question.kind === 'correction') {
      openCorrection();
      return;
    }
    setEntries(NO_ENTRIES);
    setSelection(null);
    setTypedText(null);
    setInvalid(false);
    if (question.kind === 'period') WorkPeriod.set(question.period);
    if (question.kind === 'reload') void reloadAll();
  };

  const data = summary.data;
  const activeFilters = [filters.building_id, filters.staircase_id, filters.utility_type_id, filters.q, filters.status].filter(
    (value) => value !== null && value !== undefined && value !== '',
  ).length;
  const missing = data ? data.apartments - data.apartments_covered : 0;
  const building = data?.buildings.find((item) => item.id === filters.building_id);
  const staircaseOptions = (building ? [building] : (data?.buildings ?? [])).flatMap((item) =>
    item.staircases.map((staircase) => ({
      value: staircase.id,
      label: building ? staircase.name || '—' : `${item.name} · ${staircase.name || '—'}`,
    })),
  );
  const saving = progress !== null;
  const loadFailed = (summary.error && !data) || (pager.error && pager.total === null);
  const noMeters = data !== undefined && (groups.length === 0 || (data.meters === 0 && activeFilters === 0));
  const correctionLabel = selected && isSubmitted(selected.meter) ? 'Corectează / șterge citirea' : 'Contor resetat…';

  let body;
  if (loadFailed)
    body = (
      <ErrorState
        title="Contoarele nu s-au putut încărca"
        error={summary.error ?? pager.error}
        onRetry={() => {
          summary.restart();
          pager.reset();
        }}
      />
    );
  else if (!data || pager.total === null) body = <SkeletonTable />;
  else if (noMeters)
    body = (
      <EmptyState
        icon="meter"
        title="Niciun contor de apartament"
        description="Adaugă contoare apartamentelor, apoi revino aici ca să le înregistrezi indexul lunar."
      />
    );
  else if (total === 0)
    body = (
      <EmptyState
        icon="filter"
        title="Niciun apartament pentru filtrele alese"
        description={
          filters.status === 'missing'
            ? 'Toate apartamentele care trec de filtre au indexul complet pe luna aleasă.'
            : 'Schimbă blocul, scara, tipul de contor sau numărul căutat.'
        }
        action={<Button onClick={() => changeFilters(NO_FILTERS)}>Șterge filtrele</Button>}
      />
    );
  else
    body = (
      <ReadingsGrid
        ref={gridRef}
        items={items}
        placed={layout.placed}
        width={layout.width}
        rowAt={(ordinal) => pager.row(ordinal)}
        entries={entries}
        justSaved={justSaved}
        totals={totals}
        mode={mode}
        selection={selection}
        editorValue={editorValue}
        invalid={invalid}
        readOnly={!canWrite || saving}
        onVisibleRows={onVisibleRows}
        onSelect={(target) => {
          if (selection && target.ordinal === selection.ordinal && target.group === selection.group) return;
          if (commit()) select(target);
        }}
        onEditorInput={(text) => {
          setTypedText(text);
          setInvalid(isInvalidText(text));
        }}
        onEditorKey={onEditorKey}
        onEditorBlur={() => {
          if (typedText !== null) commit();
        }}
        onGridKey={onGridKey}
      />
    );

  return (
    <Page>
      <PageHeader
        title="Citiri contoare"
        subtitle="Indexul lunii pentru fiecare apartament."
        actions={
          <>
            <Button variant="ghost" icon="refresh" onClick={() => (unsaved > 0 ? setAsking({ kind: 'reload' }) : void reloadAll())}>
              Reîncarcă
            </Button>
          </>
        }
      />
      <PeriodPicker className="readings-period" labels={{ month: 'Luna', year: 'An' }} period={period} years={recentYears(period.year)} onChange={changePeriod} />
      {data && (
        <div className="readings-summary">
          <p className="readings-summary__line">
            {headerLine(data)}
            {pager.reloading && ' · se reîncarcă…'}
          </p>
          <div className="readings-summary__bar">
            <span className={missing === 0 ? 'readings-badge is-ok' : 'readings-badge is-warn'}>
              {missing === 0 ? 'Luna e completă' : `${missing} restante`}
            </span>
            <span className="readings-summary__count">
              {data.apartments_covered}/{data.apartments} apartamente
            </span>
            <progress className="readings-summary__progress" max={Math.max(1, data.apartments)} value={data.apartments_covered} />
            {missing > 0 && (
              <>
                <Button size="sm" variant="ghost" onClick={() => void jumpToMissing()}>
                  Salt la primul fără citire
                </Button>
                <Button size="sm" variant="ghost" onClick={() => changeFilters({ status: filters.status === 'missing' ? '' : 'missing' })}>
                  {filters.status === 'missing' ? 'Arată toate' : 'Arată restanțele'}
                </Button>
              </>
            )}
          </div>
        </div>
      )}
      <div className="readings-filters">
        <FilterBar
          trailing={
            unsaved > 0 ? <span className="readings-unsaved">{countLabel(unsaved, 'citire de salvat', 'citiri de salvat')}</span> : undefined
          }
        >
          <Select
            size="sm"
            aria-label="Bloc"
            value={filters.building_id ?? ''}
            options={[{ value: '', label: 'Toate blocurile' }, ...(data?.buildings ?? []).map((item) => ({ value: item.id, label: item.name }))]}
            onChange={(value) => changeFilters({ building_id: value === '' ? null : Number(value), staircase_id: null })}
          />
          <Select
            size="sm"
            aria-label="Scară"
            value={filters.staircase_id ?? ''}
            options={[{ value: '', label: 'Toate scările' }, ...staircaseOptions]}
            onChange={(value) => changeFilters({ staircase_id: value === '' ? null : Number(value) })}
          />
          <Select
            size="sm"
            aria-label="Tip contor"
            value={filters.utility_type_id ?? ''}
            options={[{ value: '', label: 'Toate contoarele' }, ...(data?.utility_options ?? []).map((item) => ({ value: item.id, label: item.name || 'Contor' }))]}
            onChange={(value) => changeFilters({ utility_type_id: value === '' ? null : Number(value) })}
          />
          <SearchField ref={searchRef} value={searchText} shortcut="/" width={200} placeholder="Apartament sau serie" onInput={setSearchText} />
          <Select
            size="sm"
            aria-label="Stare"
            value={filters.status ?? ''}
            options={STATUS_OPTIONS}
            onChange={(value) => changeFilters({ status: value as GridStatus | '' })}
          />
          {activeFilters > 0 && (
            <Button
              variant="ghost"
              size="sm"
              icon="x"
              onClick={() => {
                setSearchText('');
                changeFilters(NO_FILTERS);
              }}
            >
              Șterge filtrele ({activeFilters})
            </Button>
          )}
        </FilterBar>
      </div>
      {canWrite && (
        <div className="readings-toolbar">
          <span className="readings-toolbar__label">Introduci</span>
          <Segmented<InputMode>
            size="sm"
            ariaLabel="Introduci"
            value={mode}
            options={[
              { value: 'index', label: 'Index nou', hint: 'Tastezi indexul citit pe contor; consumul se calculează' },
              { value: 'consum', label: 'Consum', hint: 'Tastezi direct consumul lunii; indexul = ultimul index + consum' },
            ]}
            onChange={(next) => {
              if (!commit()) return;
              setMode(next);
              setTypedText(null);
            }}
          />
          <Button
            size="sm"
            disabled={!selected || saving}
            title={selected ? undefined : 'Selectează o celulă din grilă'}
            onClick={() => (unsaved > 0 ? (commit() ? setAsking({ kind: 'correction' }) : undefined) : openCorrection())}
          >
            {correctionLabel}
          </Button>
          <span className="readings-toolbar__spacer" />
          <Button size="sm" disabled={unsaved === 0 || saving} onClick={() => setAsking({ kind: 'discard' })}>
            Renunță
          </Button>
          <Button size="sm" variant="primary" shortcut="Ctrl+S" loading={saving} disabled={unsaved === 0 && !saving} onClick={() => void save()}>
            {progress ? `Se salvează ${progress.done}/${progress.total}` : `Salvează (${unsaved})`}
          </Button>
        </div>
      )}
      {banner && (
        <div className="readings-banner" role="alert">
          <span>{banner}</span>
          <Button size="sm" variant="ghost" onClick={() => setBanner(null)}>
            Am înțeles
          </Button>
        </div>
      )}
      <div className="readings-area" ref={areaRef}>
        {body}
      </div>
      <ConfirmDialog
        open={asking !== null}
        tone="warn"
        title={
          asking?.kind === 'discard'
            ? `Renunți la ${countLabel(unsaved, 'citire tastată', 'citiri tastate')}?`
            : asking?.kind === 'period'
              ? 'Schimbi luna?'
              : asking?.kind === 'correction'
                ? 'Corectezi citirea?'
                : 'Reîncarci grila?'
        }
        message={
          asking?.kind === 'period'
            ? `Ai ${countLabel(unsaved, 'citire necompletată', 'citiri necompletate')} nesalvate. Schimbarea lunii le pierde. Continui?`
            : asking?.kind === 'reload'
              ? 'Reîncărcarea pierde citirile nesalvate. Continui?'
              : asking?.kind === 'correction'
                ? 'Ai citiri tastate nesalvate; corecția reîncarcă grila. Ele rămân în grilă. Continui?'
                : undefined
        }
        confirmLabel="Continuă"
        onConfirm={agree}
        onClose={() => setAsking(null)}
      />
      {correction && (
        <CorrectionDialog
          target={correction}
          period={period}
          onClose={() => setCorrection(null)}
          onDone={() => {
            setCorrection(null);
            void reloadAll();
          }}
        />
      )}
    </Page>
  );
}
