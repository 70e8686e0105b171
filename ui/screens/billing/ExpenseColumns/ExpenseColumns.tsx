import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { Button } from '../../../kit/Button';
import { ConfirmDialog } from '../../../kit/ConfirmDialog';
import { DataTable } from '../../../kit/DataTable';
import { useDiscardGuard } from '../../../kit/useDiscardGuard';
import { EmptyState } from '../../../kit/EmptyState';
import { ErrorState } from '../../../kit/ErrorState';
import { FilterBar } from '../../../kit/FilterBar';
import { InlineNote } from '../../../kit/InlineNote';
import { Page } from '../../../kit/Page';
import { PageHeader } from '../../../kit/PageHeader';
import { ResultCount } from '../../../kit/ResultCount';
import { SearchField } from '../../../kit/SearchField';
import { Sheet } from '../../../kit/Sheet';
import { Switch } from '../../../kit/Switch';
import { toast } from '../../../kit/toast';
import { useScreenShortcuts } from '../../../kit/useScreenShortcuts';
import { useApartmentCatalogue } from '../../../core/apartmentCatalogue/useApartmentCatalogue';
import { canWriteModule } from '../../../core/canWriteModule';
import { errorMessage } from '../../../core/errorMessage';
import type { ExpenseCategory, UtilityType } from '../../../core/expenseCategory';
import { formErrorsFromService } from '../../../core/formErrorsFromService';
import { useAuthState } from '../../../core/useAuthState';
import { ColumnForm } from './ColumnForm';
import {
  COLUMN_SERVICE_FIELDS,
  EMPTY_COLUMN_FORM,
  columnPayload,
  editValues,
  isDirty,
  validateColumn,
  type ColumnFormErrors,
  type ColumnFormValues,
} from './columnForm';
import { moveColumn, nextDisplayOrder, sortColumns } from './columnOrder';
import { activeFilterCount, columnCounts, filterRows, NO_FILTERS, toColumnRows, type ColumnFilters, type ColumnRow } from './columnRows';
import { createColumn, loadColumns, loadUtilityTypes, removeColumn, saveColumn, saveOrder, setColumnShown } from './expenseColumnCalls';
import { expenseColumnColumns } from './expenseColumnColumns';
import './expenseColumns.css';

type Editor = {
  mode: 'add' | 'edit' | 'view';
  id: number | null;
  values: ColumnFormValues;
  initial: ColumnFormValues;
  errors: ColumnFormErrors;
  saving: boolean;
};

