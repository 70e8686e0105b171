import { useMemo, useState } from 'react';
import { errorMessage } from '../../../core/errorMessage';
import { formatMoney, formatMoneyOrDash } from '../../../core/format';
import { pluralRo } from '../../../core/plural';
import { Badge } from '../../../kit/Badge';
import { Button } from '../../../kit/Button';
import { DataTable, type DataTableColumn } from '../../../kit/DataTable';
import { EmptyState } from '../../../kit/EmptyState';
import { ErrorState } from '../../../kit/ErrorState';
import { Panel } from '../../../kit/Panel';
import { ProgressBar } from '../../../kit/ProgressBar';
import { SearchField } from '../../../kit/SearchField';
import { filterPreviewRows, lineHasProblem, type BillPreview, type LineResult, type PreviewRow } from '../../../domain/bills/billPreview';
import { toLei } from '../../../domain/distribution/distributionTypes';
import { DISTRIBUTION_METHOD_LABELS } from '../../../domain/expenseColumns/expenseCategory';
import type { PreviewRun } from './useBillPreview';

const lei = (bani: number) => formatMoney(toLei(bani));
const leiOrDash = (bani: number) => formatMoneyOrDash(toLei(bani));

function previewColumns(preview: BillPreview): DataTableColumn<PreviewRow>[] {
  const { totals } = preview;
  const money = (key: keyof PreviewRow & keyof typeof totals, header: string, shortLabel: string, priority: DataTableColumn<PreviewRow>['priority'], extra: Partial<DataTableColumn<PreviewRow>> = {}): DataTableColumn<PreviewRow> => ({
    key,
    header,
    shortLabel,
    numeric: true,
    width: 128,
    priority,
    cell: (row) => leiOrDash(row[key]),
    sortValue: (row) => row[key],
    footer: lei(totals[key]),
    ...extra,
  });
  return [
    { key: 'number', header: 'Apartament', shortLabel: 'Ap.', width: 112, priority: 'essential', identity: true, cell: (row) => row.number, footer: 'Total' },
    { key: 'building', header: 'Bloc', minWidth: 90, flex: 1, priority: 'low', cell: (row) => row.building, sortValue: (row) => row.building },
    { key: 'staircase', header: 'Scară', minWidth: 80, flex: 1, priority: 'low', cell: (row) => row.staircase, sortValue: (row) => row.staircase },
    money('expenses', 'Cheltuieli repartizate', 'Chelt.', 'essential', { width: 168 }),
    money('repair', 'Fond reparații', 'F. rep.', 'normal'),
    money('rolling', 'Fond rulment', 'F. rul.', 'low'),
    money('carried', 'Restanță reportată', 'Rest.', 'high', { width: 150 }),
    money('penalties', 'Penalizări active', 'Pen.', 'low', { width: 140, headerTitle: 'Penalizări active azi. Informativ: nu intră în totalul de mai jos.' }),
    money('total', 'Total de plată', 'Total', 'essential', { width: 140 }),
  ];
}

const FUND_LABEL = { repair: 'fond reparații', rolling: 'fond rulment', expense: 'cheltuială' } as const;

function LineItem({ line }: { line: LineResult }) {
  return (
    <li className="generate-bills-line">
      <div className="generate-bills-line__head">
        <span className="generate-bills-line__label">{line.label}</span>
        <span className="generate-bills-line__meta">
          {DISTRIBUTION_METHOD_LABELS[line.method] ?? '—'} · {line.scope}
        </span>
        <Badge tone={line.fund === 'expense' ? 'neutral' : 'info'}>{FUND_LABEL[line.fund]}</Badge>
        {line.estimate && <Badge tone="warn">estimare</Badge>}
        <span className="generate-bills-line__amount">{lei(line.allocated)} lei</span>
      </div>
      {line.error !== null ? (
        <p className="generate-bills-line__problem">{line.error}</p>
      ) : (
        line.unallocated >= 1 && (
          <p className="generate-bills-line__problem">
            {lei(line.unallocated)} lei nu au ajuns pe niciun apartament (consum sau suprafață pentru spații din afara asociației, ori apartamente exceptate).
          </p>
        )
      )}
    </li>
  );
}

