import { useEffect, useMemo, useRef, useState } from 'react';
import { useLocation, useNavigate } from 'react-router-dom';
import { Button } from '../../../kit/Button';
import { DataTable } from '../../../kit/DataTable';
import { EmptyState } from '../../../kit/EmptyState';
import { ErrorState } from '../../../kit/ErrorState';
import { FilterBar } from '../../../kit/FilterBar';
import { Grid } from '../../../kit/Grid';
import { Page } from '../../../kit/Page';
import { PageHeader } from '../../../kit/PageHeader';
import { SearchField } from '../../../kit/SearchField';
import { Select } from '../../../kit/Select';
import { StatCard } from '../../../kit/StatCard';
import { useResource } from '../../../kit/screen/useResource';
import { isTypingTarget } from '../../../kit/useScreenShortcuts';
import { MONTH_NAMES } from '../../../core/dates';
import { formatLei, formatMoney } from '../../../core/format';
import { NEW_RECEIPT_QUERY } from '../../../core/moduleCatalogue';
import { compareApartmentNumbers, foldText } from '../../../core/text';
import { useModuleAccess } from '../../../core/useModuleAccess';
import { useWorkPeriod } from '../../../core/useWorkPeriod';
import { WorkPeriod } from '../../../core/WorkPeriod';
import { apartmentLabel } from '../../../domain/apartments/apartmentLabel';
import { apartmentCount, listReceipts, type AllPages, type Receipt } from '../../../domain/receipts/receiptCalls';
import { CollectDialog } from './CollectDialog';
import { ReceiptPanel } from './ReceiptPanel';
import { isCancelled, receiptColumns } from './receiptColumns';
import './receipts.css';


function apartmentOptions(receipts: readonly Receipt[]): { value: string; label: string; number: string }[] {
  const seen = new Map<number, { value: string; label: string; number: string }>();
  for (const receipt of receipts) {
    if (receipt.apartmentId === null || seen.has(receipt.apartmentId)) continue;
    const label = apartmentLabel(receipt.apartmentNumber, receipt.staircase);
    seen.set(receipt.apartmentId, { value: String(receipt.apartmentId), label, number: receipt.apartmentNumber });
  }
  return [...seen.values()].sort((a, b) => {
    const left = Number(a.number);
    const right = Number(b.number);
    if (Number.isInteger(left) && Number.isInteger(right) && left !== right) return left - right;
    return a.number.localeCompare(b.number, 'ro');
  });
}


