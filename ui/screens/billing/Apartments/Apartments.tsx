import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { Button } from '../../../kit/Button';
import { DataTable } from '../../../kit/DataTable';
import { ErrorState } from '../../../kit/ErrorState';
import { FilterBar } from '../../../kit/FilterBar';
import { Page } from '../../../kit/Page';
import { PageHeader } from '../../../kit/PageHeader';
import { SearchField } from '../../../kit/SearchField';
import { Select } from '../../../kit/Select';
import { EditorSheet } from '../../../kit/screen/EditorSheet';
import { useRecordEditor } from '../../../kit/screen/useRecordEditor';
import { useResource } from '../../../kit/screen/useResource';
import { toast } from '../../../kit/toast';
import type { SortState } from '../../../kit/table/sortRows';
import { useScreenShortcuts, isTypingTarget } from '../../../kit/useScreenShortcuts';
import { compareApartmentNumbers } from '../../../core/text';
import { useModuleAccess } from '../../../core/useModuleAccess';
import {
  createUnit,
  deactivateUnit,
  listApartments,
  loadPaperlessSummary,
  loadUnit,
  saveUnit,
  setPaperless,
  type PaperlessSummary,
} from '../../../domain/apartments/apartmentCalls';
import type { Unit } from '../../../domain/apartments/apartmentTypes';
import { activeFilterCount, filterRows, NO_FILTERS, withBuilding, type UnitFilters } from '../../../domain/apartments/unitFilters';
import {
  EMPTY_UNIT_FORM,
  UNIT_SERVICE_FIELDS,
  editValues,
  isDirty,
  placeWordedError,
  validateUnit,
  type UnitFormField,
  type UnitFormValues,
} from '../../../domain/apartments/unitForm';
import { compareDefaultOrder, groupKey, groupLabel, placeTitle, toUnitRow, type UnitRow } from '../../../domain/apartments/unitRows';
import { loadBuildings, loadStaircases, type BuildingItem, type StaircaseItem } from '../../../domain/staircases/staircaseCalls';
import { unitColumns, type GridItem, type Totals } from './apartmentColumns';
import { DeactivateDialog } from './DeactivateDialog';
import { knownStructure } from './knownStructure';
import { UnitForm } from './UnitForm';
import { UnitPanel } from './UnitPanel';
import './apartments.css';

const todayIso = () => new Date().toISOString().slice(0, 10);
const NO_UNITS: Unit[] = [];
type EditorMode = 'add' | 'edit';

// Each page of a long list repeats the units already shown; their rows are derived once.
let rowCache = { today: '', rows: new WeakMap<Unit, UnitRow>() };
function unitRowsOf(units: readonly Unit[], today: string): UnitRow[] {
  if (rowCache.today !== today) rowCache = { today, rows: new WeakMap() };
  const cache = rowCache.rows;
  return units
    .map((unit) => {
      let row = cache.get(unit);
      if (!row) cache.set(unit, (row = toUnitRow(unit, today)));
      return row;
    })
    .sort(compareDefaultOrder);
}

