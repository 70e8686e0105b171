import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { Button } from '../../../kit/Button';
import { DataTable, type DataTableHandle } from '../../../kit/DataTable';
import { EmptyState } from '../../../kit/EmptyState';
import { ErrorState } from '../../../kit/ErrorState';
import { FilterBar } from '../../../kit/FilterBar';
import { Grid } from '../../../kit/Grid';
import { Page } from '../../../kit/Page';
import { PageHeader } from '../../../kit/PageHeader';
import { SearchField } from '../../../kit/SearchField';
import { Select } from '../../../kit/Select';
import { StatCard } from '../../../kit/StatCard';
import { isTypingTarget } from '../../../kit/useScreenShortcuts';
import { AuthState } from '../../../core/AuthState';
import { MONTH_NAMES } from '../../../core/dates';
import { formatLei } from '../../../core/format';
import { pluralRo } from '../../../core/plural';
import { compareApartmentNumbers } from '../../../core/text';
import { useAuthState } from '../../../core/useAuthState';
import { useModuleAccess } from '../../../core/useModuleAccess';
import { BILL_PAGE_SIZE, loadApartmentChoices, type BillQuery } from '../../../domain/bills/billCalls';
import { BILL_STATUS_LABELS, STATUS_FILTER } from '../../../domain/bills/billRead';
import { useOnlinePayments } from '../../../domain/bills/useOnlinePayments';
import {
  apartmentChoiceLabel,
  apartmentChoicesOfBills,
  billTotals,
  footerCountText,
  hiddenColumnsText,
  searchRows,
  sortApartmentChoices,
  toBillRow,
  todayIso,
  updatedText,
  yearChoices,
  type ApartmentChoice,
  type BillRow,
} from '../../../domain/bills/billRows';
import { BillPanel } from './BillPanel';
import { billColumns } from './billColumns';
import { useBillList } from './useBillList';
import './bills.css';

const SEARCH_DELAY_MS = 120;
const PROCESSING_RELOAD_MS = 15_000;
const CLOCK_MS = 30_000;
const NO_FILTERS: BillQuery = { year: null, month: null, apartmentId: null, status: '' };

const lei = (bani: number) => formatLei(bani / 100);
const inList = (n: number) => pluralRo(n, 'apartament în listă', 'apartamente în listă', 'de apartamente în listă');

function useApartmentChoices(canViewAll: boolean): ApartmentChoice[] | null {
  const auth = useAuthState();
  const [served, setServed] = useState<ApartmentChoice[] | null>(null);
  useEffect(() => {
    if (!canViewAll) return;
    const controller = new AbortController();
    loadApartmentChoices(controller.signal).then(
      (choices) => setServed(choices),
      () => undefined,
    );
    return () => controller.abort();
  }, [canViewAll]);
  // The shell holds only the start of a long list; the filter offers all of the user's apartments.
  const partial = auth.apartments.length < auth.apartmentsTotal;
  useEffect(() => {
    if (!canViewAll && partial) void AuthState.loadAllApartments();
  }, [canViewAll, partial]);
  const own = useMemo(
    () =>
      sortApartmentChoices(
        auth.apartments.map((apartment) => ({ id: Number(apartment.id), number: String(apartment.number), staircase: apartment.staircase?.name ?? '' })),
      ),
    [auth.apartments],
  );
  return canViewAll ? served : own;
}