export function Receipts() {
  const { canWrite } = useModuleAccess('chitante');
  const period = useWorkPeriod();
  const list = useResource<AllPages<Receipt>>(({ signal }) => listReceipts(period.year, period.month, signal), [period.year, period.month]);
  const [apartmentId, setApartmentId] = useState('');
  const [search, setSearch] = useState('');
  const location = useLocation();
  const navigate = useNavigate();
  const [collectingByKey, setCollecting] = useState(false);
  const askedByLink = new URLSearchParams(location.search).has(NEW_RECEIPT_QUERY);
  const collecting = canWrite && (collectingByKey || askedByLink);
  const stopCollecting = () => {
    setCollecting(false);
    // The link asks once: a reload or a step back must not open the dialog again.
    if (askedByLink) void navigate(location.pathname, { replace: true });
  };
  const [openId, setOpenId] = useState<number | null>(null);
  const searchRef = useRef<HTMLInputElement>(null);

  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.defaultPrevented || event.ctrlKey || event.metaKey || event.altKey || event.shiftKey) return;
      if (event.key !== 'n' && event.key !== 'N') return;
      if (!canWrite || collecting || isTypingTarget(event.target) || document.querySelector('[role="dialog"], [role="alertdialog"]')) return;
      event.preventDefault();
      setCollecting(true);
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, [canWrite, collecting]);

  const all = list.data?.rows;
  const rows = useMemo(() => {
    const folded = foldText(search.trim());
    return (all ?? []).filter(
      (receipt) =>
        (apartmentId === '' || String(receipt.apartmentId) === apartmentId) &&
        (folded === '' || foldText(receipt.number).includes(folded) || foldText(receipt.payer).includes(folded)),
    );
  }, [all, apartmentId, search]);
  const live = (all ?? []).filter((receipt) => !isCancelled(receipt));
  const cancelled = (all ?? []).length - live.length;
  const collected = live.reduce((sum, receipt) => sum + receipt.amount, 0);
  const apartments = new Set(live.map((receipt) => receipt.apartmentId).filter((id) => id !== null)).size;
  const shownTotal = rows.filter((receipt) => !isCancelled(receipt)).reduce((sum, receipt) => sum + receipt.amount, 0);
  const columns = useMemo(() => receiptColumns(formatMoney(shownTotal / 100)), [shownTotal]);
  const options = useMemo(() => apartmentOptions(all ?? []), [all]);
  const association = useResource<number | null>(({ signal }) => apartmentCount(signal), []);
  const allApartments = association.data ?? null;
  const open = all?.find((receipt) => receipt.id === openId) ?? null;

  const thisYear = new Date().getFullYear();
  const years = Array.from({ length: 8 }, (_, i) => thisYear + 1 - i);
  const setPeriod = (change: Partial<typeof period>) => WorkPeriod.set({ ...period, ...change });
  const collectButton = canWrite && (
    <Button variant="primary" icon="plus" shortcut="N" onClick={() => setCollecting(true)}>
      Încasează plată
    </Button>
  );

  const empty =
    (all ?? []).length === 0 ? (
      <EmptyState
        icon="document"
        title="Nicio chitanță în această lună"
        description={`Pentru ${(MONTH_NAMES[period.month - 1] ?? '').toLowerCase()} ${period.year} nu s-a emis nicio chitanță. Alege altă perioadă sau încasează acum o plată.`}
        action={collectButton}
      />
    ) : (
      <EmptyState
        icon="filter"
        title="Nicio chitanță nu se potrivește"
        description="Filtrele active elimină toate chitanțele lunii. Alege alt apartament sau golește căutarea."
        action={
          <Button
            onClick={() => {
              setApartmentId('');
              setSearch('');
            }}
          >
            Șterge filtrele
          </Button>
        }
      />
    );

  return (
    <Page>
      <PageHeader
        title="Chitanțe"
        subtitle="Chitanțele emise pentru încasările de la locatari. O chitanță în numerar intră automat și în registrul de casă."
        actions={
          <>
            <Button icon="refresh" onClick={list.reload}>
              Reîmprospătează
            </Button>
            {collectButton}
          </>
        }
      />
      <FilterBar>
        <Select aria-label="Lună" options={MONTH_NAMES.map((name, i) => ({ value: String(i + 1), label: name }))} value={String(period.month)} onChange={(value) => setPeriod({ month: Number(value) })} />
        <Select aria-label="An" options={years.map((year) => ({ value: String(year), label: String(year) }))} value={String(period.year)} onChange={(value) => setPeriod({ year: Number(value) })} />
        <Select aria-label="Apartament" options={[{ value: '', label: 'Toate apartamentele' }, ...options]} value={apartmentId} onChange={setApartmentId} />
        <SearchField ref={searchRef} value={search} shortcut="/" placeholder="Caută număr sau plătitor…" width={260} onInput={setSearch} />
      </FilterBar>
      {list.error ? (
        <ErrorState title="Nu am putut încărca chitanțele" error={list.error} onRetry={list.restart} />
      ) : (
        <div className="receipts-body">
          <Grid min={200}>
            <StatCard label="Chitanțe emise" value={live.length} hint={cancelled > 0 ? `${cancelled} anulate` : 'în perioada aleasă'} loading={all === undefined} />
            <StatCard label="Total încasat" value={formatLei(collected / 100)} tone="ok" loading={all === undefined} />
            <StatCard label="Apartamente încasate" value={apartments} hint={allApartments !== null ? `din ${allApartments} apartamente` : undefined} loading={all === undefined} />
          </Grid>
          {list.data?.truncated && (
            <p className="receipts-banner" role="status">
              Luna are mai mult de 5.000 de chitanțe; se afișează primele 5.000.
            </p>
          )}
          <DataTable<Receipt>
            ariaLabel="Chitanțe"
            rows={rows}
            columns={columns}
            rowKey={(row) => row.id}
            rowHeight={40}
            loading={all === undefined}
            defaultSort={{ key: 'date', dir: 'desc' }}
            sortRemovable={false}
            tieBreak={(a, b) => compareApartmentNumbers(a.apartmentNumber, b.apartmentNumber)}
            rowTone={(row) => (isCancelled(row) ? 'danger' : undefined)}
            activeRowKey={openId}
            onRowClick={(row) => setOpenId(row.id)}
            onRowOpen={(row) => setOpenId(row.id)}
            empty={empty}
          />
        </div>
      )}
      <ReceiptPanel key={openId ?? 0} receipt={open} onClose={() => setOpenId(null)} onCancelled={list.reload} />
      {collecting && <CollectDialog onClose={stopCollecting} onIssued={list.reload} />}
    </Page>
  );
}