export function Apartments() {
  const { canWrite } = useModuleAccess('apartamente');
  const resource = useResource<Unit[]>(
    ({ signal, showPartial }) => listApartments({ signal, onPage: (units, more) => more && showPartial(units) }),
    [],
  );
  const units = resource.data ?? NO_UNITS;
  const loading = resource.data === undefined && resource.loading;
  const more = resource.partial;
  const [staircaseList, setStaircaseList] = useState<StaircaseItem[]>([]);
  const [buildingList, setBuildingList] = useState<BuildingItem[]>([]);
  const [summary, setSummary] = useState<PaperlessSummary | null>(null);
  const [filters, setFilters] = useState<UnitFilters>(NO_FILTERS);
  const [sort, setSort] = useState<SortState | null>(null);
  const [collapsed, setCollapsed] = useState<ReadonlySet<string>>(new Set());
  const [openId, setOpenId] = useState<number | null>(null);
  // The unit whose owner could not be saved opens on its residents.
  const [residentsFirst, setResidentsFirst] = useState<number | null>(null);
  const [deactivating, setDeactivating] = useState(false);
  const searchRef = useRef<HTMLInputElement>(null);

  const refreshSummary = useCallback(() => {
    loadPaperlessSummary().then(setSummary, () => setSummary(null));
  }, []);
  useEffect(() => {
    refreshSummary();
    if (canWrite) loadStaircases().then(setStaircaseList, () => setStaircaseList([]));
    if (canWrite) loadBuildings().then(setBuildingList, () => setBuildingList([]));
  }, [canWrite, refreshSummary]);

  const today = todayIso();
  const rows = useMemo(() => unitRowsOf(units, today), [units, today]);
  const structure = useMemo(() => knownStructure(rows, staircaseList, buildingList), [rows, staircaseList, buildingList]);
  const filtered = useMemo(() => filterRows(rows, filters), [rows, filters]);
  const searching = filters.search.trim() !== '';

  const items = useMemo<GridItem[]>(() => {
    if (sort) return filtered.map((row) => ({ kind: 'unit', row }));
    const out: GridItem[] = [];
    let group: Extract<GridItem, { kind: 'group' }> | null = null;
    for (const row of filtered) {
      const key = groupKey(row);
      if (!group || group.key !== key) {
        group = { kind: 'group', key, label: groupLabel(row), count: 0, balance: 0, collapsed: !searching && collapsed.has(key) };
        out.push(group);
      }
      group.count++;
      group.balance += row.balance;
      if (!group.collapsed) out.push({ kind: 'unit', row });
    }
    return out;
  }, [filtered, sort, collapsed, searching]);

  const totals = useMemo<Totals>(
    () =>
      filtered.reduce(
        (sum, row) => ({ surface: sum.surface + row.surface, shares: sum.shares + row.shares, persons: sum.persons + row.persons, balance: sum.balance + row.balance }),
        { surface: 0, shares: 0, persons: 0, balance: 0 },
      ),
    [filtered],
  );
  const toggleGroup = useCallback((key: string) => {
    setCollapsed((current) => {
      const next = new Set(current);
      if (next.has(key)) next.delete(key);
      else next.add(key);
      return next;
    });
  }, []);
  const columns = useMemo(() => unitColumns(totals, toggleGroup, searching), [totals, toggleGroup, searching]);

  const openRow = rows.find((row) => row.id === openId) ?? null;

  const refreshUnit = async (id: number) => {
    try {
      const unit = await loadUnit(id);
      resource.update((current) => {
        const at = current.findIndex((u) => u.id === id);
        if (at >= 0) return current.map((u) => (u.id === id ? unit : u));
        const before = current.findIndex((u) => compareApartmentNumbers(String(u.number), String(unit.number)) > 0);
        const next = [...current];
        next.splice(before < 0 ? next.length : before, 0, unit);
        return next;
      });
    } catch (error) {
      toast.error(error, 'Nu am putut reîmprospăta apartamentul');
    }
  };

  const editor = useRecordEditor<UnitFormValues, UnitFormField, EditorMode>({
    isDirty,
    serviceFields: UNIT_SERVICE_FIELDS,
    failureTitle: 'Nu am putut salva apartamentul',
    validate: (values, mode) =>
      validateUnit(values, mode, {
        rows,
        editingId: mode === 'edit' ? openId : null,
        buildingName: structure.buildings.find((b) => String(b.id) === values.buildingId)?.name ?? null,
        buildingsKnown: structure.buildings.length > 0,
        staircaseNeeded: values.buildingId !== '' && structure.staircasesOf(values.buildingId).length > 0,
      }),
    save: async (values, { mode, initial }) => {
      const number = values.number.trim();
      if (mode === 'add') {
        const result = await resource.write(() => createUnit(values, today).catch((error: unknown) => Promise.reject(placeWordedError(error, values))));
        await refreshUnit(result.id);
        setOpenId(result.id);
        setResidentsFirst(result.failed.includes('proprietarul') ? result.id : null);
        refreshSummary();
        if (result.failed.length === 0) return { title: `Apartamentul ${number} a fost adăugat.` };
        return {
          tone: 'warn',
          title: `Apartamentul ${number} a fost creat, dar nu s-au salvat: ${result.failed.join(', ')}. Completează-le din fișa lui.`,
        };
      }
      if (openId !== null) {
        await resource.write(() => saveUnit(openId, values, initial.persons).catch((error: unknown) => Promise.reject(placeWordedError(error, values))));
        await refreshUnit(openId);
        refreshSummary();
      }
      return { title: `Apartamentul ${number} a fost salvat.` };
    },
  });
  const editing = editor.state;
  const { guard } = editor;

  const startAdd = () => {
    if (!canWrite || structure.buildings.length === 0 || openId !== null || editing) return;
    const values = { ...EMPTY_UNIT_FORM };
    const chosen =
      structure.buildings.length === 1 ? structure.buildings[0] : structure.buildings.find((b) => b.name === filters.building);
    if (chosen) {
      values.buildingId = String(chosen.id);
      const staircases = structure.staircasesOf(values.buildingId);
      const only = staircases.length === 1 ? staircases[0] : undefined;
      if (only) values.staircaseId = String(only.id);
    }
    editor.open('add', values);
  };
  const startEdit = () => {
    if (!canWrite || !openRow || editing) return;
    editor.open('edit', editValues(openRow));
  };
  const save = () => void editor.save();

  const togglePaperless = async (row: UnitRow, paperless: boolean) => {
    const setFlag = (value: boolean) => resource.update((current) => current.map((u) => (u.id === row.id ? { ...u, paperless_slips: value } : u)));
    setFlag(paperless);
    try {
      await resource.write(() => setPaperless(row.id, paperless));
      refreshSummary();
    } catch (error) {
      setFlag(!paperless);
      toast.error(error, 'Nu am putut salva opțiunea');
    }
  };

  useScreenShortcuts({ searchRef, onNew: startAdd, onSave: editing ? save : undefined, enabled: !deactivating && !editor.asking });
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.ctrlKey || event.metaKey || event.altKey || isTypingTarget(event.target) || deactivating) return;
      if (document.querySelector('[role="dialog"][aria-modal="true"]')) return;
      if ((event.key === 'e' || event.key === 'E') && openRow && !editing && canWrite) {
        event.preventDefault();
        startEdit();
      } else if (event.key === 'Delete' && openRow && !editing && canWrite) {
        event.preventDefault();
        setDeactivating(true);
      }
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  });

  const unitItems = filtered;
  const position = openRow ? unitItems.findIndex((row) => row.id === openRow.id) : -1;
  const moveTo = (index: number) => {
    const target = unitItems[index];
    if (target) guard(() => { editor.discard(); setOpenId(target.id); });
  };

  const noBuildingTitle = 'Nu există niciun bloc cunoscut. Blocurile și scările se creează la configurarea asociației.';
  const buildingOptions = structure.buildings.map((b) => ({ value: b.name, label: b.name }));
  const staircaseOptions = (filters.building ? structure.staircaseNamesOf(filters.building) : structure.allStaircaseNames).map((name) => ({ value: name, label: name }));

  const sheetOpen = openRow !== null || editing?.mode === 'add';
  const closeSheet = () => guard(() => { editor.discard(); setOpenId(null); });

  return (
    <Page>
      <PageHeader
        title="Apartamente"
        subtitle="Registrul apartamentelor și spațiilor comerciale, cu suprafețe, cote, persoane și solduri."
        actions={
          <>
            <Button variant="ghost" icon="refresh" onClick={resource.restart}>
              Reîncarcă lista
            </Button>
            {canWrite && (
              <Button
                variant="primary"
                icon="plus"
                shortcut="N"
                disabled={structure.buildings.length === 0}
                title={structure.buildings.length === 0 ? noBuildingTitle : undefined}
                onClick={startAdd}
              >
                Adaugă apartament
              </Button>
            )}
          </>
        }
      />
      <FilterBar
        active={activeFilterCount(filters)}
        onReset={() => setFilters(NO_FILTERS)}
        trailing={
          <>
            {more && <span className="apartments-loading-more">Se încarcă restul…</span>}
            {summary && summary.total > 0 && <span>{summary.paperless} din {summary.total} au trecut pe online</span>}
            {sort && (
              <Button variant="ghost" size="sm" onClick={() => setSort(null)}>
                Grupează după bloc
              </Button>
            )}
          </>
        }
      >
        <SearchField ref={searchRef} value={filters.search} shortcut="/" placeholder="Număr sau nume…" onInput={(search) => setFilters({ ...filters, search })} />
        <Select
          aria-label="Bloc"
          options={[{ value: '', label: 'Toate blocurile' }, ...buildingOptions]}
          value={filters.building}
          onChange={(building) => setFilters(withBuilding(filters, building, structure.staircaseNamesOf))}
        />
        <Select aria-label="Scară" options={[{ value: '', label: 'Toate scările' }, ...staircaseOptions]} value={filters.staircase} onChange={(staircase) => setFilters({ ...filters, staircase })} />
        <Select
          aria-label="Tip"
          options={[
            { value: '', label: 'Toate tipurile' },
            { value: 'apartment', label: 'Apartamente' },
            { value: 'commercial', label: 'Spații comerciale' },
          ]}
          value={filters.type}
          onChange={(type) => setFilters({ ...filters, type: type === 'apartment' || type === 'commercial' ? type : '' })}
        />
        <Select
          aria-label="Situație"
          options={[
            { value: '', label: 'Orice situație' },
            { value: 'debt', label: 'Cu restanțe' },
            { value: 'credit', label: 'Cu credit' },
            { value: 'no-owner', label: 'Fără proprietar' },
          ]}
          value={filters.situation}
          onChange={(situation) =>
            setFilters({ ...filters, situation: situation === 'debt' || situation === 'credit' || situation === 'no-owner' ? situation : '' })
          }
        />
      </FilterBar>
      {resource.error !== null ? (
        <ErrorState title="Nu am putut încărca apartamentele" error={resource.error} onRetry={resource.restart} />
      ) : (
        <div className="apartments-table-host">
          <DataTable<GridItem>
            ariaLabel="Apartamente"
            rows={items}
            columns={columns}
            rowKey={(item) => (item.kind === 'group' ? `g:${item.key}` : item.row.id)}
            rowHeight={36}
            sort={sort}
            onSortChange={setSort}
            tieBreak={(a, b) => (a.kind === 'unit' && b.kind === 'unit' ? compareDefaultOrder(a.row, b.row) : 0)}
            loading={loading}
            activeRowKey={openId}
            emptyLabel={rows.length === 0 ? 'Niciun apartament în registru' : 'Niciun apartament nu trece de filtre'}
            onRowOpen={(item) => {
              if (item.kind === 'group') {
                if (!searching) toggleGroup(item.key);
                return;
              }
              guard(() => {
                editor.discard();
                setOpenId(item.row.id);
              });
            }}
          />
        </div>
      )}
      <EditorSheet
        open={sheetOpen}
        onClose={closeSheet}
        width={520}
        title={editing?.mode === 'add' ? 'Apartament nou' : openRow ? `Apartamentul ${openRow.number}` : ''}
        subtitle={openRow && editing?.mode !== 'add' ? placeTitle(openRow) : undefined}
        actions={
          openRow && !editing && canWrite ? (
            <>
              <Button size="sm" icon="edit" shortcut="E" onClick={startEdit}>
                Editează
              </Button>
              <Button size="sm" variant="danger" icon="trash" onClick={() => setDeactivating(true)}>
                Șterge
              </Button>
            </>
          ) : undefined
        }
        editing={editing ? { saving: editing.saving, onCancel: editor.close, onSave: save } : null}
        viewFooter={
          openRow ? (
            <>
              <span>
                {position + 1} din {unitItems.length}
              </span>
              <Button size="sm" icon="chevron-left" disabled={position <= 0} onClick={() => moveTo(position - 1)}>
                Anteriorul
              </Button>
              <Button size="sm" iconRight="chevron-right" disabled={position < 0 || position >= unitItems.length - 1} onClick={() => moveTo(position + 1)}>
                Următorul
              </Button>
            </>
          ) : undefined
        }
      >
        {editing ? (
          <UnitForm
            mode={editing.mode}
            values={editing.values}
            errors={editing.errors}
            buildings={structure.buildings}
            staircasesOf={structure.staircasesOf}
            onChange={editor.change}
          />
        ) : openRow ? (
          <UnitPanel
            key={openRow.id}
            row={openRow}
            canWrite={canWrite}
            initialTab={residentsFirst === openRow.id ? 'locatari' : 'detalii'}
            onUnitChanged={() => void refreshUnit(openRow.id)}
            onPaperless={(paperless) => void togglePaperless(openRow, paperless)}
          />
        ) : null}
      </EditorSheet>
      {deactivating && openRow && (
        <DeactivateDialog
          row={openRow}
          onClose={() => setDeactivating(false)}
          onConfirm={async () => {
            await resource.write(() => deactivateUnit(openRow.id));
            resource.update((current) => current.filter((u) => u.id !== openRow.id));
            setDeactivating(false);
            setOpenId(null);
            toast.ok(`Apartamentul ${openRow.number} a fost dezactivat.`);
            refreshSummary();
          }}
        />
      )}
      {editor.discardDialog}
    </Page>
  );
}
