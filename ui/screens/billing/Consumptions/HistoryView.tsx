import { useMemo, useState } from 'react';
import { DataTable, type DataTableColumn } from '../../../kit/DataTable';
import { EmptyState } from '../../../kit/EmptyState';
import { ErrorState } from '../../../kit/ErrorState';
import { FilterBar } from '../../../kit/FilterBar';
import { Hint } from '../../../kit/Hint';
import { IconWarning } from '../../../kit/icons';
import { Section } from '../../../kit/Section';
import { Select } from '../../../kit/Select';
import { useResource } from '../../../kit/screen/useResource';
import { monthShort, periodShort } from '../../../core/dates';
import { formatDecimal, formatMoney } from '../../../core/format';
import { countLabel, pluralRo } from '../../../core/plural';
import { apartmentName, sheetApartments, toConventionApartment } from '../../../domain/conventions/conventionApartments';
import { listAllApartments } from '../../../domain/meters/meterCalls';
import { isGenericMeterName, readingSourceLabel } from '../../../domain/meters/meterLabels';
import type { ApartmentRef } from '../../../domain/meters/meterTypes';
import {
  ANOMALY_LABELS,
  countApartmentMeters,
  HISTORY_MONTHS,
  historyLines,
  loadHistory,
  matchesUtility,
  sumConsumption,
  utilitySeries,
  type HistoryLine,
  type HistoryMonths,
  type UtilitySeries,
} from '../../../domain/consumptions/consumptionHistory';

const MONTH_LABELS: Readonly<Record<HistoryMonths, string>> = {
  6: 'Ultimele 6 luni',
  12: 'Ultimele 12 luni',
  24: 'Ultimele 24 de luni',
  36: 'Ultimele 36 de luni',
};

const quantity = (value: number | null) => (value === null ? '—' : formatDecimal(value, 3));

interface ApartmentHistory {
  lines: HistoryLine[];
  meters: number | null;
}

function historyColumns(lines: readonly HistoryLine[]): DataTableColumn<HistoryLine>[] {
  const units = new Set(lines.map((line) => line.unit));
  const total = sumConsumption(lines);
  return [
    {
      key: 'period',
      header: 'Perioadă',
      identity: true,
      width: 130,
      sortValue: (line) => line.year * 12 + line.month,
      cell: (line) =>
        line.anomaly ? (
          <span className="consumptions-period" title={line.anomaly.message}>
            {periodShort(line.year, line.month)}
            <IconWarning size={13} aria-label={line.anomaly.message} />
          </span>
        ) : (
          periodShort(line.year, line.month)
        ),
      footer: 'Total',
    },
    {
      key: 'utility',
      header: 'Contor',
      width: 140,
      grow: true,
      sortValue: (line) => line.utility,
      cell: (line) => <span title={isGenericMeterName(line.utility) ? `${line.utility} — contor fără nume` : undefined}>{line.utility}</span>,
    },
    { key: 'old', header: 'Index vechi', numeric: true, width: 110, cell: (line) => quantity(line.previousIndex) },
    {
      key: 'new',
      header: 'Index nou',
      numeric: true,
      width: 110,
      cellTone: (line) => (line.anomaly?.kind === 'decrease' ? 'danger' : undefined),
      cell: (line) => quantity(line.currentIndex),
    },
    {
      key: 'consumption',
      header: 'Consum',
      numeric: true,
      width: 110,
      sortValue: (line) => line.consumption,
      cellTone: (line) => (line.anomaly?.kind === 'spike' || line.anomaly?.kind === 'zero' ? 'warn' : undefined),
      cell: (line) => `${formatDecimal(line.consumption, 3)} ${line.unit}`,
      // A sum over different units would mean nothing.
      footer: units.size === 1 ? `${formatDecimal(total, 3)} ${[...units][0] ?? ''}` : '—',
    },
    {
      key: 'average',
      header: 'Media bloc',
      headerTitle: 'Consumul mediu al unui apartament din bloc, pe aceeași lună și același tip de contor',
      numeric: true,
      width: 110,
      cell: (line) => (
        <span title={line.apartmentCount > 0 ? `Calculată pe ${countLabel(line.apartmentCount, 'apartament', 'apartamente')}` : undefined}>
          {quantity(line.buildingAverage)}
        </span>
      ),
    },
    { key: 'source', header: 'Sursă', width: 110, cell: (line) => readingSourceLabel(line.readingType) },
    {
      key: 'cost',
      header: 'Cost est.',
      headerTitle: 'Consum × tariful categoriei de cheltuială, când e configurat',
      numeric: true,
      width: 110,
      cell: (line) => (line.estimatedCost === null ? '—' : `${formatMoney(line.estimatedCost)} lei`),
    },
  ];
}

function SeriesChart({ series }: { series: UtilitySeries }) {
  const top = Math.max(...series.lines.map((line) => Math.max(line.consumption, line.buildingAverage ?? 0)), 0.001);
  const months = series.lines.length;
  return (
    <figure className="consumptions-chart" aria-label={`Consumul lunar · ${series.utility}`}>
      <figcaption className="consumptions-chart__caption">
        <strong>{series.utility}</strong>
        <span>
          {months} {pluralRo(months, 'lună', 'luni', 'de luni')} · total {formatDecimal(series.totalMilli / 1000, 3)} {series.unit}
        </span>
        {series.average !== null && (
          <span>
            Media blocului: {formatDecimal(series.average, 3)} {series.unit}
          </span>
        )}
      </figcaption>
      <div className="consumptions-chart__bars">
        {series.lines.map((line, index) => (
          <div
            key={`${line.year}-${line.month}`}
            className="consumptions-chart__month"
            title={`${periodShort(line.year, line.month)}: ${formatDecimal(line.consumption, 3)} ${line.unit}`}
          >
            <div className="consumptions-chart__track">
              <div
                className={line.anomaly ? 'consumptions-chart__bar is-anomaly' : 'consumptions-chart__bar'}
                style={{ height: `${(line.consumption / top) * 100}%` }}
              />
              {line.buildingAverage !== null && <div className="consumptions-chart__average" style={{ bottom: `${(line.buildingAverage / top) * 100}%` }} />}
            </div>
            {/* Beyond a year of bars only every few months is named, so that the names stay whole. */}
            <span className="consumptions-chart__label">{index % Math.ceil(months / 12) === 0 ? monthShort(line.month) : ''}</span>
          </div>
        ))}
      </div>
    </figure>
  );
}

