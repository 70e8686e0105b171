import { useMemo, useRef, useState } from 'react';
import { Button } from '../../../kit/Button';
import { ConfirmDialog } from '../../../kit/ConfirmDialog';
import { DataTable } from '../../../kit/DataTable';
import { EmptyState } from '../../../kit/EmptyState';
import { ErrorState } from '../../../kit/ErrorState';
import { FilterBar } from '../../../kit/FilterBar';
import { InlineNote } from '../../../kit/InlineNote';
import { Page } from '../../../kit/Page';
import { PageHeader } from '../../../kit/PageHeader';
import { ResultCount } from '../../../kit/ResultCount';
import { SearchField } from '../../../kit/SearchField';
import { EditorSheet } from '../../../kit/screen/EditorSheet';
import { useRecordEditor } from '../../../kit/screen/useRecordEditor';
import { useResource } from '../../../kit/screen/useResource';
import { Switch } from '../../../kit/Switch';
import { toast } from '../../../kit/toast';
import { useScreenShortcuts } from '../../../kit/useScreenShortcuts';
import { useModuleAccess } from '../../../core/useModuleAccess';
import { useApartmentCatalogue } from '../../../domain/apartments/useApartmentCatalogue';
import {
  COLUMN_SERVICE_FIELDS,
  EMPTY_COLUMN_FORM,
  columnPayload,
  editValues,
  isDirty,
  validateColumn,
  type ColumnFormField,
  type ColumnFormValues,
} from '../../../domain/expenseColumns/columnForm';
import { moveColumn, nextDisplayOrder, sortColumns } from '../../../domain/expenseColumns/columnOrder';
import type { ExpenseCategory } from '../../../domain/expenseColumns/expenseCategory';
import {
  createColumn,
  loadColumns,
  loadUtilityTypes,
  removeColumn,
  saveColumn,
  saveOrder,
  setColumnShown,
} from '../../../domain/expenseColumns/expenseColumnCalls';
import { ColumnForm } from './ColumnForm';
import { activeFilterCount, columnCounts, filterRows, NO_FILTERS, toColumnRows, type ColumnFilters, type ColumnRow } from './columnRows';
import { expenseColumnColumns } from './expenseColumnColumns';
import './expenseColumns.css';

type EditorMode = 'add' | 'edit';
const NO_COLUMNS: ExpenseCategory[] = [];

