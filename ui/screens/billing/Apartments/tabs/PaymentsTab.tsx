import { ErrorState } from '../../../../kit/ErrorState';
import { EmptyState } from '../../../../kit/EmptyState';
import { useResource } from '../../../../kit/screen/useResource';
import { formatDate } from '../../../../core/dates';
import { errorMessage } from '../../../../core/errorMessage';
import { formatLei, formatMoney } from '../../../../core/format';
import { loadPaymentsOverview, monthLabel, type FundShare, type PaymentsOverview } from '../../../../domain/apartmentAccount/apartmentAccount';
import './accountTabs.css';

export type PaymentsTabProps = {
  unitId: number;
};

const DASH = '—';

function positiveOrDash(value: number): string {
  return value > 0 ? formatMoney(value) : DASH;
}

function Figure({ label, value, hint, tone }: { label: string; value: number; hint?: string | undefined; tone?: 'danger' }) {
  return (
    <div className={tone ? `account-tab__figure account-tab__figure--${tone}` : 'account-tab__figure'}>
      <span className="account-tab__figure-label">{label}</span>
      <strong className="account-tab__figure-value">{formatLei(value)}</strong>
      {hint && <span className="account-tab__figure-hint">{hint}</span>}
    </div>
  );
}

function FundRows({ fund }: { fund: FundShare }) {
  return (
    <>
      <tr>
        <td>{fund.label}</td>
        <td className="is-number">{formatMoney(fund.contributed)}</td>
        <td className="is-number">{fund.withdrawn === 0 ? DASH : formatMoney(fund.withdrawn)}</td>
        <td className="is-number">{formatMoney(fund.balance)}</td>
      </tr>
      {fund.movements.length > 0 && (
        <tr>
          <td colSpan={4}>
            <ul className="account-tab__movements">
              {fund.movements.map((movement, i) => (
                <li key={i}>
                  {formatDate(movement.date)} · {movement.contribution ? 'depunere' : 'retragere'}
                  {movement.receiptNumber && ` · chitanța ${movement.receiptNumber}`} · {formatLei(movement.amount)}
                </li>
              ))}
            </ul>
          </td>
        </tr>
      )}
    </>
  );
}

function Overview({ data }: { data: PaymentsOverview }) {
  const { totals } = data;
  return (
    <div className="account-tab">
      <div className="account-tab__figures">
        <Figure label="Total plătit" value={totals.paid} hint="plăți aplicate, fără restituiri" />
        <Figure
          label="Restant acum"
          value={totals.outstanding}
          hint={totals.advance > 0 ? `avans ${formatLei(totals.advance)}` : undefined}
          {...(totals.outstanding > 0 ? { tone: 'danger' as const } : {})}
        />
        <Figure label="Facturat (ultimele luni)" value={totals.billed} />
        <Figure label="Depus în fonduri" value={totals.inFunds} hint="rulment, reparații etc." />
      </div>

      <section className="account-tab__section">
        <h3 className="account-tab__title">Pe ce fonduri a plătit</h3>
        {data.funds.length === 0 ? (
          <p className="account-tab__empty">Nu are contribuții înregistrate în fonduri.</p>
        ) : (
          <div className="account-tab__scroll">
            <table className="account-tab__table" aria-label="Fonduri">
              <thead>
                <tr>
                  <th>Fond</th>
                  <th className="is-number">Depus</th>
                  <th className="is-number">Retras</th>
                  <th className="is-number">Sold</th>
                </tr>
              </thead>
              <tbody>
                {data.funds.map((fund, i) => (
                  <FundRows key={i} fund={fund} />
                ))}
              </tbody>
            </table>
          </div>
        )}
      </section>

      <section className="account-tab__section">
        <h3 className="account-tab__title">Pe luni: facturat și plătit</h3>
        {data.months.length === 0 ? (
          <EmptyState compact icon="document" title="Nicio listă de plată" description="Apartamentul nu are liste generate." />
        ) : (
          <div className="account-tab__scroll">
            <table className="account-tab__table" aria-label="Pe luni">
              <thead>
                <tr>
                  <th>Luna</th>
                  <th className="is-number">Întreținere</th>
                  <th className="is-number">Restanță</th>
                  <th className="is-number">Penalități</th>
                  <th className="is-number">F. reparații</th>
                  <th className="is-number">F. rulment</th>
                  <th className="is-number">Total</th>
                  <th className="is-number">Plătit</th>
                  <th className="is-number">Rest</th>
                </tr>
              </thead>
              <tbody>
                {data.months.map((month) => (
                  <tr key={month.period}>
                    <td>{monthLabel(month.period)}</td>
                    <td className="is-number">{positiveOrDash(month.components.maintenance)}</td>
                    <td className="is-number">{positiveOrDash(month.components.arrears)}</td>
                    <td className="is-number">{positiveOrDash(month.components.penalties)}</td>
                    <td className="is-number">{positiveOrDash(month.components.repairFund)}</td>
                    <td className="is-number">{positiveOrDash(month.components.rollingFund)}</td>
                    <td className="is-number">{formatMoney(month.due)}</td>
                    <td className="is-number">{formatMoney(month.paid)}</td>
                    <td className={month.remaining > 0 ? 'is-number is-danger' : 'is-number'}>{positiveOrDash(month.remaining)}</td>
                  </tr>
                ))}
              </tbody>
            </table>
          </div>
        )}
      </section>

      <section className="account-tab__section">
        <h3 className="account-tab__title">Plăți</h3>
        {data.payments.length === 0 ? (
          <p className="account-tab__empty">Nicio plată înregistrată.</p>
        ) : (
          <div className="account-tab__scroll">
            <table className="account-tab__table" aria-label="Plăți">
              <thead>
                <tr>
                  <th>Data</th>
                  <th className="is-number">Suma</th>
                  <th>Metodă</th>
                  <th>Chitanță</th>
                  <th>A acoperit</th>
                </tr>
              </thead>
              <tbody>
                {data.payments.map((payment, i) => (
                  <tr key={i}>
                    <td>{formatDate(payment.date)}</td>
                    <td className="is-number">
                      {formatMoney(payment.amount)}
                      {payment.refunded > 0 && <div className="account-tab__note">restituit {formatLei(payment.refunded)}</div>}
                    </td>
                    <td>{payment.method}</td>
                    <td>{payment.receiptNumber ?? DASH}</td>
                    <td>
                      {payment.appliedTo.length === 0 && payment.advance <= 0
                        ? DASH
                        : [
                            ...payment.appliedTo.map((share) => `${monthLabel(share.period)} ${formatLei(share.amount)}`),
                            ...(payment.advance > 0 ? [`avans ${formatLei(payment.advance)}`] : []),
                          ].map((line) => <div key={line}>{line}</div>)}
                    </td>
                  </tr>
                ))}
              </tbody>
            </table>
          </div>
        )}
      </section>
    </div>
  );
}

/** What the unit was billed and paid, month by month, and what went into the funds. */
export function PaymentsTab({ unitId }: PaymentsTabProps) {
  const resource = useResource<PaymentsOverview>(({ signal }) => loadPaymentsOverview(unitId, signal), [unitId]);
  if (resource.error)
    return (
      <ErrorState
        compact
        title="Nu am putut încărca plățile"
        description={errorMessage(resource.error)}
        retryLabel="Încearcă din nou"
        onRetry={resource.restart}
      />
    );
  if (!resource.data) return <p className="account-tab__note">Se încarcă plățile…</p>;
  return <Overview data={resource.data} />;
}