/** One apartment's metered months with their marks, the building's average and the estimated cost. */
export function HistoryView() {
  const apartments = useResource<ApartmentRef[]>(({ signal }) => listAllApartments(signal), [], { followDataChanged: false });
  const sorted = useMemo(() => sheetApartments((apartments.data ?? []).map(toConventionApartment)), [apartments.data]);
  const [chosenId, setApartmentId] = useState<number | null>(null);
  // The first apartment by number until the user picks one.
  const apartmentId = chosenId ?? sorted[0]?.id ?? null;
  const [utilityId, setUtilityId] = useState('');
  const [months, setMonths] = useState<HistoryMonths>(12);

  const history = useResource<ApartmentHistory | null>(
    async ({ signal }) => {
      if (apartmentId === null) return null;
      const [lines, meters] = await Promise.all([
        loadHistory(apartmentId, months, signal).then(historyLines),
        // The meters module may be closed to this user: the history alone still tells.
        countApartmentMeters(apartmentId, signal).catch(() => null),
      ]);
      return { lines, meters };
    },
    [apartmentId, months],
  );

  const allLines = useMemo(() => history.data?.lines ?? [], [history.data]);
  const lines = useMemo(() => allLines.filter((line) => matchesUtility(line, utilityId)), [allLines, utilityId]);
  const series = useMemo(() => utilitySeries(lines), [lines]);
  const utilities = useMemo(() => utilitySeries(allLines).map((item) => ({ value: String(item.utilityId), label: item.utility })), [allLines]);
  const columns = useMemo(() => historyColumns(lines), [lines]);
  const anomalies = lines.filter((line) => line.anomaly);
  const apartment = sorted.find((item) => item.id === apartmentId);

  if (apartments.error) return <ErrorState title="Consumurile nu s-au putut încărca" error={apartments.error} onRetry={apartments.restart} />;
  if (apartments.data && apartments.data.length === 0)
    return <EmptyState icon="apartment" title="Nicio locuință în asociație" description="Adaugă apartamente, apoi revino aici ca să le vezi consumurile." />;

  const loading = apartments.data === undefined || history.data === undefined;
  let body;
  if (history.error && history.data === undefined) {
    body = <ErrorState title="Consumurile nu s-au putut încărca" error={history.error} onRetry={history.restart} />;
  } else if (!loading && allLines.length === 0 && history.data?.meters === 0) {
    body = (
      <EmptyState
        icon="meter"
        title={`Apartamentul ${apartment?.number ?? ''} nu are contoare`}
        description="Fără contoare nu există citiri de urmărit. Adaugă-i un contor din modulul de contoare, apoi revino."
      />
    );
  } else if (!loading && lines.length === 0) {
    body = (
      <EmptyState
        icon="meter"
        title="Nicio citire în perioada aleasă"
        description="Mărește perioada sau înregistrează indexul lunii din ecranul „Citiri contoare”."
      />
    );
  } else {
    body = (
      <>
        {series.length > 0 && (
          <div className="consumptions-charts">
            {series.map((item) => (
              <SeriesChart key={item.utilityId} series={item} />
            ))}
          </div>
        )}
        <div className="consumptions-table">
          <DataTable<HistoryLine>
            ariaLabel="Istoric consum"
            rows={lines}
            columns={columns}
            rowKey={(line) => `${line.year}-${line.month}-${line.utilityId}`}
            loading={loading}
            manualSort
          />
        </div>
        <Hint>
          Cifrele sunt pe tip de contor, nu pe contor: când un apartament are două contoare de același tip, consumul lunii e suma lor.
        </Hint>
        {anomalies.length > 0 && (
          <Section title="De verificat">
            <ul className="consumptions-anomalies">
              {anomalies.map((line) => (
                <li key={`${line.year}-${line.month}-${line.utilityId}`}>
                  <strong>
                    {periodShort(line.year, line.month)} · {line.utility}
                  </strong>{' '}
                  — {line.anomaly ? ANOMALY_LABELS[line.anomaly.kind] : ''}: {line.anomaly?.message}
                </li>
              ))}
            </ul>
          </Section>
        )}
      </>
    );
  }

  return (
    <div className="consumptions-view">
      <FilterBar>
        <Select
          aria-label="Apartament"
          options={sorted.map((item) => ({ value: String(item.id), label: apartmentName(item) }))}
          value={apartmentId === null ? '' : String(apartmentId)}
          onChange={(value) => setApartmentId(Number(value))}
        />
        <Select aria-label="Tip utilitate" placeholder="Toate contoarele" options={utilities} value={utilityId} onChange={setUtilityId} />
        <Select
          aria-label="Perioadă"
          options={HISTORY_MONTHS.map((value) => ({ value: String(value), label: MONTH_LABELS[value] }))}
          value={String(months)}
          onChange={(value) => setMonths(Number(value) as HistoryMonths)}
        />
      </FilterBar>
      {body}
    </div>
  );
}