function PreviewResult({ preview }: { preview: BillPreview }) {
  const [search, setSearch] = useState('');
  const rows = useMemo(() => filterPreviewRows(preview.rows, search), [preview, search]);
  const columns = useMemo(() => previewColumns(preview), [preview]);
  const problems = preview.lines.filter(lineHasProblem).length;
  return (
    <div className="generate-bills-preview">
      <div className="generate-bills-preview__bar">
        <SearchField value={search} width={280} placeholder="Apartament, bloc, scară…" onInput={setSearch} />
        <div className="generate-bills-badges">
          <Badge tone="brand">Total estimat {lei(preview.totals.total)} lei</Badge>
          {preview.totals.unallocated >= 1 && <Badge tone="warn">{lei(preview.totals.unallocated)} lei nealocați</Badge>}
          {preview.estimate && <Badge tone="warn">Conține estimări pe consum</Badge>}
        </div>
      </div>
      <div className="generate-bills-table" style={{ height: Math.min(480, 120 + Math.max(rows.length, 3) * 40) }}>
        <DataTable
          ariaLabel="Previzualizare pe apartamente"
          rows={rows}
          columns={columns}
          rowKey={(row) => row.apartmentId}
          empty={
            <EmptyState
              compact
              icon="search"
              title="Niciun apartament nu trece de căutare"
              description="Șterge textul din câmpul de căutare ca să vezi toate rândurile."
              action={<Button onClick={() => setSearch('')}>Șterge căutarea</Button>}
            />
          }
        />
      </div>
      <section className="generate-bills-lines">
        <h3 className="generate-bills-subheading">
          Repartizările cerute serverului ({preview.lines.length}){problems > 0 ? ` · ${problems} cu probleme` : ''}
        </h3>
        <ul className="generate-bills-lines__list">
          {preview.lines.map((line, index) => (
            <LineItem key={`${line.label}-${index}`} line={line} />
          ))}
        </ul>
      </section>
      <div className="generate-bills-note">
        <p>
          Previzualizarea adună repartizările calculate de server pe fiecare linie și restanțele rămase din luna trecută. Salariile apar doar în
          panoul de personal. Lista generată poate cuprinde în plus decontări aprobate, contoare refacturate integral, penalizări reportate și
          avansuri deja încasate, care nu au o rută de simulare. Coloanele pe consum sunt estimări cât timp lipsesc indexuri.
        </p>
        {preview.unmatchedArrears > 0 && (
          <p>
            {preview.unmatchedArrears} {pluralRo(preview.unmatchedArrears, 'restanță', 'restanțe', 'de restanțe')} din luna precedentă n-au putut fi legate de
            un apartament (factura nu trimite identificatorul, doar numărul, iar acolo numărul lipsește).
          </p>
        )}
      </div>
    </div>
  );
}

export interface PreviewPanelProps {
  run: PreviewRun;
  itemCount: number;
  /** A preview of another month is not shown. */
  current: boolean;
  onStart: () => void;
}

export function PreviewPanel({ run, itemCount, current, onStart }: PreviewPanelProps) {
  const ready = current && run.status === 'ready';
  const running = current && run.status === 'running';
  return (
    <Panel
      title="Previzualizare pe apartamente"
      subtitle="Cifrele vin de la motorul serverului, o repartizare pe linie. Nimic nu se salvează."
      actions={
        ready || (current && run.status === 'failed') ? (
          <Button icon="refresh" disabled={itemCount === 0} onClick={onStart}>
            Recalculează previzualizarea
          </Button>
        ) : (
          <Button variant="primary" loading={running} disabled={running || itemCount === 0} onClick={onStart}>
            Previzualizează
          </Button>
        )
      }
    >
      {itemCount === 0 ? (
        <EmptyState compact icon="document" title="Nu există nicio repartizare de simulat pentru luna aleasă." />
      ) : running && run.status === 'running' ? (
        <div className="generate-bills-progress">
          <span>
            Se calculează repartizarea… {run.done} din {run.total}
          </span>
          <ProgressBar value={run.total === 0 ? 0 : (run.done * 100) / run.total} label="Progresul previzualizării" />
        </div>
      ) : ready && run.status === 'ready' ? (
        <PreviewResult preview={run.preview} />
      ) : current && run.status === 'failed' ? (
        <ErrorState compact title="Previzualizarea nu s-a putut calcula" description={errorMessage(run.error)} onRetry={onStart} />
      ) : (
        <EmptyState
          compact
          icon="chart"
          title="Previzualizarea nu e calculată"
          description={`Se vor cere ${itemCount} ${pluralRo(itemCount, 'repartizare', 'repartizări', 'de repartizări')} de la server, fără să se salveze nimic.`}
          primaryAction={{ label: 'Calculează previzualizarea', onClick: onStart }}
        />
      )}
    </Panel>
  );
}
