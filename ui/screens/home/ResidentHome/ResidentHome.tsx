import { useEffect, useState } from 'react';
import { useNavigate } from 'react-router-dom';
import { Button } from '../../../kit/Button';
import { EmptyState } from '../../../kit/EmptyState';
import { ErrorState } from '../../../kit/ErrorState';
import { Grid } from '../../../kit/Grid';
import { renderIcon, type IconInput } from '../../../kit/icons';
import { Page } from '../../../kit/Page';
import { PageHeader } from '../../../kit/PageHeader';
import { Panel } from '../../../kit/Panel';
import { useResource } from '../../../kit/screen/useResource';
import { SkeletonCards } from '../../../kit/SkeletonCards';
import { SkeletonTable } from '../../../kit/SkeletonTable';
import { StatCard } from '../../../kit/StatCard';
import { StatusPill } from '../../../kit/StatusPill';
import { formatDate } from '../../../core/dates';
import { formatInteger, formatMoney } from '../../../core/format';
import { sameId } from '../../../core/tenancyTypes';
import { useAuthState } from '../../../core/useAuthState';
import { useOnlinePayments } from '../../../domain/bills/useOnlinePayments';
import {
  balanceReading,
  creditTone,
  dueReading,
  HOME_BILL_COUNT,
  homeBillPill,
  isFreshHome,
  owes,
  unpaidReading,
  type HomeBill,
  type HomeSummary,
} from '../../../domain/residentHome/residentHome';
import { loadHomeBills, loadHomeSummary } from '../../../domain/residentHome/residentHomeCalls';
import { PaperlessHomeCard } from '../_PaperlessHomeCard';
import { BillBreakdownSheet } from './BillBreakdownSheet';
import './residentHome.css';

const PROCESSING_RELOAD_MS = 15_000;

const money = (bani: number) => formatMoney(bani / 100);

type QuickActionProps = { icon: IconInput; title: string; subtitle: string; disabled?: boolean; onClick: () => void };

function QuickAction({ icon, title, subtitle, disabled, onClick }: QuickActionProps) {
  return (
    <button type="button" className="resident-home__action" disabled={disabled} onClick={onClick}>
      <span className="resident-home__action-icon" aria-hidden="true">
        {renderIcon(icon, 18)}
      </span>
      <span className="resident-home__action-text">
        <span className="resident-home__action-title">{title}</span>
        <span className="resident-home__action-subtitle">{subtitle}</span>
      </span>
    </button>
  );
}

function SummaryCards({ summary, bills }: { summary: HomeSummary; bills: HomeBill[] | null }) {
  const balance = balanceReading(summary);
  const unpaid = unpaidReading(summary);
  const due = dueReading(bills ?? []);
  return (
    <Panel title="Apartamentul tău">
      <Grid min={200}>
        <StatCard label="Rest de plată" icon="money" value={money(summary.balance)} unit="lei" tone={balance.tone} hint={balance.hint} />
        <StatCard
          label="Scadență"
          icon="calendar"
          loading={bills === null}
          value={due.date === null ? '—' : formatDate(due.date)}
          tone={due.tone}
          hint={due.hint}
        />
        <StatCard label="Liste neplătite" icon="document" value={formatInteger(summary.unpaid)} tone={unpaid.tone} hint={unpaid.hint} />
        <StatCard label="Credit disponibil" icon="check" value={money(summary.credit)} unit="lei" tone={creditTone(summary)} hint="se scade din lista următoare" />
      </Grid>
    </Panel>
  );
}

function BillList({ bills, onOpen }: { bills: HomeBill[]; onOpen: (bill: HomeBill) => void }) {
  if (bills.length === 0) {
    return (
      <EmptyState
        compact
        icon="document"
        title="Nicio listă de plată emisă"
        description="Prima listă apare aici imediat ce administratorul o generează pentru luna în curs."
      />
    );
  }
  return (
    <ul className="resident-home__bills" aria-label="Lunile tale">
      {bills.slice(0, HOME_BILL_COUNT).map((bill, index) => {
        const pill = homeBillPill(bill);
        return (
          <li key={`${bill.key}-${index}`}>
            <button type="button" className="resident-home__bill" disabled={bill.id === null} onClick={() => onOpen(bill)}>
              <span className="resident-home__bill-period">
                <span className="resident-home__bill-label">{bill.periodLabel}</span>
                {bill.dueDate !== null && <span className="resident-home__bill-due">scadență {formatDate(bill.dueDate)}</span>}
              </span>
              <StatusPill tone={pill.tone} size="sm">
                {pill.label}
              </StatusPill>
              <span className={owes(bill.amount) ? 'resident-home__bill-amount' : 'resident-home__bill-amount resident-home__bill-amount--faint'}>
                {money(bill.amount)} lei
              </span>
            </button>
          </li>
        );
      })}
    </ul>
  );
}

