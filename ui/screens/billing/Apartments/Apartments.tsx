import { startTransition, useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { Button } from '../../../kit/Button';
import { DataTable } from '../../../kit/DataTable';
import { useDiscardGuard } from '../../../kit/useDiscardGuard';
import { ErrorState } from '../../../kit/ErrorState';
import { FilterBar } from '../../../kit/FilterBar';
import { Page } from '../../../kit/Page';
import { PageHeader } from '../../../kit/PageHeader';
import { SearchField } from '../../../kit/SearchField';
import { Select } from '../../../kit/Select';
import { Sheet } from '../../../kit/Sheet';
import { toast } from '../../../kit/toast';
import type { SortState } from '../../../kit/table/sortRows';
import { useScreenShortcuts, isTypingTarget } from '../../../kit/useScreenShortcuts';
import { formErrorsFromService } from '../../../core/formErrorsFromService';
import { useAuthState } from '../../../core/useAuthState';
import {
  createUnit,
  deactivateUnit,
  loadAllUnits,
  loadPaperlessSummary,
  loadUnit,
  saveUnit,
  setPaperless,
  type PaperlessSummary,
} from './apartmentCalls';
import { loadStaircases, type StaircaseItem } from '../../../core/apartmentCatalogue/catalogueCalls';
import { unitColumns, type GridItem, type Totals } from './apartmentColumns';
import type { Unit } from './apartmentTypes';
import { DeactivateDialog } from './DeactivateDialog';
import { canManageUnits } from './canManageUnits';
import { knownStructure } from './knownStructure';
import { UnitForm } from './UnitForm';
import { UnitPanel } from './UnitPanel';
import {
  EMPTY_UNIT_FORM,
  UNIT_SERVICE_FIELDS,
  editValues,
  isDirty,
  validateUnit,
  type UnitFormErrors,
  type UnitFormValues,
} from './unitForm';
import { activeFilterCount, filterRows, NO_FILTERS, withBuilding, type UnitFilters } from './unitFilters';
import { compareApartmentNumbers } from '../../../core/text';
import { compareDefaultOrder, groupKey, groupLabel, toUnitRow, type UnitRow } from './unitRows';
import './apartments.css';

const todayIso = () => new Date().toISOString().slice(0, 10);
type Editor = { mode: 'add' | 'edit'; values: UnitFormValues; initial: UnitFormValues; errors: UnitFormErrors; saving: boolean };

export function Apartments() {
  const auth = useAuthState();
  const tenantRole = auth.tenants.find((tenant) => String(tenant.id) === auth.tenantId)?.role ?? null;
  const canWrite = canManageUnits(auth.user?.is_platform_admin === true, tenantRole);

  const [units, setUnits] = useState<Unit[]>([]);
  const [loading, setLoading] = useState(true);
  const [more, setMore] = useState(false);
  const [loadError, setLoadError] = useState<unknown>(null);
  const [reload, setReload] = useState(0);
  const [staircaseList, setStaircaseList] = useState<StaircaseItem[]>([]);
  const [summary, setSummary] = useState<PaperlessSummary | null>(null);
  const [filters, setFilters] = useState<UnitFilters>(NO_FILTERS);
  const [sort, setSort] = useState<SortState | null>(null);
  const [collapsed, setCollapsed] = useState<ReadonlySet<string>>(new Set());
  const [openId, setOpenId] = useState<number | null>(null);
  const [editor, setEditor] = useState<Editor | null>(null);
  const [deactivating, setDeactivating] = useState(false);
  const searchRef = useRef<HTMLInputElement>(null);

  useEffect(() => {
    const controller = new AbortController();
    setUnits([]);
    setLoading(true);
    setLoadError(null);
    let shown = false;
    loadAllUnits(controller.signal, (gathered, hasMore) => {
      const show = () => {
        setUnits(gathered);
        setMore(hasMore);
        setLoading(false);
      };
      // Later pages yield to typing and scrolling.
      if (shown) startTransition(show);
      else show();
      shown = true;
    })
      .catch((error: unknown) => {
        if (controller.signal.aborted) return;
        setMore(false);
        setLoading(false);
        if (shown) toast.error(error, 'Lista s-a oprit din încărcat');
        else setLoadError(error);
      });
    return () => controller.abort();
  }, [reload]);

  const refreshSummary = useCallback(() => {
    loadPaperlessSummary().then(setSummary, () => setSummary(null));
  }, []);
  useEffect(() => {
    refreshSummary();
    if (canWrite) loadStaircases().then(setStaircaseList, () => setStaircaseList([]));
  }, [canWrite, refreshSummary]);

  const today = todayIso();
  // Each page of a long list repeats the units already shown; their rows are derived once.
  const rowCache = useRef({ today, rows: new WeakMap<Unit, UnitRow>() });
  const rows = useMemo(() => {
    if (rowCache.current.today !== today) rowCache.current = { today, rows: new WeakMap() };
    const cache = rowCache.current.rows;
    return units
      .map((unit) => {
        let row = cache.get(unit);
        if (!row) cache.set(unit, (row = toUnitRow(unit, today)));
        return row;
      })
      .sort(compareDefaultOrder);
  }, [units, today]);
  const structure = useMemo(() => knownStructure(rows, staircaseList), [rows, staircaseList]);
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
  const dirty = editor !== null && isDirty(editor.values, editor.initial);
  const { guard, asking: askingToDiscard, dialog: discardDialog } = useDiscardGuard(dirty);

  const refreshUnit = async (id: number) => {
    try {
      const unit = await loadUnit(id);
      setUnits((current) => {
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

  const startAdd = () => {
    if (!canWrite || structure.buildings.length === 0 || openId !== null || editor) return;
    const values = { ...EMPTY_UNIT_FORM };
    const chosen =
      structure.buildings.length === 1 ? structure.buildings[0] : structure.buildings.find((b) => b.name === filters.building);
    if (chosen) {
      values.buildingId = String(chosen.id);
      const staircases = structure.staircasesOf(values.buildingId);
      const only = staircases.length === 1 ? staircases[0] : undefined;
      if (only) values.staircaseId = String(only.id);
    }
    setEditor({ mode: 'add', values, initial: values, errors: {}, saving: false });
  };
  const startEdit = () => {
    if (!canWrite || !openRow || editor) return;
    const values = editValues(openRow);
    setEditor({ mode: 'edit', values, initial: values, errors: {}, saving: false });
  };

  const save = async () => {
    if (!editor || editor.saving) return;
    const buildingName = structure.buildings.find((b) => String(b.id) === editor.values.buildingId)?.name ?? null;
    const errors = validateUnit(editor.values, editor.mode, {
      rows,
      editingId: editor.mode === 'edit' ? openId : null,
      buildingName,
      buildingsKnown: structure.buildings.length > 0,
    });
    if (Object.keys(errors).length > 0) {
      setEditor({ ...editor, errors });
      return;
    }
    setEditor({ ...editor, errors: {}, saving: true });
    const number = editor.values.number.trim();
    try {
      if (editor.mode === 'add') {
        const result = await createUnit(editor.values, today);
        await refreshUnit(result.id);
        setEditor(null);
        setOpenId(result.id);
        if (result.failed.length === 0) toast.ok(`Apartamentul ${number} a fost adăugat.`);
        else toast.warn(`Apartamentul ${number} a fost creat, dar nu s-au salvat: ${result.failed.join(', ')}. Completează-le din fișa lui.`);
      } else if (openId !== null) {
        await saveUnit(openId, editor.values, editor.initial.persons);
        await refreshUnit(openId);
        setEditor(null);
        toast.ok(`Apartamentul ${number} a fost salvat.`);
      }
      refreshSummary();
    } catch (error) {
      setEditor((current) => current && { ...current, saving: false, errors: formErrorsFromService(error, UNIT_SERVICE_FIELDS) });
    }
  };

  const togglePaperless = async (row: UnitRow, paperless: boolean) => {
    setUnits((current) => current.map((u) => (u.id === row.id ? { ...u, paperless_slips: paperless } : u)));
    try {
      await setPaperless(row.id, paperless);
      refreshSummary();
    } catch (error) {
      setUnits((current) => current.map((u) => (u.id === row.id ? { ...u, paperless_slips: !paperless } : u)));
      toast.error(error, 'Nu am putut salva opțiunea');
    }
  };

  useScreenShortcuts({ searchRef, onNew: startAdd, onSave: editor ? () => void save() : undefined, enabled: !deactivating && !askingToDiscard });
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.ctrlKey || event.metaKey || event.altKey || isTypingTarget(event.target) || deactivating) return;
      if (document.querySelector('[role="dialog"][aria-modal="true"]')) return;
      if ((event.key === 'e' || event.key === 'E') && openRow && !editor && canWrite) {
        event.preventDefault();
        startEdit();
      } else if (event.key === 'Delete' && openRow && !editor && canWrite) {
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
    if (target) guard(() => { setEditor(null); setOpenId(target.id); });
  };

  const noBuildingTitle = 'Nu există niciun bloc cunoscut. Blocurile și scările se creează la configurarea asociației.';
  const buildingOptions = structure.buildings.map((b) => ({ value: b.name, label: b.name }));
  const staircaseOptions = (filters.building ? structure.staircaseNamesOf(filters.building) : structure.allStaircaseNames).map((name) => ({ value: name, label: name }));

  const sheetOpen = openRow !== null || editor?.mode === 'add';
  const closeSheet = () => guard(() => { setEditor(null); setOpenId(null); });

  return (
    <Page>
      <PageHeader
        title="Apartamente"
        subtitle="Registrul apartamentelor și spațiilor comerciale, cu suprafețe, cote, persoane și solduri."
        actions={
          <>
            <Button variant="ghost" icon="refresh" onClick={() => setReload((n) => n + 1)}>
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
            {more && <span className="b-loading-more">Se încarcă restul…</span>}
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
      {loadError !== null ? (
        <ErrorState title="Nu am putut încărca apartamentele" error={loadError} onRetry={() => setReload((n) => n + 1)} />
      ) : (
        <div className="b-table-host">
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
                setEditor(null);
                setOpenId(item.row.id);
              });
            }}
          />
        </div>
      )}
      <Sheet
        open={sheetOpen}
        onClose={closeSheet}
        width={520}
        title={editor?.mode === 'add' ? 'Apartament nou' : openRow ? `Apartamentul ${openRow.number}` : ''}
        subtitle={openRow && editor?.mode !== 'add' ? `${openRow.building} · ${openRow.staircase}` : undefined}
        actions={
          openRow && !editor && canWrite ? (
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
        footer={
          editor ? (
            <>
              <Button onClick={() => guard(() => setEditor(null))} disabled={editor.saving}>
                Renunță
              </Button>
              <Button variant="primary" loading={editor.saving} shortcut="Ctrl+S" onClick={() => void save()}>
                Salvează
              </Button>
            </>
          ) : openRow ? (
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
        {editor ? (
          <UnitForm
            mode={editor.mode}
            values={editor.values}
            errors={editor.errors}
            buildings={structure.buildings}
            staircasesOf={structure.staircasesOf}
            onChange={(values) => setEditor({ ...editor, values })}
          />
        ) : openRow ? (
          <UnitPanel row={openRow} canWrite={canWrite} onPaperless={(paperless) => void togglePaperless(openRow, paperless)} />
        ) : null}
      </Sheet>
      {deactivating && openRow && (
        <DeactivateDialog
          row={openRow}
          onClose={() => setDeactivating(false)}
          onConfirm={async () => {
            await deactivateUnit(openRow.id);
            setUnits((current) => current.filter((u) => u.id !== openRow.id));
            setDeactivating(false);
            setOpenId(null);
            toast.ok(`Apartamentul ${openRow.number} a fost dezactivat.`);
            refreshSummary();
          }}
        />
      )}
      {discardDialog}
    </Page>
  );
}
