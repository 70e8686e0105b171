import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState } from 'react';
import { formatDate, periodLabel } from '../../../core/dates';
import { formatMoney } from '../../../core/format';
import { countLabel, pluralRo } from '../../../core/plural';
import { useModuleAccess } from '../../../core/useModuleAccess';
import { useWorkPeriod } from '../../../core/useWorkPeriod';
import { WorkPeriod, type Period } from '../../../core/WorkPeriod';
import { Button } from '../../../kit/Button';
import { ConfirmDialog } from '../../../kit/ConfirmDialog';
import { DataTable } from '../../../kit/DataTable';
import { EmptyState } from '../../../kit/EmptyState';
import { ErrorState } from '../../../kit/ErrorState';
import { FilterBar } from '../../../kit/FilterBar';
import { InlineNote } from '../../../kit/InlineNote';
import { Page } from '../../../kit/Page';
import { PageHeader } from '../../../kit/PageHeader';
import { useResource } from '../../../kit/screen/useResource';
import { SearchField } from '../../../kit/SearchField';
import { Select } from '../../../kit/Select';
import { Sheet } from '../../../kit/Sheet';
import { StatCard } from '../../../kit/StatCard';
import { toast } from '../../../kit/toast';
import { isTypingTarget, useScreenShortcuts } from '../../../kit/useScreenShortcuts';
import { PeriodPicker, recentYears } from '../../../kit/PeriodPicker';
import { deleteLine, loadMonthExpenses } from '../../../domain/distribution/distributionCalls';
import { isZeroBani, toLei, type DistributionLine, type MonthExpense } from '../../../domain/distribution/distributionTypes';
import { monthFigures, STATE_FILTER_OPTIONS, type StateFilter } from '../../../domain/distribution/monthFigures';
import { availableAmount } from '../../../domain/distribution/lineForm';
import { loadReferenceData, type ReferenceData } from '../../../domain/distribution/referenceData';
import { ExpensePanel } from './ExpensePanel';
import { expenseTableColumns } from './expenseColumns';
import { filterRows, NO_FILTERS, toExpenseRows, type ExpenseFilters } from './expenseRows';
import { InvoiceSettingsSection } from './InvoiceSettingsSection';
import { LineEditor } from './LineEditor';
import { SplitDialog } from './SplitDialog';
import { useMonthPreviews } from './useMonthPreviews';
import './distribution.css';

type Confirming = { kind: 'category'; expense: MonthExpense } | { kind: 'line'; line: DistributionLine } | null;

