import { useNavigate } from 'react-router-dom';
import { formatInteger, formatLei } from '../../../core/format';
import { Button } from '../../../kit/Button';
import { BarList, PairedBars, Sparkline, StackedBar } from '../../../kit/Charts';
import { Panel } from '../../../kit/Panel';
import type { Resource } from '../../../kit/screen/useResource';
import { toneColor } from '../../../kit/tone';
import { debtTrend, headAndRest, isQuietYear, type Cashflow, type DebtorAnalysis, type ExpenseAnalysis } from '../../../domain/dashboard/analysesRead';
import { loadDebtorAnalysis, loadExpenseAnalysis } from '../../../domain/dashboard/dashboardCalls';
import { agingBucket, orderedFunds, paymentMethodLabel } from '../../../domain/dashboard/dashboardLabels';
import { AnalysisPanel } from './AnalysisPanel';
import { routeIsReady } from './useOpenRoute';
import { useBoardResource } from './useBoardResource';

const signed = (n: number) => (n >= 0 ? `+${n}` : String(n));
const share = (part: number, whole: number) => (whole > 0 ? (part / whole) * 100 : 0);

export function CashflowPanel({ cashflow }: { cashflow: Resource<Cashflow> }) {
  return (
    <AnalysisPanel
      title="Încasat față de facturat"
      subtitle="Ultimele douăsprezece luni"
      resource={cashflow}
      isEmpty={isQuietYear}
      empty="Nu s-a facturat și nu s-a încasat nimic în ultimul an"
      failure="Nu am putut încărca încasările"
    >
      {(data) => {
        const { head, rest } = headAndRest(data.paymentMethods, 4, (entry) => entry.amount);
        const methodsTotal = data.paymentMethods.reduce((sum, entry) => sum + entry.amount, 0);
        return (
          <div className="dashboard-cashflow">
            <PairedBars
              label="Facturat și încasat pe luni"
              legend={[`facturat ${formatLei(data.totals.billed)}`, `încasat ${formatLei(data.totals.collected)}`]}
              data={data.series.map((month, index) => ({
                key: `${index}`,
                label: month.label,
                first: month.billed,
                second: month.collected,
                description: `${month.label}: facturat ${formatLei(month.billed)}, încasat ${formatLei(month.collected)}`,
              }))}
            />
            {head.length > 0 && (
              <div>
                <h3 className="dashboard-subtitle">Cum s-a încasat</h3>
                <BarList
                  items={[
                    ...head.map((entry) => ({ key: entry.method, label: paymentMethodLabel(entry.method), value: formatLei(entry.amount), fill: share(entry.amount, methodsTotal) })),
                    ...(rest ? [{ key: 'rest', label: `încă ${rest.count}, la un loc`, value: formatLei(rest.amount), fill: share(rest.amount, methodsTotal) }] : []),
                  ]}
                />
                <p className="dashboard-note">{formatInteger(data.digitalShare)}% din încasări au venit prin card sau online.</p>
              </div>
            )}
          </div>
        );
      }}
    </AnalysisPanel>
  );
}

export function ExpensesPanel({ refreshes }: { refreshes: number }) {
  const expenses = useBoardResource<ExpenseAnalysis>(({ signal }) => loadExpenseAnalysis(signal), [], refreshes);
  const data = expenses.data;
  const subtitle = data
    ? `Anul ${data.year} · ${formatLei(data.total)}${data.yoyChange === null ? '' : ` (${signed(Math.round(data.yoyChange))}% față de anul trecut)`}`
    : 'Anul curent';
  return (
    <AnalysisPanel
      title="Cheltuieli pe categorii"
      subtitle={subtitle}
      resource={expenses}
      isEmpty={(value) => value.categories.length === 0}
      empty="Nu sunt cheltuieli repartizate anul acesta"
      failure="Nu am putut încărca cheltuielile"
    >
      {(value) => {
        const { head, rest } = headAndRest(value.categories, 8, (category) => category.total);
        const top = Math.max(...value.categories.map((category) => category.total), 1);
        return (
          <BarList
            items={[
              ...head.map((category, index) => ({ key: `${category.id}-${index}`, label: category.name, value: formatLei(category.total), fill: share(category.total, top) })),
              ...(rest ? [{ key: 'rest', label: `încă ${rest.count} categorii, la un loc`, value: formatLei(rest.amount), fill: share(rest.amount, top) }] : []),
            ]}
          />
        );
      }}
    </AnalysisPanel>
  );
}

function SeeLink({ route, children }: { route: string; children: string }) {
  const navigate = useNavigate();
  if (!routeIsReady(route)) return null;
  return (
    <Button size="sm" variant="ghost" iconRight="chevron-right" onClick={() => void navigate(route)}>
      {children}
    </Button>
  );
}

const TREND_TONE = { up: 'danger', down: 'ok', flat: 'neutral' } as const;

export function DebtorsPanel({ refreshes }: { refreshes: number }) {
  const debtors = useBoardResource<DebtorAnalysis>(({ signal }) => loadDebtorAnalysis(signal), [], refreshes);
  return (
    <AnalysisPanel
      title="Top datornici"
      subtitle={debtors.data ? `${formatLei(debtors.data.totalOutstanding)} restanțe` : 'Cele mai mari restanțe'}
      actions={<SeeLink route="/reports-debtors">Vezi lista</SeeLink>}
      resource={debtors}
      isEmpty={(value) => value.topDebtors.length === 0 && value.totalOutstanding <= 0}
      empty="Nimeni nu are restanțe"
      failure="Nu am putut încărca restanțele"
    >
      {(value) => {
        const trend = debtTrend(value.trend);
        const buckets = value.aging.filter((bucket) => bucket.amount > 0);
        return (
          <div className="dashboard-debtors">
            {trend && <Sparkline points={value.trend} tone={TREND_TONE[trend]} label="Evoluția restanțelor" />}
            {buckets.length > 0 && (
              <StackedBar
                label="Restanțe după vechime"
                segments={buckets.map((bucket) => ({ key: bucket.bucket, ...agingBucket(bucket.bucket), value: formatLei(bucket.amount), share: bucket.amount }))}
              />
            )}
            <ul className="dashboard-debtors__list">
              {value.topDebtors.map((debtor, index) => (
                <li key={`${debtor.apartmentId}-${index}`}>
                  <span className="dashboard-debtors__who">
                    <span className="dashboard-debtors__number">Ap. {debtor.number}</span>
                    <span className="dashboard-debtors__detail">
                      {debtor.months} {debtor.months === 1 ? 'listă neplătită' : 'liste neplătite'}
                      {debtor.oldestDays > 0 && ` · cea mai veche de ${debtor.oldestDays} de zile`}
                    </span>
                  </span>
                  <span className="dashboard-debtors__amount">{formatLei(debtor.amount)}</span>
                </li>
              ))}
            </ul>
          </div>
        );
      }}
    </AnalysisPanel>
  );
}

export function FundsPanel({ funds }: { funds: Readonly<Record<string, number>> }) {
  const rows = orderedFunds(funds);
  return (
    <Panel title="Soldurile fondurilor" subtitle="La zi, din mișcările înregistrate" actions={<SeeLink route="/finance/funds">Vezi fondurile</SeeLink>}>
      <ul className="dashboard-funds">
        {rows.map((fund) => (
          <li key={fund.key}>
            <span>{fund.label}</span>
            <span className="dashboard-funds__amount" style={fund.amount < 0 ? { color: toneColor('danger') } : undefined}>
              {formatLei(fund.amount)}
            </span>
          </li>
        ))}
      </ul>
    </Panel>
  );
}
