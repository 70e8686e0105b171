import { formatDate } from '../../../core/dates';
import { formatInteger, formatLei, formatMoney } from '../../../core/format';
import { PairedBars } from '../../../kit/Charts';
import { EmptyState } from '../../../kit/EmptyState';
import { Grid } from '../../../kit/Grid';
import { Panel } from '../../../kit/Panel';
import { Section } from '../../../kit/Section';
import { StatCard } from '../../../kit/StatCard';
import { StatusPill } from '../../../kit/StatusPill';
import type { ApartmentHistory, ResidentDashboard } from '../../../domain/dashboard/residentRead';
import { loadApartmentHistory } from '../../../domain/dashboard/dashboardCalls';
import { billStatusLabel, billStatusTone } from '../../../domain/bills/billRead';
import { paymentMethodLabel } from '../../../domain/dashboard/dashboardLabels';
import { PaperlessHomeCard } from '../_PaperlessHomeCard';
import { AnalysisPanel } from './AnalysisPanel';
import { useBoardResource } from './useBoardResource';

export function ResidentBoard({ board, apartmentId, refreshes }: { board: ResidentDashboard; apartmentId: string | null; refreshes: number }) {
  const nothingYet = board.recentBills.length === 0 && board.recentPayments.length === 0;
  const latest = board.recentBills[0];
  const latestId = Number(latest?.id);
  const latestBill = latest !== undefined && Number.isInteger(latestId) && latestId > 0 ? { id: latestId, periodLabel: latest.periodLabel } : null;
  return (
    <div className="dashboard">
      <PaperlessHomeCard latestBill={latestBill} />
      <Section title="Apartamentul tău">
        <Grid min={190}>
          <StatCard
            label="Sold curent"
            value={formatMoney(board.currentBalance)}
            unit="lei"
            tone={board.currentBalance > 0 ? 'danger' : 'ok'}
            hint={board.currentBalance > 0 ? 'de plată' : 'nu ai restanțe'}
          />
          <StatCard label="Credit disponibil" value={formatMoney(board.currentCredit)} unit="lei" tone={board.currentCredit > 0 ? 'ok' : 'neutral'} hint="se scade din lista următoare" />
          <StatCard label="Liste neplătite" value={formatInteger(board.unpaidBills)} tone={board.unpaidBills > 0 ? 'warn' : 'neutral'} />
          <StatCard label="Persoane declarate" value={formatInteger(board.declaredPersons)} hint="pentru luna curentă" />
          <StatCard label="Mesaje necitite" value={formatInteger(board.unreadMessages)} tone={board.unreadMessages > 0 ? 'info' : 'neutral'} />
        </Grid>
      </Section>
      {apartmentId !== null && <ApartmentChart apartmentId={apartmentId} refreshes={refreshes} />}
      {nothingYet ? (
        <EmptyState icon="document" title="Încă nu ai liste de plată" description="Prima listă apare aici imediat ce administratorul o generează pentru luna în curs." />
      ) : (
        <div className="dashboard-analyses">
          <Panel title="Ultimele liste de plată" flush={board.recentBills.length > 0}>
            {board.recentBills.length === 0 ? (
              <EmptyState compact title="Nicio listă emisă" />
            ) : (
              <ul className="dashboard-rows">
                {board.recentBills.map((bill, index) => {
                  return (
                    <li key={`${bill.id}-${index}`}>
                      <span className="dashboard-rows__main">
                        <span className="dashboard-rows__title">{bill.periodLabel}</span>
                        {bill.dueDate !== '' && <span className="dashboard-rows__detail">scadentă {formatDate(bill.dueDate)}</span>}
                      </span>
                      <StatusPill size="sm" tone={billStatusTone(bill.status)}>
                        {billStatusLabel(bill.status)}
                      </StatusPill>
                      <span className="dashboard-rows__amount">{formatLei(bill.amount)}</span>
                    </li>
                  );
                })}
              </ul>
            )}
          </Panel>
          <Panel title="Ultimele plăți" flush={board.recentPayments.length > 0}>
            {board.recentPayments.length === 0 ? (
              <EmptyState compact title="Nicio plată înregistrată" />
            ) : (
              <ul className="dashboard-rows">
                {board.recentPayments.map((payment, index) => (
                  <li key={`${payment.id}-${index}`}>
                    <span className="dashboard-rows__main">
                      <span className="dashboard-rows__title">{formatDate(payment.paidAt)}</span>
                      <span className="dashboard-rows__detail">{paymentMethodLabel(payment.method)}</span>
                    </span>
                    <span className="dashboard-rows__amount">{formatLei(payment.amount)}</span>
                  </li>
                ))}
              </ul>
            )}
          </Panel>
        </div>
      )}
    </div>
  );
}

function ApartmentChart({ apartmentId, refreshes }: { apartmentId: string; refreshes: number }) {
  const history = useBoardResource<ApartmentHistory>(({ signal }) => loadApartmentHistory(apartmentId, signal), [apartmentId], refreshes);
  return (
    <AnalysisPanel
      title="Întreținerea ta, lună de lună"
      subtitle="Ultimele douăsprezece luni, față de media asociației"
      resource={history}
      isEmpty={(data) => data.series.every((month) => month.amount === 0)}
      empty="Încă nu ai liste de plată în ultimul an"
      failure="Nu am putut încărca istoricul apartamentului"
    >
      {(data) => (
        <PairedBars
          label="Lista apartamentului și media asociației pe luni"
          legend={['media asociației', 'lista ta']}
          data={data.series.map((month, index) => ({
            key: `${index}`,
            label: month.label,
            first: month.average,
            second: month.amount,
            description: `${month.label}: media asociației ${formatLei(month.average)}, lista ta ${formatLei(month.amount)}, plătit ${formatLei(month.paid)}`,
          }))}
        />
      )}
    </AnalysisPanel>
  );
}