export function ExpenseColumns() {
  const auth = useAuthState();
  const tenantRole = auth.tenants.find((tenant) => String(tenant.id) === auth.tenantId)?.role ?? null;
  const canWrite = canWriteModule('coloane-tabel', auth.user?.is_platform_admin === true, tenantRole);

  const [columns, setColumns] = useState<ExpenseCategory[]>([]);
  const [loading, setLoading] = useState(true);
  const [loadError, setLoadError] = useState<unknown>(null);
  const [reload, setReload] = useState(0);
  const [utilityTypes, setUtilityTypes] = useState<UtilityType[]>([]);
  const [filters, setFilters] = useState<ColumnFilters>(NO_FILTERS);
  const [editor, setEditor] = useState<Editor | null>(null);
  const [removing, setRemoving] = useState<ColumnRow | null>(null);
  const [removeBusy, setRemoveBusy] = useState(false);
  const [moving, setMoving] = useState(false);
  const searchRef = useRef<HTMLInputElement>(null);
  const catalogue = useApartmentCatalogue();

  // A reload keeps the rows in place; only a retry after a failed load shows the placeholders again.
  const refresh = useCallback(() => setReload((n) => n + 1), []);
  const retry = () => {
    setLoading(true);
    setLoadError(null);
    refresh();
  };
  useEffect(() => {
    const controller = new AbortController();
    loadColumns(controller.signal).then(
      (loaded) => {
        setColumns(sortColumns(loaded));
        setLoadError(null);
        setLoading(false);
      },
      (error: unknown) => {
        if (controller.signal.aborted) return;
        setLoadError(error);
        setLoading(false);
      },
    );
    return () => controller.abort();
  }, [reload]);
  useEffect(() => {
    void loadUtilityTypes().then(setUtilityTypes);
  }, []);

  const rows = useMemo(() => toColumnRows(columns), [columns]);
  const shownRows = useMemo(() => filterRows(rows, filters), [rows, filters]);
  const counts = useMemo(() => columnCounts(rows), [rows]);
  const groups = useMemo(
    () => [...new Set(columns.map((column) => column.group_name).filter((name): name is string => name !== null))],
    [columns],
  );

  const dirty = editor !== null && editor.mode !== 'view' && isDirty(editor.values, editor.initial);
  const { guard, asking: askingToDiscard, dialog: discardDialog } = useDiscardGuard(dirty);

  const openEditor = (mode: Editor['mode'], column: ExpenseCategory | null) => {
    const values = column ? editValues(column) : { ...EMPTY_COLUMN_FORM };
    setEditor({ mode, id: column?.id ?? null, values, initial: values, errors: {}, saving: false });
    catalogue.load();
  };
  const startAdd = () => {
    if (!canWrite || editor || loading || loadError !== null) return;
    openEditor('add', null);
  };
  const openRow = (row: ColumnRow) => guard(() => openEditor(canWrite ? 'edit' : 'view', row.column));

  const save = async () => {
    if (!editor || editor.saving || editor.mode === 'view') return;
    const failed = validateColumn(editor.values);
    if (failed) {
      setEditor({ ...editor, errors: { form: failed.message } });
      return;
    }
    setEditor({ ...editor, errors: {}, saving: true });
    const payload = columnPayload(editor.values, catalogue.state.status === 'ready');
    const name = editor.values.name.trim();
    try {
      if (editor.mode === 'add') {
        await createColumn(payload, nextDisplayOrder(columns));
        toast.ok('Coloană adăugată', name);
      } else if (editor.id !== null) {
        await saveColumn(editor.id, payload);
        toast.ok('Coloana a fost salvată', name);
      }
      setEditor(null);
      refresh();
    } catch (error) {
      const errors = formErrorsFromService(error, COLUMN_SERVICE_FIELDS);
      errors.form ??= errorMessage(error);
      setEditor((current) => current && { ...current, saving: false, errors });
    }
  };

  const move = async (row: ColumnRow, step: -1 | 1) => {
    if (moving) return;
    const result = moveColumn(columns, row.column.id, step);
    if (!result) return;
    setColumns(result.columns);
    setMoving(true);
    try {
      await saveOrder(result.changes);
    } catch (error) {
      toast.error(error, 'Nu am putut salva ordinea');
      refresh();
    } finally {
      setMoving(false);
    }
  };

  const setShown = async (row: ColumnRow, shown: boolean) => {
    setColumns((current) => current.map((column) => (column.id === row.column.id ? { ...column, is_active: shown } : column)));
    try {
      await setColumnShown(row.column.id, shown);
      toast.ok(shown ? 'Coloana se afișează din nou' : 'Coloana nu mai apare pe listă', row.column.name);
    } catch (error) {
      toast.error(error, 'Nu am putut schimba afișarea');
      refresh();
    }
  };

  const confirmRemove = async () => {
    if (!removing) return;
    setRemoveBusy(true);
    try {
      await removeColumn(removing.column.id);
      toast.ok('Coloana a fost dezactivată', `„${removing.column.name}” nu mai apare pe lista de plată.`);
      refresh();
    } catch (error) {
      toast.error(error, 'Nu am putut șterge coloana');
    } finally {
      setRemoveBusy(false);
      setRemoving(null);
    }
  };

  const tableColumns = useMemo(
    () =>
      expenseColumnColumns({
        canWrite,
        moving,
        total: rows.length,
        onMove: (row, step) => void move(row, step),
        onShown: (row, shown) => void setShown(row, shown),
        onEdit: openRow,
        onRemove: setRemoving,
      }),
    // The handlers read the latest state through the render that rebuilt them; rebuilding on every render is cheap.
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [canWrite, moving, rows, editor, dirty],
  );

  useScreenShortcuts({
    searchRef,
    onNew: startAdd,
    onSave: editor && editor.mode !== 'view' ? () => void save() : undefined,
    enabled: removing === null && !askingToDiscard,
  });

  const closeSheet = () => guard(() => setEditor(null));
  const emptyAfterFilters = rows.length > 0 && shownRows.length === 0;

  return (
    <Page>
      <PageHeader
        title="Coloane tabel întreținere"
        subtitle="Coloanele listei de plată, în ordinea în care apar. Denumirea, modul de repartizare, tipul cheltuielii și dacă se afișează sau nu."
        actions={
          <>
            <Button variant="ghost" icon="refresh" onClick={refresh}>
              Reîncarcă
            </Button>
            {canWrite && (
              <Button variant="primary" icon="plus" shortcut="N" disabled={loading || loadError !== null} onClick={startAdd}>
                Adaugă coloană
              </Button>
            )}
          </>
        }
      />
      <FilterBar
        active={activeFilterCount(filters)}
        onReset={() => setFilters(NO_FILTERS)}
        trailing={
          !loading && loadError === null ? (
            <span className="x-summary">
              <ResultCount shown={shownRows.length} total={rows.length} noun="coloane" />
              <span>
                {counts.active} se afișează · {counts.funds} sunt fonduri
              </span>
            </span>
          ) : undefined
        }
      >
        <SearchField
          ref={searchRef}
          value={filters.search}
          shortcut="/"
          placeholder="Denumire, repartizare, contor…"
          width={300}
          onInput={(search) => setFilters({ ...filters, search })}
        />
        <Switch
          checked={filters.showHidden}
          label="Arată și coloanele ascunse"
          onChange={(showHidden) => setFilters({ ...filters, showHidden })}
        />
      </FilterBar>
      {loadError !== null ? (
        <ErrorState title="Nu am putut încărca coloanele" error={loadError} onRetry={retry} />
      ) : (
        <div className="x-table-host">
          <InlineNote>
            Ordinea de aici e ordinea coloanelor de pe lista de plată. O coloană ascunsă nu se șterge: rămâne legată de listele
            vechi, dar nu mai intră în cele noi.
          </InlineNote>
          <DataTable<ColumnRow>
            ariaLabel="Coloane"
            rows={shownRows}
            columns={tableColumns}
            rowKey={(row) => row.column.id}
            manualSort
            loading={loading}
            activeRowKey={editor?.id ?? null}
            onRowOpen={openRow}
            empty={
              emptyAfterFilters ? (
                <EmptyState
                  icon="filter"
                  title="Nicio coloană nu trece de filtre"
                  description="Schimbă textul de căutare sau arată și coloanele ascunse."
                  action={<Button onClick={() => setFilters(NO_FILTERS)}>Șterge filtrele</Button>}
                />
              ) : (
                <EmptyState
                  icon="document"
                  title="Nicio coloană definită"
                  description="Lista de plată se construiește din coloane: apă rece, salubritate, fond de reparații. Adaugă prima coloană ca să poți genera liste."
                  primaryAction={canWrite ? { label: 'Adaugă coloană', icon: 'plus', onClick: startAdd } : undefined}
                />
              )
            }
          />
        </div>
      )}
      <Sheet
        open={editor !== null}
        onClose={closeSheet}
        width={540}
        title={editor?.mode === 'add' ? 'Coloană nouă' : editor?.mode === 'edit' ? 'Editează coloana' : (editor?.initial.name ?? '')}
        subtitle={editor?.mode === 'edit' ? editor.initial.name : undefined}
        footer={
          editor && editor.mode !== 'view' ? (
            <>
              <Button onClick={closeSheet} disabled={editor.saving}>
                Renunță
              </Button>
              <Button variant="primary" loading={editor.saving} shortcut="Ctrl+S" onClick={() => void save()}>
                Salvează
              </Button>
            </>
          ) : undefined
        }
      >
        {editor && (
          <ColumnForm
            mode={editor.mode === 'add' ? 'add' : 'edit'}
            values={editor.values}
            errors={editor.errors}
            utilityTypes={utilityTypes}
            groups={groups}
            catalogue={catalogue.state}
            onRetryCatalogue={catalogue.load}
            readOnly={editor.mode === 'view' || editor.saving}
            onChange={(values) => setEditor({ ...editor, values })}
          />
        )}
      </Sheet>
      <ConfirmDialog
        open={removing !== null}
        tone="danger"
        title="Scoți coloana de pe lista de plată?"
        message={
          removing
            ? `„${removing.column.name}” nu va mai apărea pe listele generate de acum înainte. Listele deja generate rămân neatinse — serverul nu șterge coloana, doar o dezactivează, și o poți reactiva oricând din comutatorul „Se afișează”.`
            : undefined
        }
        confirmLabel="Scoate coloana"
        busy={removeBusy}
        onConfirm={() => void confirmRemove()}
        onClose={() => setRemoving(null)}
      />
      {discardDialog}
    </Page>
  );
}