export function Distribution() {
  const { canWrite } = useModuleAccess('repartizare');
  const period = useWorkPeriod();
  const months = useResource<{ period: Period; expenses: MonthExpense[] }>(
    ({ signal }) => loadMonthExpenses(period, signal).then((expenses) => ({ period, expenses })),
    [period.year, period.month],
  );
  const reference = useResource<ReferenceData>(({ signal }) => loadReferenceData(signal), [], { followDataChanged: false });
  const data = reference.data ?? null;
  const { previews, startMonth, compute } = useMonthPreviews();
  const [filters, setFilters] = useState<ExpenseFilters>(NO_FILTERS);
  const [openId, setOpenId] = useState<number | null>(null);
  const [editing, setEditing] = useState<{ line: DistributionLine | null } | null>(null);
  const [confirming, setConfirming] = useState<Confirming>(null);
  const [busy, setBusy] = useState(false);
  const [splitting, setSplitting] = useState(false);
  const searchRef = useRef<HTMLInputElement>(null);
  const saveRef = useRef<(() => void) | null>(null);
  const bindSave = useCallback((save: (() => void) | null) => {
    saveRef.current = save;
  }, []);

  // A reload after one invoice changed recomputes only that invoice; any other load starts the month over.
  const changedId = useRef<number | null>(null);
  const loaded = months.data;
  // Before the month's table is laid out and painted: the preview calls are then on their way meanwhile.
  useLayoutEffect(() => {
    if (!loaded) return;
    const changed = changedId.current;
    changedId.current = null;
    const expense = changed === null ? undefined : loaded.expenses.find((item) => item.id === changed);
    if (expense) void compute(expense, loaded.period);
    else startMonth(loaded.expenses, loaded.period);
  }, [loaded, compute, startMonth]);

  const expenses = useMemo(() => loaded?.expenses ?? [], [loaded]);
  const rows = useMemo(() => toExpenseRows(expenses, previews, data), [expenses, previews, data]);
  const shown = useMemo(() => filterRows(rows, filters), [rows, filters]);
  const figures = useMemo(() => monthFigures(expenses, previews), [expenses, previews]);
  const columns = useMemo(() => expenseTableColumns(shown), [shown]);
  const periodText = periodLabel(period.year, period.month);

  const openIndex = shown.findIndex((row) => row.expense.id === openId);
  const openRow = openIndex >= 0 ? shown[openIndex] : rows.find((row) => row.expense.id === openId);

  const open = (id: number) => {
    setOpenId(id);
    setEditing(null);
    const expense = expenses.find((item) => item.id === id);
    // A large month previews an invoice only when it is opened.
    if (expense && loaded && !previews.has(id)) void compute(expense, loaded.period);
  };
  const openAt = (index: number) => {
    const row = shown[index];
    if (row) open(row.expense.id);
  };
  const closePanel = () => {
    setOpenId(null);
    setEditing(null);
  };
  const afterChange = (id: number) => {
    changedId.current = id;
    months.reload();
  };

  const shift = (step: number) => {
    closePanel();
    WorkPeriod.shift(step);
  };
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (isTypingTarget(event.target) || event.ctrlKey || event.metaKey || event.altKey) return;
      if (event.key === '[' || event.key === ']') {
        event.preventDefault();
        shift(event.key === '[' ? -1 : 1);
      }
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  });
  useScreenShortcuts({ searchRef, onSave: editing ? () => saveRef.current?.() : undefined, enabled: confirming === null });

  const runConfirmed = async () => {
    if (!confirming) return;
    setBusy(true);
    if (confirming.kind === 'line') {
      const { line } = confirming;
      try {
        await months.write(() => deleteLine(line.id));
        toast.ok('Linia a fost ștearsă', `${formatMoney(toLei(line.amount))} lei revin la nerepartizat`);
        if (openId !== null) afterChange(openId);
      } catch (error) {
        toast.error(error, 'Nu am putut șterge linia');
      }
    } else {
      const { expense } = confirming;
      let deleted = 0;
      try {
        for (const line of expense.lines) {
          await months.write(() => deleteLine(line.id));
          deleted += 1;
        }
        toast.ok('Cheltuiala e din nou pe metoda categoriei', `${deleted} ${pluralRo(deleted, 'linie ștearsă', 'linii șterse', 'de linii șterse')}`);
        afterChange(expense.id);
      } catch (error) {
        toast.error(error, 'Nu am putut reveni la metoda categoriei');
        if (deleted > 0) afterChange(expense.id);
      }
    }
    setBusy(false);
    setConfirming(null);
  };

  const gapTone = isZeroBani(figures.gap) ? 'ok' : 'danger';
  const loading = months.data === undefined && months.loading;
  const filtered = filters.search !== '' || filters.state !== 'all';

  return (
    <Page>
      <PageHeader
        title="Cheltuieli și repartizare"
        subtitle="Fiecare cheltuială a lunii, cu modul în care se împarte și cu cât a ieșit pe apartament. Diferența de repartizare trebuie să fie zero înainte de generarea listelor."
        actions={
          <>
            <PeriodPicker
              size="sm"
              period={period}
              years={recentYears(period.year, { back: 2 })}
              onShift={shift}
              onChange={(next) => {
                closePanel();
                WorkPeriod.set(next);
              }}
            />
            <Button variant="ghost" icon="refresh" onClick={months.restart}>
              Reîncarcă
            </Button>
          </>
        }
      />
      <div className="distribution-figures">
        <StatCard
          label={`Cheltuieli în ${periodText}`}
          loading={loading}
          value={figures.count}
          hint={figures.computing > 0 ? `${figures.computing} în calcul…` : undefined}
        />
        <StatCard label="Total facturi" loading={loading} value={formatMoney(toLei(figures.total))} unit="lei" />
        <StatCard label="Repartizat" loading={loading} value={formatMoney(toLei(figures.distributed))} unit="lei" />
        <StatCard
          label="Diferență de repartizare"
          loading={loading}
          tone={gapTone}
          icon={gapTone === 'ok' ? 'check' : 'warning'}
          value={formatMoney(toLei(figures.gap))}
          unit="lei"
          hint={isZeroBani(figures.gap) ? 'Luna se închide.' : 'Sumele nu ajung pe apartamente.'}
        />
        <StatCard label="Cheltuieli cu diferență" loading={loading} tone={figures.withGap > 0 ? 'danger' : 'neutral'} value={figures.withGap} />
      </div>
      {data?.areasFailed && (
        <InlineNote>Nu am putut încărca ariile de repartizare (tronsoane, grupuri, scări). Liniile care le folosesc apar cu denumirea generică.</InlineNote>
      )}
      <FilterBar active={(filters.search !== '' ? 1 : 0) + (filters.state !== 'all' ? 1 : 0)} onReset={() => setFilters(NO_FILTERS)}>
        <SearchField
          ref={searchRef}
          value={filters.search}
          shortcut="/"
          width={300}
          placeholder="Cheltuială, furnizor, factură…"
          onInput={(search) => setFilters({ ...filters, search })}
        />
        <Select
          size="sm"
          aria-label="Stare"
          options={STATE_FILTER_OPTIONS}
          value={filters.state}
          onChange={(state) => setFilters({ ...filters, state: state as StateFilter })}
        />
      </FilterBar>
      {months.error ? (
        <ErrorState title="Nu am putut încărca repartizarea" error={months.error} onRetry={months.restart} />
      ) : (
        <div className="distribution-table-host">
          <DataTable
            ariaLabel="Cheltuielile lunii"
            rows={shown}
            columns={columns}
            rowKey={(row) => row.expense.id}
            manualSort
            secondaryRow
            loading={loading}
            activeRowKey={openId}
            onRowOpen={(row) => open(row.expense.id)}
            empty={
              filtered && expenses.length > 0 ? (
                <EmptyState
                  icon="filter"
                  title="Nicio cheltuială nu se potrivește"
                  description={`Luna are ${expenses.length} ${pluralRo(expenses.length, 'cheltuială', 'cheltuieli', 'de cheltuieli')}, dar filtrele curente le ascund pe toate.`}
                  action={<Button onClick={() => setFilters(NO_FILTERS)}>Șterge filtrele</Button>}
                />
              ) : (
                <EmptyState
                  icon="document"
                  title={`Nicio cheltuială în ${periodText}`}
                  description="Repartizarea pornește de la facturile furnizorilor. Înregistrează-le pe luna aceasta, sau alege altă lună din antet."
                  action={<Button onClick={() => shift(-1)}>Vezi luna anterioară</Button>}
                />
              )
            }
          />
        </div>
      )}
      <Sheet
        open={openRow !== undefined}
        onClose={editing ? () => setEditing(null) : closePanel}
        width={620}
        title={editing ? (editing.line ? 'Modifică linia' : 'Linie nouă de repartizare') : openRow?.expense.category_name}
        subtitle={
          openRow
            ? `${openRow.expense.provider_name} · factura ${openRow.expense.invoice_number} · emisă ${formatDate(openRow.expense.issue_date)}`
            : undefined
        }
        footer={
          !editing && openIndex >= 0 ? (
            <div className="distribution-panel__nav">
              <Button variant="ghost" size="sm" disabled={openIndex === 0} onClick={() => openAt(openIndex - 1)}>
                Anterioară
              </Button>
              <span>
                {openIndex + 1} din {shown.length}
              </span>
              <Button variant="ghost" size="sm" disabled={openIndex === shown.length - 1} onClick={() => openAt(openIndex + 1)}>
                Următoarea
              </Button>
            </div>
          ) : undefined
        }
      >
        {openRow && editing ? (
          data ? (
            <LineEditor
              key={editing.line?.id ?? 'new'}
              expense={openRow.expense}
              line={editing.line}
              data={data}
              period={loaded?.period ?? period}
              bindSave={bindSave}
              write={months.write}
              onCancel={() => setEditing(null)}
              onSaved={() => {
                setEditing(null);
                afterChange(openRow.expense.id);
              }}
            />
          ) : reference.error ? (
            <ErrorState compact title="Nu am putut încărca datele editorului" error={reference.error} onRetry={reference.restart} />
          ) : (
            <p className="distribution-note">Se încarcă…</p>
          )
        ) : (
          openRow && (
            <ExpensePanel
              expense={openRow.expense}
              preview={openRow.preview}
              gap={openRow.gap}
              method={openRow.method}
              periodText={periodText}
              data={data}
              canWrite={canWrite}
              onRetryPreview={() => loaded && void compute(openRow.expense, loaded.period)}
              onEditLine={(line) => setEditing({ line })}
              onDeleteLine={(line) => setConfirming({ kind: 'line', line })}
              onCategoryMode={() => setConfirming({ kind: 'category', expense: openRow.expense })}
              onSplit={() => setSplitting(true)}
              settings={
                data && (
                  <InvoiceSettingsSection
                    key={openRow.expense.id}
                    expense={openRow.expense}
                    data={data}
                    period={loaded?.period ?? period}
                    canWrite={canWrite}
                    write={months.write}
                    columnUses={(columnId) => expenses.filter((item) => item.mode === 'category' && item.category_id === columnId).length}
                    onSaved={() => afterChange(openRow.expense.id)}
                    onColumnMethodChanged={() => {
                      reference.reload();
                      months.reload();
                    }}
                  />
                )
              }
            />
          )
        )}
      </Sheet>
      {splitting && openRow && data && (
        <SplitDialog
          expense={openRow.expense}
          amount={availableAmount(openRow.expense, null)}
          data={data}
          onClose={() => setSplitting(false)}
          write={months.write}
          onCreated={() => {
            setSplitting(false);
            afterChange(openRow.expense.id);
          }}
        />
      )}
      <ConfirmDialog
        open={confirming !== null}
        tone="danger"
        busy={busy}
        title={confirming?.kind === 'category' ? 'Revii la metoda categoriei?' : 'Ștergi linia?'}
        message={
          confirming?.kind === 'category'
            ? `Se șterg cele ${countLabel(confirming.expense.lines.length, 'linie', 'linii')} proprii, iar toată suma merge pe coloana „${confirming.expense.category_name}”, către toată asociația, cu metoda categoriei.`
            : confirming?.kind === 'line'
              ? `${confirming.line.category_name} · ${formatMoney(toLei(confirming.line.amount))} lei. Suma revine la „nerepartizat”.`
              : undefined
        }
        confirmLabel={confirming?.kind === 'category' ? 'Șterge liniile' : 'Șterge linia'}
        onConfirm={() => void runConfirmed()}
        onClose={() => setConfirming(null)}
      />
    </Page>
  );
}
