import { useEffect, useMemo, useRef, useState } from 'react';
import { Button } from '../../../kit/Button';
import { ConfirmDialog } from '../../../kit/ConfirmDialog';
import { DataTable } from '../../../kit/DataTable';
import { EmptyState } from '../../../kit/EmptyState';
import { ErrorState } from '../../../kit/ErrorState';
import { FilterBar } from '../../../kit/FilterBar';
import { Grid } from '../../../kit/Grid';
import { IconButton } from '../../../kit/IconButton';
import { Page } from '../../../kit/Page';
import { PageHeader } from '../../../kit/PageHeader';
import { SearchField } from '../../../kit/SearchField';
import { Select } from '../../../kit/Select';
import { StatCard } from '../../../kit/StatCard';
import { EditorSheet } from '../../../kit/screen/EditorSheet';
import { useRecordEditor } from '../../../kit/screen/useRecordEditor';
import { useResource } from '../../../kit/screen/useResource';
import { toast } from '../../../kit/toast';
import { isTypingTarget, useScreenShortcuts } from '../../../kit/useScreenShortcuts';
import { ApiError } from '../../../core/ApiError';
import { MONTH_NAMES } from '../../../core/dates';
import { formatLei, formatLeiWhole } from '../../../core/format';
import { useModuleAccess } from '../../../core/useModuleAccess';
import { useApartmentCatalogue } from '../../../domain/apartments/useApartmentCatalogue';
import { loadColumns, loadUtilityTypes } from '../../../domain/expenseColumns/expenseColumnCalls';
import { splitsComplete } from '../../../domain/invoices/distributionOptions';
import {
  cancelInvoice,
  checkDuplicate,
  createInvoice,
  deleteInvoice,
  listInvoices,
  saveInvoice,
  toSimilarInvoices,
} from '../../../domain/invoices/invoiceCalls';
import {
  INVOICE_SERVICE_FIELDS,
  invoiceBody,
  invoiceDirty,
  invoiceEditValues,
  isOptionError,
  newInvoiceValues,
  validateInvoice,
  type InvoiceFormValues,
} from '../../../domain/invoices/invoiceForm';
import {
  activeInvoiceFilters,
  filterInvoiceRows,
  invoiceTotals,
  invoiceUnit,
  listPeriodLabel,
  loadedInvoices,
  NO_INVOICE_FILTERS,
  PAYMENT_STATE_LABELS,
  stepListPeriod,
  toInvoiceRow,
  totalsScope,
  yearChoices,
  type InvoiceFilters,
  type InvoiceRow,
  type PaymentState,
} from '../../../domain/invoices/invoiceRows';
import { lei, type ProviderInvoice } from '../../../domain/invoices/invoiceTypes';
import { listProviders, type Provider } from '../../../domain/providers/providerCalls';
import type { ExpenseCategory, UtilityType } from '../../../domain/expenseColumns/expenseCategory';
import { simulationRequests } from '../../../domain/invoices/distributionOptions';
import type { CategoryChoice } from './DistributionSection';
import { InvoiceDrawer } from './InvoiceDrawer';
import { InvoiceForm, type DuplicateWarning } from './InvoiceForm';
import { NewCategoryDialog } from './NewCategoryDialog';
import { invoiceColumns } from './invoiceColumns';
import { useListPeriod } from './useListPeriod';
import { useSimulation } from './useSimulation';
import './providerInvoices.css';

type EditorMode = 'add' | 'edit';
const NO_INVOICES: ProviderInvoice[] = [];
const NO_PROVIDERS: Provider[] = [];
const NO_TYPES: UtilityType[] = [];
const SEARCH_DELAY_MS = 120;

interface ListedInvoices {
  key: string;
  rows: ProviderInvoice[];
}

function asCreatedList(created: ProviderInvoice[]): string {
  return `Factura a fost împărțită în ${created.length} înregistrări.`;
}

