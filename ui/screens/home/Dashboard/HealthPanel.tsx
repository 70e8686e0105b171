import { formatInteger, formatLei } from '../../../core/format';
import { BarList, RingGauge } from '../../../kit/Charts';
import { Panel } from '../../../kit/Panel';
import { toneColor } from '../../../kit/tone';
import { rateTone } from '../../../domain/dashboard/dashboardLabels';
import type { DashboardKpis } from '../../../domain/dashboard/dashboardRead';
import { healthScore } from '../../../domain/dashboard/healthScore';

export function HealthPanel({ kpis }: { kpis: DashboardKpis }) {
  const health = healthScore(kpis);
  const rate = kpis.collectionRateLastMonth;
  return (
    <Panel title="Sănătatea financiară" subtitle="Scor 0–100 calculat din încasare, rezervă de numerar și datorii">
      <div className="dashboard-health">
        <div className="dashboard-health__summary">
          <RingGauge value={health.score} tone={health.tone} label={`Scor ${health.score} din 100`}>
            <span className="dashboard-health__score">{health.score}</span>
            <span className="dashboard-health__label" style={{ color: toneColor(health.tone) }}>
              {health.label}
            </span>
          </RingGauge>
          <dl className="dashboard-health__lines">
            <div>
              <dt>Restanțe totale</dt>
              <dd style={kpis.outstandingTotal > 0 ? { color: toneColor('danger') } : undefined}>{formatLei(kpis.outstandingTotal)}</dd>
            </div>
            <div>
              <dt>Rată de încasare</dt>
              <dd style={{ color: toneColor(rateTone(rate)) }}>{formatInteger(rate)}%</dd>
            </div>
            <div>
              <dt>Rezervă de numerar</dt>
              <dd>
                {formatLei(health.reserve)}
                <span className="dashboard-health__hint">casă + bancă + fond de rulment</span>
              </dd>
            </div>
          </dl>
        </div>
        <div className="dashboard-health__parts">
          <h3 className="dashboard-subtitle">Cum se compune scorul</h3>
          <BarList
            items={[
              { key: 'collection', label: 'Încasare · 40%', value: `${formatInteger(health.collectionScore)}%`, fill: health.collectionScore },
              {
                key: 'reserve',
                label: 'Rezervă · 30%',
                value: health.hasReference ? `${health.reserveMonths.toFixed(1).replace('.', ',')} luni` : '—',
                fill: health.hasReference ? health.reserveScore : null,
              },
              { key: 'debt', label: 'Datorii furnizori · 30%', value: formatLei(kpis.supplierDebt), fill: health.hasReference ? health.debtScore : null },
            ]}
          />
          <p className="dashboard-note">Cu cât bara e mai lungă, cu atât e mai bine.</p>
          {!health.hasReference && <p className="dashboard-note">Fără facturare de referință luna aceasta; scorul reflectă doar rata de încasare.</p>}
        </div>
      </div>
    </Panel>
  );
}
