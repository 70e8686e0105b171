import { useMemo, useRef, useState } from 'react';
import { Button } from '../../../kit/Button';
import { DataTable } from '../../../kit/DataTable';
import { EmptyState } from '../../../kit/EmptyState';
import { ErrorState } from '../../../kit/ErrorState';
import { FilterBar } from '../../../kit/FilterBar';
import { Grid } from '../../../kit/Grid';
import { Page } from '../../../kit/Page';
import { PageHeader } from '../../../kit/PageHeader';
import { PeriodPicker, recentYears } from '../../../kit/PeriodPicker';
import { SearchField } from '../../../kit/SearchField';
import { Segmented } from '../../../kit/Segmented';
import { StatCard } from '../../../kit/StatCard';
import { useResource } from '../../../kit/screen/useResource';
import { toast } from '../../../kit/toast';
import { useScreenShortcuts } from '../../../kit/useScreenShortcuts';
import { formatDate, monthName } from '../../../core/dates';
import { formatLei } from '../../../core/format';
import type { Period } from '../../../core/WorkPeriod';
import { useModuleAccess } from '../../../core/useModuleAccess';
import { cashColumnTotals, closingBalance, filterCashRows, localIso, runningBalances, type CashTypeFilter } from '../../../domain/cashbook/cashBook';
import { loadCashMonth, type CashMonth } from '../../../domain/cashbook/cashbookCalls';
import { emptyCashEntry, type CashEntryValues } from '../../../domain/cashbook/cashEntryForm';
import { CashEntryDialog } from './CashEntryDialog';
import { cashColumns } from './cashColumns';
import './cashRegister.css';

const lei = (bani: number) => formatLei(bani / 100);
const TYPE_FILTERS: { value: CashTypeFilter; label: string }[] = [
  { value: 'all', label: 'Toate' },
  { value: 'income', label: 'Încasări' },
  { value: 'expense', label: 'Plăți' },
];

function currentPeriod(): Period {
  const today = new Date();
  return { year: today.getFullYear(), month: today.getMonth() + 1 };
}

export function CashRegister() {
  const { canWrite } = useModuleAccess('registru-casa');
  const [period, setPeriod] = useState<Period>(currentPeriod);
  const book = useResource<CashMonth>(({ signal }) => loadCashMonth(period.year, period.month, signal), [period.year, period.month]);
  const [type, setType] = useState<CashTypeFilter>('all');
  const [search, setSearch] = useState('');
  const [adding, setAdding] = useState<CashEntryValues | null>(null);
  const searchRef = useRef<HTMLInputElement>(null);

  useScreenShortcuts({ searchRef, onNew: canWrite ? () => setAdding(emptyCashEntry(localIso(new Date()))) : undefined, enabled: adding === null });

  const data = book.data;
  const rows = useMemo(() => (data ? runningBalances(data.entries, data.openingBani) : []), [data]);
  const shown = useMemo(() => filterCashRows(rows, type, search), [rows, type, search]);
  const totals = cashColumnTotals(shown);
  const closing = data ? closingBalance(data.openingBani, data.month) : null;
  const columns = useMemo(() => cashColumns({ ...totals, closingBani: closing }), [totals.incomeBani, totals.expenseBani, closing]); // eslint-disable-line react-hooks/exhaustive-deps
  const monthLower = monthName(period.month).toLowerCase();
  const filtered = type !== 'all' || search.trim() !== '';
  const clearFilters = () => {
    setType('all');
    setSearch('');
  };

  const shift = (months: number) =>
    setPeriod((current) => {
      const index = current.year * 12 + current.month - 1 + months;
      return { year: Math.floor(index / 12), month: (index % 12) + 1 };
    });

  const saved = (values: CashEntryValues) => {
    setAdding(null);
    toast(values.type === 'income' ? 'Încasarea a fost înregistrată' : 'Plata a fost înregistrată', `${lei(values.amountBani ?? 0)} · ${formatDate(values.entryDate)}`);
    book.reload();
  };

  const empty = filtered ? (
    <EmptyState
      icon="filter"
      title="Niciun rând nu se potrivește"
      description="Filtrele active elimină toate operațiunile lunii. Schimbă tipul sau golește căutarea."
      action={<Button onClick={clearFilters}>Șterge filtrele</Button>}
    />
  ) : (
    <EmptyState
      icon="document"
      title="Nicio operațiune în această lună"
      description={`Registrul de casă e gol pentru ${monthLower} ${period.year}. Alege altă perioadă sau adaugă prima operațiune.`}
    />
  );

  return (
    <Page>
      <PageHeader
        title="Registru casă"
        subtitle="Încasările și plățile în numerar, zi de zi, cu soldul casei după fiecare operațiune."
        actions={
          canWrite && (
            <Button variant="primary" icon="plus" title="Adaugă operațiune (N)" onClick={() => setAdding(emptyCashEntry(localIso(new Date())))}>
              Adaugă operațiune
            </Button>
          )
        }
      />
      <FilterBar>
        <PeriodPicker period={period} onChange={setPeriod} onShift={shift} years={recentYears(period.year, { ahead: 1, back: 6 })} size="sm" />
        <Segmented ariaLabel="Tip" size="sm" options={TYPE_FILTERS} value={type} onChange={setType} />
        <SearchField ref={searchRef} value={search} shortcut="/" placeholder="Caută în explicație…" width={260} onInput={setSearch} />
      </FilterBar>
      {book.error ? (
        <ErrorState title="Nu am putut încărca registrul de casă" error={book.error} onRetry={book.restart} />
      ) : (
        <div className="cash-body">
          <Grid min={160}>
            <StatCard label="Sold la început" value={data ? lei(data.openingBani) : undefined} hint={`la 1 ${monthLower} ${period.year}`} loading={!data} />
            <StatCard label="Total încasări" value={data ? lei(data.month.incomeBani) : undefined} tone="ok" loading={!data} />
            <StatCard label="Total plăți" value={data ? lei(data.month.expenseBani) : undefined} loading={!data} />
            <StatCard
              label="Sold la zi"
              value={closing === null ? undefined : lei(closing)}
              tone={data?.month.overCeiling ? 'warn' : closing !== null && closing < 0 ? 'danger' : 'neutral'}
              hint={data?.month.overCeiling ? 'peste plafonul legal (Legea 70/2015)' : 'sold la început + încasări − plăți'}
              loading={!data}
            />
          </Grid>
          {data?.truncated && (
            <div className="cash-banner" role="status">
              Luna are mai mult de 5.000 de operațiuni; se afișează primele 5.000.
            </div>
          )}
          <DataTable
            ariaLabel="Registru casă"
            rows={shown}
            columns={columns}
            rowKey={(row) => row.entry.id}
            rowHeight={40}
            manualSort
            footer="Total"
            loading={!data}
            empty={empty}
          />
        </div>
      )}
      {adding !== null && <CashEntryDialog initial={adding} onClose={() => setAdding(null)} onSaved={saved} />}
    </Page>
  );
}