export function Bills() {
  const { can } = useModuleAccess('facturi');
  const auth = useAuthState();
  const [query, setQuery] = useState<BillQuery>(NO_FILTERS);
  const list = useBillList(query, can('bills.view'));
  // Whoever the service refuses the association-wide list is treated as a user without the permission.
  const canViewAll = can('bills.view') && !list.ownOnly;
  const online = useOnlinePayments().available;
  const servedApartments = useApartmentChoices(canViewAll);

  const [searchText, setSearchText] = useState('');
  const [search, setSearch] = useState('');
  useEffect(() => {
    const timer = window.setTimeout(() => setSearch(searchText), SEARCH_DELAY_MS);
    return () => window.clearTimeout(timer);
  }, [searchText]);
  const searching = search.trim() !== '';

  const [now, setNow] = useState(() => Date.now());
  useEffect(() => {
    const timer = window.setInterval(() => setNow(Date.now()), CLOCK_MS);
    return () => window.clearInterval(timer);
  }, []);

  const bills = list.bills;
  const rows = useMemo(() => {
    const today = todayIso();
    return (bills ?? []).map((bill) => toBillRow(bill, today));
  }, [bills]);
  const shownRows = useMemo(() => searchRows(rows, search), [rows, search]);
  const totals = useMemo(() => billTotals(shownRows), [shownRows]);
  const loaded = rows.length;
  const complete = bills !== null && !list.more;

  const processing = rows.some((row) => row.statusKey === 'processing');
  const { refresh } = list;
  useEffect(() => {
    if (!processing) return;
    const timer = window.setInterval(refresh, PROCESSING_RELOAD_MS);
    return () => window.clearInterval(timer);
  }, [processing, refresh]);

  const [openId, setOpenId] = useState<number | null>(null);
  const openBill = bills?.find((bill) => bill.id === openId) ?? null;
  const table = useRef<DataTableHandle<BillRow> | null>(null);
  const searchRef = useRef<HTMLInputElement>(null);

  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.defaultPrevented) return;
      if ((event.ctrlKey || event.metaKey) && !event.altKey && event.key.toLowerCase() === 'f') {
        event.preventDefault();
        searchRef.current?.focus();
        searchRef.current?.select();
        return;
      }
      if (openId === null || event.ctrlKey || event.metaKey || event.altKey) return;
      if (event.key !== 'ArrowUp' && event.key !== 'ArrowDown') return;
      if (isTypingTarget(event.target) || (event.target instanceof Element && event.target.closest('[role="grid"]'))) return;
      const shown = table.current?.rows ?? [];
      const index = shown.findIndex((row) => row.bill.id === openId);
      const next = shown[index + (event.key === 'ArrowDown' ? 1 : -1)];
      if (index < 0 || !next) return;
      event.preventDefault();
      setOpenId(next.bill.id);
      table.current?.scrollToIndex(shown.indexOf(next));
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, [openId]);

  const setFilter = (change: Partial<BillQuery>) => {
    setOpenId(null);
    setQuery((current) => ({ ...current, ...change }));
  };
  const activeFilters = [query.year, query.month, query.apartmentId].filter((value) => value !== null).length + (query.status !== '' ? 1 : 0);
  const reset = () => {
    setSearchText('');
    setSearch('');
    if (activeFilters > 0) setFilter(NO_FILTERS);
  };

  const [hidden, setHidden] = useState<string[]>([]);
  const columns = useMemo(() => billColumns(), []);
  const hiddenLabels = hidden.map((key) => {
    const column = columns.find((entry) => entry.key === key);
    return typeof column?.header === 'string' ? column.header : key;
  });

  const { loadMore } = list;
  const more = list.more && bills !== null;
  const onNearEnd = useCallback(() => {
    if (!searching && more) loadMore();
  }, [searching, more, loadMore]);

  const years = yearChoices(bills ?? [], new Date().getFullYear());
  const apartments = servedApartments ?? apartmentChoicesOfBills(bills ?? []);
  const loadMoreLabel = `Încarcă încă ${BILL_PAGE_SIZE}`;
  const loadMoreButton = (
    <Button size="sm" loading={list.loading && bills !== null} onClick={loadMore}>
      {loadMoreLabel}
    </Button>
  );

  const scope =
    complete && !searching ? 'din toate listele care trec filtrele' : `din listele încărcate (${loaded} din ${list.total ?? loaded})`;

  const empty = searching ? (
    <EmptyState
      icon="search"
      title={`Nimic pentru „${search.trim()}"`}
      description={`Căutarea acoperă cele ${loaded} liste încărcate până acum. Încarcă mai multe sau schimbă filtrele de pe server.`}
      action={more ? loadMoreButton : undefined}
    />
  ) : activeFilters > 0 ? (
    <EmptyState
      icon="filter"
      title="Nicio listă de plată"
      description="Filtrele alese nu întorc nicio listă. Încearcă o altă perioadă sau o altă stare."
      action={<Button onClick={() => setFilter(NO_FILTERS)}>Șterge filtrele</Button>}
    />
  ) : (
    <EmptyState icon="document" title="Nicio listă de plată" description="Asociația nu are încă liste de plată generate pentru perioadele disponibile." />
  );

  const footerParts = [
    footerCountText({ shown: shownRows.length, loaded, total: list.total, complete, searching }),
    list.loading ? 'se încarcă…' : '',
    more ? '· sortarea și căutarea lucrează pe listele încărcate; filtrează perioada pentru cifre exacte' : '',
    hiddenColumnsText(hiddenLabels),
    list.loadedAt !== null ? updatedText(list.loadedAt, Math.max(now, list.loadedAt)) : '',
  ].filter((part) => part !== '');

  return (
    <Page>
      <PageHeader
        title="Liste de plată"
        subtitle="Întreținerea lunară a asociației. Un clic pe rând deschide detalierea pe cheltuieli."
        actions={
          online && (
            <Button variant="primary" icon="money" title="Plătește facturile online cu cardul" disabled>
              Plătește online
            </Button>
          )
        }
      />
      <FilterBar
        trailing={
          (activeFilters > 0 || searchText !== '') && (
            <Button variant="ghost" size="sm" icon="x" onClick={reset}>
              Resetează
            </Button>
          )
        }
      >
        <Select
          aria-label="An"
          options={[{ value: '', label: 'Toți anii' }, ...years.map((year) => ({ value: String(year), label: String(year) }))]}
          value={query.year === null ? '' : String(query.year)}
          onChange={(value) => setFilter({ year: value === '' ? null : Number(value) })}
        />
        <Select
          aria-label="Lună"
          options={[{ value: '', label: 'Toate lunile' }, ...MONTH_NAMES.map((name, i) => ({ value: String(i + 1), label: name }))]}
          value={query.month === null ? '' : String(query.month)}
          onChange={(value) => setFilter({ month: value === '' ? null : Number(value) })}
        />
        <Select
          aria-label="Apartament"
          options={[{ value: '', label: 'Toate apartamentele' }, ...apartments.map((choice) => ({ value: String(choice.id), label: apartmentChoiceLabel(choice) }))]}
          value={query.apartmentId === null ? '' : String(query.apartmentId)}
          onChange={(value) => setFilter({ apartmentId: value === '' ? null : Number(value) })}
        />
        <Select
          aria-label="Stare"
          options={[{ value: '', label: 'Toate stările' }, ...STATUS_FILTER.map((status) => ({ value: status, label: BILL_STATUS_LABELS[status] }))]}
          value={query.status}
          onChange={(value) => setFilter({ status: value })}
        />
        <SearchField ref={searchRef} value={searchText} shortcut="/" placeholder="Apartament, perioadă, stare, sumă…  (⌘F)" width={280} onInput={setSearchText} />
      </FilterBar>
      {list.error !== null ? (
        <ErrorState title="Nu am putut încărca listele de plată" description={list.error} onRetry={list.reload} retryLabel="Reîncarcă de la prima pagină" />
      ) : (
        <div className="bills-body">
          <Grid min={250}>
            <StatCard label="Total facturat" value={lei(totals.billed)} hint={`cheltuieli + fonduri, ${scope}`} loading={bills === null} />
            <StatCard label="Total încasat" value={lei(totals.collected)} tone="ok" hint={`${totals.collectedPercent}% din ce s-a facturat`} loading={bills === null} />
            <StatCard
              label={<span title="Restul neîncasat din listele de plată (total de plată minus încasat), fără soldurile reportate în lunile următoare.">Restanță</span>}
              value={lei(totals.arrears)}
              tone={totals.arrears > 0 ? 'danger' : 'neutral'}
              hint="rest de plată, fără listele reportate"
              loading={bills === null}
            />
            <StatCard
              label="Apartamente restante"
              value={totals.apartmentsInArrears}
              tone={totals.apartmentsInArrears > 0 ? 'warn' : 'neutral'}
              hint={`din ${totals.apartments} ${inList(totals.apartments)}`}
              loading={bills === null}
            />
          </Grid>
          {bills !== null && more && (
            <div className="bills-banner" role="status">
              <span>
                Totaluri pe primele {loaded} din {list.total ?? loaded} liste. Restul nu intră în cifrele de mai jos. Alege un an și o lună pentru
                totaluri exacte sau încarcă toate listele.
              </span>
              {loadMoreButton}
            </div>
          )}
          <DataTable<BillRow>
            ariaLabel="Liste de plată"
            rows={shownRows}
            columns={columns}
            rowKey={(row) => row.bill.id}
            rowHeight={40}
            loading={bills === null}
            defaultSort={{ key: 'period', dir: 'desc' }}
            sortRemovable={false}
            tieBreak={(a, b) =>
              compareApartmentNumbers(a.bill.apartment?.number ?? '', b.bill.apartment?.number ?? '') ||
              (a.bill.apartment?.staircase ?? '').localeCompare(b.bill.apartment?.staircase ?? '', 'ro')
            }
            activeRowKey={openId}
            onRowClick={(row) => setOpenId(row.bill.id)}
            onRowOpen={(row) => setOpenId(row.bill.id)}
            onCursorChange={(row) => {
              // Inside the grid the arrows move its cursor: an open panel follows it.
              if (row && openId !== null) setOpenId(row.bill.id);
            }}
            onNearEnd={onNearEnd}
            onHiddenChange={setHidden}
            handle={(handle) => {
              table.current = handle;
            }}
            empty={empty}
          />
          <div className="bills-footer">
            <span className="bills-footer__text">
              {footerParts.join(' ')}
              {complete && !list.loading && ' · Tot istoricul e încărcat.'}
            </span>
            {list.moreError !== null && (
              <span className="bills-footer__error" role="alert">
                {list.moreError}
              </span>
            )}
            <span className="bills-footer__actions">
              {more && loadMoreButton}
              <Button size="sm" variant="ghost" icon="refresh" onClick={list.reload}>
                Reîncarcă de la prima pagină
              </Button>
            </span>
          </div>
        </div>
      )}
      <BillPanel bill={openBill} canViewAll={canViewAll} signedIn={auth.user !== null} onClose={() => setOpenId(null)} />
    </Page>
  );
}