export function ProviderInvoices() {
  const { canWrite, can } = useModuleAccess('facturi-furnizori');
  const canAddCategory = canWrite && can('billing.configure');
  const [addingCategory, setAddingCategory] = useState(false);
  const [period, setPeriod] = useListPeriod();
  const periodKey = `${period.year ?? ''}-${period.month ?? ''}`;
  const resource = useResource<ListedInvoices>(
    ({ signal, showPartial }) =>
      listInvoices(period, { signal, onPage: (rows, more) => more && showPartial({ key: periodKey, rows }) }).then((rows) => ({ key: periodKey, rows })),
    [periodKey],
  );
  // Rows of another period, kept by a quiet reload, are not shown as this one's.
  const current = resource.data?.key === periodKey ? resource.data : undefined;
  const invoices = current?.rows ?? NO_INVOICES;
  const loading = current === undefined;
  const providers = useResource<Provider[]>(({ signal }) => listProviders(signal), [], { followDataChanged: false }).data ?? NO_PROVIDERS;
  const columnsResource = useResource<ExpenseCategory[]>(({ signal }) => loadColumns(signal).catch(() => []), [], { followDataChanged: false });
  const columnsData = columnsResource.data;
  const utilityTypes = useResource<UtilityType[]>(() => (canAddCategory ? loadUtilityTypes() : Promise.resolve([])), [canAddCategory], { followDataChanged: false }).data ?? NO_TYPES;
  const categories: CategoryChoice[] = useMemo(
    () => (columnsData ?? []).map((column) => ({ id: column.id, name: column.name, method: column.distribution_method })),
    [columnsData],
  );

  const [searchText, setSearchText] = useState('');
  const [filters, setFilters] = useState<InvoiceFilters>(NO_INVOICE_FILTERS);
  useEffect(() => {
    const timer = window.setTimeout(() => setFilters((current) => (current.search === searchText ? current : { ...current, search: searchText })), SEARCH_DELAY_MS);
    return () => window.clearTimeout(timer);
  }, [searchText]);
  const resetFilters = () => {
    setSearchText('');
    setFilters(NO_INVOICE_FILTERS);
  };

  const rows = useMemo(() => invoices.map((invoice) => toInvoiceRow(invoice)), [invoices]);
  const shownRows = useMemo(() => filterInvoiceRows(rows, filters), [rows, filters]);
  const totals = useMemo(() => invoiceTotals(shownRows), [shownRows]);
  const filtered = activeInvoiceFilters(filters) > 0;
  const searchRef = useRef<HTMLInputElement>(null);

  const [drawerId, setDrawerId] = useState<number | null>(null);
  const [cancelling, setCancelling] = useState<ProviderInvoice | null>(null);
  const [deleting, setDeleting] = useState<ProviderInvoice | null>(null);
  const [busy, setBusy] = useState(false);

  // The form's companions: the distribution section, the duplicate warning and the forced save after a 409.
  const catalogue = useApartmentCatalogue();
  const [editingId, setEditingId] = useState<number | null>(null);
  const [sectionOpen, setSectionOpen] = useState(false);
  const [duplicate, setDuplicate] = useState<DuplicateWarning | null>(null);
  const [checking, setChecking] = useState(false);
  const duplicateCheck = useRef<AbortController | null>(null);

  const editor = useRecordEditor<InvoiceFormValues, string, EditorMode>({
    validate: (values, mode) => {
      const errors = validateInvoice(values, mode === 'add');
      if (Object.keys(errors).some(isOptionError)) setSectionOpen(true);
      return errors;
    },
    isDirty: invoiceDirty,
    serviceFields: INVOICE_SERVICE_FIELDS,
    failureTitle: 'Factura nu a putut fi salvată.',
    save: async (values, { mode }) => {
      const body = invoiceBody(values, {
        adding: mode === 'add',
        apartments: catalogue.state.status === 'ready' ? catalogue.state.apartments : null,
      });
      if (mode === 'edit' && editingId !== null) {
        await resource.write(() => saveInvoice(editingId, body));
        resource.reload();
        return { title: 'Factura furnizorului a fost actualizată.' };
      }
      let created: ProviderInvoice[];
      try {
        created = await resource.write(() => createInvoice(body, duplicate?.refused === true));
      } catch (error) {
        if (error instanceof ApiError && error.status === 409) {
          const data = (error.body as { data?: { duplicates?: unknown } } | undefined)?.data;
          setDuplicate({ similar: toSimilarInvoices(data?.duplicates), refused: true, message: error.message });
          // Shown beside the number, with the similar invoices under it; the next save forces it.
          throw new ApiError(error.message, 422, { errors: { invoice_number: [error.message] } });
        }
        throw error;
      }
      resource.reload();
      if (created[0]) setDrawerId(created[0].id);
      return { title: created.length > 1 ? asCreatedList(created) : 'Factura furnizorului a fost înregistrată.' };
    },
  });
  const state = editor.state;
  const adding = state?.mode === 'add';

  const requests = useMemo(
    () =>
      state && sectionOpen
        ? simulationRequests({
            options: state.values.options,
            categoryId: state.values.categoryId,
            totalBani: state.values.totalBani,
            adding: state.mode === 'add',
            staircasesReady: catalogue.state.status === 'ready',
          })
        : null,
    [state, sectionOpen, catalogue.state.status],
  );
  const simulation = useSimulation(requests);

  const runDuplicateCheck = (values: InvoiceFormValues) => {
    duplicateCheck.current?.abort();
    if (values.providerId === '' || values.number.trim() === '') {
      setDuplicate((current) => (current?.refused ? current : null));
      return;
    }
    const controller = new AbortController();
    duplicateCheck.current = controller;
    setChecking(true);
    checkDuplicate(
      { providerId: values.providerId, number: values.number, totalBani: values.totalBani, issueDate: values.issueDate, excludeId: editingId },
      controller.signal,
    ).then(
      (similar) => {
        if (controller.signal.aborted) return;
        setChecking(false);
        setDuplicate((current) => ({ similar, refused: current?.refused ?? false, ...(current?.message ? { message: current.message } : {}) }));
      },
      () => {
        // A failed check shows nothing: the service checks again on save.
        if (!controller.signal.aborted) setChecking(false);
      },
    );
  };

  const openEditor = (invoice: ProviderInvoice | null) => {
    duplicateCheck.current?.abort();
    setDuplicate(null);
    setChecking(false);
    setSectionOpen(false);
    setEditingId(invoice?.id ?? null);
    editor.open(invoice ? 'edit' : 'add', invoice ? invoiceEditValues(invoice) : newInvoiceValues(period), false);
  };
  const startAdd = () => {
    if (!canWrite || editor.state || cancelling || deleting) return;
    setDrawerId(null);
    openEditor(null);
  };
  const toggleSection = () => {
    if (!sectionOpen) catalogue.load();
    setSectionOpen(!sectionOpen);
  };
  const save = () => void editor.save();

  const editing = state !== null && !state.readOnly;
  useScreenShortcuts({ searchRef, onNew: startAdd, onSave: editing ? save : undefined, enabled: !cancelling && !deleting && !editor.asking });

  // Ctrl+F focuses the search; "[" and "]" step the period.
  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.defaultPrevented || editor.state || cancelling || deleting) return;
      if ((event.ctrlKey || event.metaKey) && !event.altKey && event.key.toLowerCase() === 'f') {
        event.preventDefault();
        searchRef.current?.focus();
        return;
      }
      if (event.ctrlKey || event.metaKey || event.altKey || isTypingTarget(event.target)) return;
      if (event.target instanceof Element && event.target.closest('[role="dialog"]')) return;
      if (event.key === '[' || event.key === ']') {
        event.preventDefault();
        setPeriod(stepListPeriod(period, event.key === '[' ? -1 : 1));
      }
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, [period, setPeriod, editor.state, cancelling, deleting]);

  const updateRow = (invoice: ProviderInvoice) =>
    resource.update((listed) => ({ ...listed, rows: listed.rows.map((other) => (other.id === invoice.id ? invoice : other)) }));

  const confirmCancel = async () => {
    if (!cancelling) return;
    setBusy(true);
    try {
      await resource.write(() => cancelInvoice(cancelling.id));
      toast.ok('Factura a fost anulată.', `${cancelling.providerName} · ${cancelling.number}`);
      resource.reload();
      setDrawerId(null);
    } catch (error) {
      toast.error(error, 'Factura nu a putut fi anulată');
    } finally {
      setBusy(false);
      setCancelling(null);
    }
  };

  const confirmDelete = async () => {
    if (!deleting) return;
    setBusy(true);
    try {
      await resource.write(() => deleteInvoice(deleting.id));
      toast.ok('Factura a fost ștearsă.', `${deleting.providerName} · ${deleting.number}`);
      resource.reload();
      setDrawerId(null);
    } catch (error) {
      toast.error(error, 'Factura nu a putut fi ștearsă');
    } finally {
      setBusy(false);
      setDeleting(null);
    }
  };

  const years = yearChoices(rows, period.year);
  const monthCounts = useMemo(() => {
    const counts = new Map<number, number>();
    for (const invoice of invoices) if (invoice.month) counts.set(invoice.month, (counts.get(invoice.month) ?? 0) + 1);
    return counts;
  }, [invoices]);
  const countedMonths = period.year !== null && period.month === null && !loading && !resource.partial;
  const monthOptions = MONTH_NAMES.map((name, i) => {
    const month = i + 1;
    if (!countedMonths) return { value: String(month), label: name };
    const count = monthCounts.get(month) ?? 0;
    return count > 0 ? { value: String(month), label: `${name} · ${count}` } : { value: String(month), label: `${name} — nicio factură`, disabled: true };
  });
  const label = listPeriodLabel(period);
  const tableColumns = useMemo(() => invoiceColumns(totals), [totals]);
  const drawerInitial = invoices.find((invoice) => invoice.id === drawerId) ?? null;

  const empty =
    rows.length > 0 ? (
      <EmptyState
        icon="filter"
        title="Nicio factură nu se potrivește filtrelor"
        description={`Din cele ${loadedInvoices(rows.length)} nu trece niciuna.`}
        action={<Button onClick={resetFilters}>Șterge filtrele</Button>}
      />
    ) : period.year === null ? (
      <EmptyState
        icon="document"
        title="Încă nu ai facturi de furnizori"
        description="Înregistrează prima factură primită de la un furnizor: suma, perioada și scadența intră direct în repartizare."
        primaryAction={canWrite ? { label: 'Adaugă factură', icon: 'plus', onClick: startAdd } : undefined}
      />
    ) : (
      <EmptyState
        icon="document"
        title={`Nicio factură în ${label.toLowerCase()}`}
        description="Treci la altă perioadă cu săgețile de sus, sau înregistrează factura acum."
        action={<Button onClick={() => setPeriod({ year: null, month: null })}>Vezi toate perioadele</Button>}
      />
    );

  return (
    <Page>
      <PageHeader
        title="Facturi furnizori"
        subtitle="Facturile primite de la furnizori, pe luni, cu suma rămasă de plată și starea repartizării."
        actions={
          canWrite && (
            <Button variant="primary" icon="plus" shortcut="N" onClick={startAdd}>
              Adaugă factură
            </Button>
          )
        }
      />
      <FilterBar active={activeInvoiceFilters(filters)} onReset={resetFilters}>
        <div className="provider-invoices-period">
          <IconButton icon="chevron-left" label="Perioada anterioară" onClick={() => setPeriod(stepListPeriod(period, -1))} />
          <span className="provider-invoices-period__label">{label}</span>
          <IconButton icon="chevron-right" label="Perioada următoare" onClick={() => setPeriod(stepListPeriod(period, 1))} />
        </div>
        <Select
          aria-label="Anul"
          placeholder="Toți anii"
          options={years.map((year) => ({ value: String(year), label: String(year) }))}
          value={period.year === null ? '' : String(period.year)}
          onChange={(year) => setPeriod(year === '' ? { year: null, month: null } : { year: Number(year), month: period.month })}
        />
        <Select
          aria-label="Luna"
          placeholder="Toate lunile"
          disabled={period.year === null}
          options={monthOptions}
          value={period.month === null ? '' : String(period.month)}
          onChange={(month) => setPeriod({ year: period.year, month: month === '' ? null : Number(month) })}
        />
        <Button
          variant="ghost"
          onClick={() => {
            const today = new Date();
            setPeriod({ year: today.getFullYear(), month: today.getMonth() + 1 });
          }}
        >
          Luna curentă
        </Button>
        <SearchField ref={searchRef} value={searchText} shortcut="/" placeholder="Număr factură sau furnizor" width={280} onInput={setSearchText} />
        <Select
          aria-label="Stare"
          placeholder="Toate stările"
          options={(Object.keys(PAYMENT_STATE_LABELS) as PaymentState[]).map((key) => ({ value: key, label: PAYMENT_STATE_LABELS[key] }))}
          value={filters.state}
          onChange={(value) => setFilters({ ...filters, state: value as PaymentState | '' })}
        />
      </FilterBar>
      {resource.error !== null && current === undefined ? (
        <ErrorState title="Nu am putut încărca facturile" error={resource.error} onRetry={resource.restart} />
      ) : (
        <div className="provider-invoices-body">
          <Grid min={200}>
            <StatCard label="Total facturat" value={formatLeiWhole(lei(totals.totalBani))} loading={loading} />
            <StatCard label="Total plătit" value={formatLeiWhole(lei(totals.paidBani))} loading={loading} />
            <StatCard label="Rest de plată" value={formatLeiWhole(lei(totals.restBani))} tone={totals.restBani > 0 ? 'warn' : 'neutral'} loading={loading} />
            <StatCard
              label="Scadente"
              value={totals.overdueCount}
              unit={invoiceUnit(totals.overdueCount)}
              tone={totals.overdueCount > 0 ? 'danger' : 'neutral'}
              hint={totals.overdueCount > 0 ? `${formatLei(lei(totals.overdueRestBani))} restanți` : 'Nicio restanță'}
              loading={loading}
            />
          </Grid>
          <p className="provider-invoices-scope">Cifrele de mai sus sunt calculate {totalsScope(period, filtered)}.</p>
          <DataTable<InvoiceRow>
            ariaLabel="Facturi"
            rows={shownRows}
            columns={tableColumns}
            rowKey={(row) => row.invoice.id}
            loading={loading}
            defaultSort={{ key: 'issued', dir: 'desc' }}
            activeRowKey={drawerId}
            rowTone={(row) => (row.overdue ? 'danger' : undefined)}
            onRowOpen={(row) => editor.guard(() => setDrawerId(row.invoice.id))}
            empty={empty}
          />
        </div>
      )}
      <InvoiceDrawer
        invoiceId={state ? null : drawerId}
        initial={drawerInitial}
        canWrite={canWrite}
        onClose={() => setDrawerId(null)}
        onEdit={(invoice) => openEditor(invoice)}
        onCancelInvoice={setCancelling}
        onDelete={setDeleting}
        onLoaded={updateRow}
      />
      <EditorSheet
        open={state !== null}
        onClose={() => {
          if (!state?.saving) editor.close();
        }}
        width={620}
        title={adding ? 'Adaugă o factură de furnizor' : 'Editează factura'}
        subtitle={state && !adding ? state.initial.number : undefined}
        editing={
          editing && state
            ? {
                saving: state.saving,
                onCancel: editor.close,
                onSave: save,
                saveLabel: duplicate?.refused ? 'Salvează oricum' : adding ? 'Salvează factura' : 'Salvează modificările',
                saveDisabled: adding && state.values.options.splitOn && !splitsComplete(state.values.options),
                saveTitle: 'Procentele împărțirii trebuie să însumeze 100.',
              }
            : null
        }
      >
        {state && (
          <InvoiceForm
            values={state.values}
            errors={state.errors}
            adding={state.mode === 'add'}
            providers={providers}
            categories={categories}
            duplicate={duplicate}
            checking={checking}
            onCheckDuplicate={runDuplicateCheck}
            {...(canAddCategory ? { onNewCategory: () => setAddingCategory(true) } : {})}
            readOnly={state.readOnly || state.saving}
            onChange={editor.change}
            distribution={{
              open: sectionOpen,
              onToggle: toggleSection,
              catalogue: catalogue.state,
              onRetryCatalogue: catalogue.load,
              simulation: simulation.state,
              onRetrySimulation: simulation.retry,
            }}
          />
        )}
      </EditorSheet>
      <ConfirmDialog
        open={cancelling !== null}
        tone="danger"
        title="Anulezi factura?"
        message={
          cancelling
            ? `${cancelling.providerName}, ${cancelling.number}, ${formatLei(lei(cancelling.totalBani))}. Factura rămâne în registru ca anulată, dar nu mai intră în sume și nici în repartizare.`
            : undefined
        }
        confirmLabel="Anulează factura"
        cancelLabel="Renunță"
        busy={busy}
        onConfirm={() => void confirmCancel()}
        onClose={() => setCancelling(null)}
      />
      <ConfirmDialog
        open={deleting !== null}
        tone="danger"
        title="Ștergi factura?"
        message={
          deleting
            ? `${deleting.providerName}, ${deleting.number}, ${formatLei(lei(deleting.totalBani))}. Ștergerea e definitivă și scoate și documentul atașat. Dacă factura e deja repartizată, serverul refuză — îți arătăm răspunsul lui.`
            : undefined
        }
        confirmLabel="Șterge factura"
        busy={busy}
        onConfirm={() => void confirmDelete()}
        onClose={() => setDeleting(null)}
      />
      <NewCategoryDialog
        open={addingCategory}
        utilityTypes={utilityTypes}
        onClose={() => setAddingCategory(false)}
        onCreated={(category) => {
          setAddingCategory(false);
          columnsResource.update((current) => [...current, category]);
          if (editor.state) editor.change({ ...editor.state.values, categoryId: String(category.id) });
        }}
      />
      {editor.discardDialog}
    </Page>
  );
}