export function ExpenseColumns() {
  const { canWrite } = useModuleAccess('coloane-tabel');
  const resource = useResource<ExpenseCategory[]>(({ signal }) => loadColumns(signal).then(sortColumns), []);
  const columns = resource.data ?? NO_COLUMNS;
  const loading = resource.data === undefined && resource.loading;
  const loadError = resource.error;
  const utilityTypes = useResource(() => loadUtilityTypes(), [], { followDataChanged: false }).data ?? [];
  const [filters, setFilters] = useState<ColumnFilters>(NO_FILTERS);
  const [editingId, setEditingId] = useState<number | null>(null);
  const [removing, setRemoving] = useState<ColumnRow | null>(null);
  const [removeBusy, setRemoveBusy] = useState(false);
  const [moving, setMoving] = useState(false);
  const searchRef = useRef<HTMLInputElement>(null);
  const catalogue = useApartmentCatalogue();

  const editor = useRecordEditor<ColumnFormValues, ColumnFormField, EditorMode>({
    validate: (values) => validateColumn(values),
    isDirty,
    serviceFields: COLUMN_SERVICE_FIELDS,
    failureTitle: 'Nu am putut salva coloana',
    save: async (values, { mode }) => {
      const payload = columnPayload(values, catalogue.state.status === 'ready');
      const name = values.name.trim();
      if (mode === 'add') await resource.write(() => createColumn(payload, nextDisplayOrder(columns)));
      else if (editingId !== null) await resource.write(() => saveColumn(editingId, payload));
      resource.reload();
      return { title: mode === 'add' ? 'Coloană adăugată' : 'Coloana a fost salvată', description: name };
    },
  });

  const rows = useMemo(() => toColumnRows(columns), [columns]);
  const shownRows = useMemo(() => filterRows(rows, filters), [rows, filters]);
  const counts = useMemo(() => columnCounts(rows), [rows]);
  const groups = useMemo(
    () => [...new Set(columns.map((column) => column.group_name).filter((name): name is string => name !== null))],
    [columns],
  );

  const openEditor = (column: ExpenseCategory | null) => {
    setEditingId(column?.id ?? null);
    editor.open(column ? 'edit' : 'add', column ? editValues(column) : { ...EMPTY_COLUMN_FORM }, column !== null && !canWrite);
    catalogue.load();
  };
  const startAdd = () => {
    if (!canWrite || editor.state || loading || loadError !== null) return;
    openEditor(null);
  };
  const openRow = (row: ColumnRow) => editor.guard(() => openEditor(row.column));
  const save = () => void editor.save();

  const move = async (row: ColumnRow, step: -1 | 1) => {
    if (moving) return;
    const result = moveColumn(columns, row.column.id, step);
    if (!result) return;
    resource.update(() => result.columns);
    setMoving(true);
    try {
      await resource.write(() => saveOrder(result.changes));
    } catch (error) {
      toast.error(error, 'Nu am putut salva ordinea');
      resource.reload();
    } finally {
      setMoving(false);
    }
  };

  const setShown = async (row: ColumnRow, shown: boolean) => {
    resource.update((current) => current.map((column) => (column.id === row.column.id ? { ...column, is_active: shown } : column)));
    try {
      await resource.write(() => setColumnShown(row.column.id, shown));
      toast.ok(shown ? 'Coloana se afișează din nou' : 'Coloana nu mai apare pe listă', row.column.name);
    } catch (error) {
      toast.error(error, 'Nu am putut schimba afișarea');
      resource.reload();
    }
  };

  const confirmRemove = async () => {
    if (!removing) return;
    setRemoveBusy(true);
    try {
      await resource.write(() => removeColumn(removing.column.id));
      toast.ok('Coloana a fost dezactivată', `„${removing.column.name}” nu mai apare pe lista de plată.`);
      resource.reload();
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
    [canWrite, moving, rows, editor.state, editor.dirty],
  );

  const editing = editor.state !== null && !editor.state.readOnly;
  useScreenShortcuts({
    searchRef,
    onNew: startAdd,
    onSave: editing ? save : undefined,
    enabled: removing === null && !editor.asking,
  });

  const emptyAfterFilters = rows.length > 0 && shownRows.length === 0;
  const state = editor.state;

  return (
    <Page>
      <PageHeader
        title="Coloane tabel întreținere"
        subtitle="Coloanele listei de plată, în ordinea în care apar. Denumirea, modul de repartizare, tipul cheltuielii și dacă se afișează sau nu."
        actions={
          <>
            <Button variant="ghost" icon="refresh" onClick={resource.reload}>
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
            <span className="expense-columns-summary">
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
        <ErrorState title="Nu am putut încărca coloanele" error={loadError} onRetry={resource.restart} />
      ) : (
        <div className="expense-columns-table-host">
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
            activeRowKey={state ? editingId : null}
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
      <EditorSheet
        open={state !== null}
        onClose={editor.close}
        width={540}
        title={state?.readOnly ? state.initial.name : state?.mode === 'add' ? 'Coloană nouă' : 'Editează coloana'}
        subtitle={state && !state.readOnly && state.mode === 'edit' ? state.initial.name : undefined}
        editing={editing && state ? { saving: state.saving, onCancel: editor.close, onSave: save } : null}
      >
        {state && (
          <ColumnForm
            mode={state.mode}
            values={state.values}
            errors={state.errors}
            utilityTypes={utilityTypes}
            groups={groups}
            catalogue={catalogue.state}
            onRetryCatalogue={catalogue.load}
            readOnly={state.readOnly || state.saving}
            onChange={editor.change}
          />
        )}
      </EditorSheet>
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
      {editor.discardDialog}
    </Page>
  );
}
