import { formatInteger, formatMoney } from '../../../core/format';
import { Grid } from '../../../kit/Grid';
import { Section } from '../../../kit/Section';
import { StatCard } from '../../../kit/StatCard';
import type { CashflowMonth } from '../../../domain/dashboard/analysesRead';
import { collectedChange, rateChange } from '../../../domain/dashboard/changeBadges';
import { apartmentNoun, rateTone, WORKING_CAPITAL_FUND } from '../../../domain/dashboard/dashboardLabels';
import type { DashboardKpis } from '../../../domain/dashboard/dashboardRead';
import { useOpenRoute } from './useOpenRoute';

export function AssociationFigures({ kpis, series }: { kpis: DashboardKpis; series: readonly CashflowMonth[] | undefined }) {
  const openRoute = useOpenRoute();
  const apartments = `${kpis.apartments} ${apartmentNoun(kpis.apartments)}`;
  const collected = collectedChange(kpis.collectedThisMonth, kpis.collectedLastMonth);
  const rate = series ? rateChange(series) : null;
  const workingCapital = kpis.fundBalances[WORKING_CAPITAL_FUND] ?? 0;
  return (
    <Section title="Cifrele asociației">
      <Grid min={220}>
        <StatCard label="Facturat" value={formatMoney(kpis.billedThisMonth)} unit="lei" hint={`luna curentă · ${apartments}`} />
        <StatCard
          label="Încasat"
          value={formatMoney(kpis.collectedThisMonth)}
          unit="lei"
          delta={collected ? { label: collected.text, tone: collected.tone } : undefined}
          hint="luna curentă, față de cea trecută"
        />
        <StatCard
          label="Rata de încasare"
          value={formatInteger(kpis.collectionRateLastMonth)}
          unit="%"
          tone={rateTone(kpis.collectionRateLastMonth)}
          delta={rate ? { label: rate.text, tone: rate.tone } : undefined}
          hint="din lista lunii trecute"
        />
        <StatCard
          label="Restanțe totale"
          value={formatMoney(kpis.outstandingTotal)}
          unit="lei"
          tone={kpis.outstandingTotal > 0 ? 'danger' : 'ok'}
          hint="rest de plată, tot istoricul"
          onClick={openRoute('/reports-debtors')}
        />
        <StatCard
          label="Datornici"
          value={formatInteger(kpis.debtorApartments)}
          tone={kpis.debtorApartments > 0 ? 'warn' : 'ok'}
          hint={`din ${apartments}`}
          onClick={openRoute('/reports-debtors')}
        />
        <StatCard
          label="Sold casă"
          value={kpis.cashBalance === null ? '—' : formatMoney(kpis.cashBalance)}
          unit={kpis.cashBalance === null ? undefined : 'lei'}
          hint={kpis.cashBalance === null ? 'nu se ține registru de casă' : 'ultima operațiune înregistrată'}
          onClick={openRoute('/finance/cash-register')}
        />
        <StatCard
          label="Datorii furnizori"
          value={formatMoney(kpis.supplierDebt)}
          unit="lei"
          tone={kpis.supplierDebt > 0 ? 'warn' : 'neutral'}
          hint="facturi neachitate integral"
          onClick={openRoute('/admin/provider-payments')}
        />
        <StatCard
          label="Fond de rulment"
          value={formatMoney(workingCapital)}
          unit="lei"
          tone={workingCapital > 0 ? 'neutral' : 'danger'}
          hint={workingCapital > 0 ? 'disponibil pentru plăți curente' : 'fondul e pe zero sau pe minus'}
          onClick={openRoute('/finance/funds')}
        />
      </Grid>
    </Section>
  );
}