export function ResidentHome() {
  const auth = useAuthState();
  const navigate = useNavigate();
  const { tenantId, apartmentId } = auth;
  const tenant = auth.tenants.find((entry) => sameId(entry.id, tenantId));
  const apartment = auth.apartments.find((entry) => sameId(entry.id, apartmentId));

  const summary = useResource<HomeSummary>(({ signal }) => loadHomeSummary(apartmentId, signal), [tenantId, apartmentId]);
  const bills = useResource<HomeBill[]>(({ signal }) => loadHomeBills(apartmentId, signal), [tenantId, apartmentId]);
  const online = useOnlinePayments();
  const [opened, setOpened] = useState<HomeBill | null>(null);

  const processing = (bills.data ?? []).some((bill) => bill.processing);
  const reloadBills = bills.reload;
  useEffect(() => {
    if (!processing) return;
    const timer = window.setInterval(reloadBills, PROCESSING_RELOAD_MS);
    return () => window.clearInterval(timer);
  }, [processing, reloadBills]);

  const refresh = () => {
    summary.reload();
    online.recheck();
  };

  const billList = bills.data ?? null;
  const latest = billList?.[0];
  const latestBill = latest && latest.id !== null ? { id: latest.id, periodLabel: latest.periodLabel } : null;
  const subtitle = [tenant?.name, apartment ? `apartamentul ${apartment.number}` : null].filter(Boolean).join(' · ');

  const fresh = summary.data !== undefined && isFreshHome(summary.data, billList);
  let figures;
  if (summary.error) {
    figures = (
      <Panel title="Apartamentul tău">
        <ErrorState compact title="Nu am putut încărca panoul" error={summary.error} onRetry={summary.restart} />
      </Panel>
    );
  } else if (summary.data === undefined) {
    figures = (
      <Panel title="Apartamentul tău">
        <SkeletonCards count={4} min={200} height={96} />
      </Panel>
    );
  } else if (fresh) {
    figures = (
      <Panel>
        <EmptyState
          icon="document"
          title="Încă nu ai liste de plată"
          description="Prima listă apare aici imediat ce administratorul o generează. Până atunci poți transmite indexul contoarelor sau face o sesizare."
        />
      </Panel>
    );
  } else {
    figures = <SummaryCards summary={summary.data} bills={bills.error ? [] : billList} />;
  }

  let months = null;
  if (billList === null && !bills.error) {
    months = (
      <Panel title={summary.data === undefined ? 'Ultimele facturi' : 'Lunile tale'} flush>
        <SkeletonTable columns={[3, 2, 1]} rows={4} header={false} />
      </Panel>
    );
  } else if (!fresh) {
    months = (
      <Panel
        title="Lunile tale"
        subtitle="Atinge o lună ca să vezi din ce este făcută suma"
        actions={
          <Button size="sm" variant="ghost" iconRight="chevron-right" onClick={() => void navigate('/bills')}>
            Vezi toate facturile
          </Button>
        }
        flush
      >
        {bills.error ? (
          <ErrorState compact title="Nu am putut încărca facturile" error={bills.error} onRetry={bills.restart} />
        ) : (
          <BillList bills={billList ?? []} onOpen={setOpened} />
        )}
      </Panel>
    );
  }

  return (
    <Page>
      <PageHeader
        title="Acasă"
        subtitle={subtitle || undefined}
        actions={
          <Button icon="refresh" onClick={refresh} loading={summary.loading && summary.data !== undefined}>
            Reîmprospătează
          </Button>
        }
      />
      <div className="resident-home">
        <Panel title="Acțiuni rapide">
          <div className="resident-home__actions">
            {online.available && (
              <QuickAction
                icon="money"
                title="Plătește online"
                subtitle={apartmentId === null ? 'Alege întâi un apartament' : 'Plătești cu cardul, direct în aplicație'}
                // The card payment sheet is not part of the application yet: the action shows, but cannot start a payment.
                disabled
                onClick={() => undefined}
              />
            )}
            <QuickAction icon="meter" title="Transmite indexul" subtitle="Scris sau dintr-o poză, cu citire automată" onClick={() => void navigate('/submit-reading')} />
            <QuickAction icon="warning" title="Sesizare" subtitle="Raportezi o defecțiune în bloc" onClick={() => void navigate('/maintenance')} />
          </div>
        </Panel>
        <PaperlessHomeCard latestBill={latestBill} />
        {figures}
        {months}
      </div>
      <BillBreakdownSheet bill={opened} onClose={() => setOpened(null)} />
    </Page>
  );
}
