import { useMemo, useRef, useState } from 'react';
import { Badge } from '../../../kit/Badge';
import { Button } from '../../../kit/Button';
import { Field } from '../../../kit/Field';
import { InlineError } from '../../../kit/InlineError';
import { Input } from '../../../kit/Input';
import { ProgressBar } from '../../../kit/ProgressBar';
import { Select } from '../../../kit/Select';
import { Sheet } from '../../../kit/Sheet';
import { toast } from '../../../kit/toast';
import { handOffPdf } from '../../../core/handOffPdf';
import { MONTH_NAMES, periodLabel } from '../../../core/dates';
import { countLabel } from '../../../core/plural';
import { recordImport, sendCallsFor } from '../../../domain/declarations/declarationCalls';
import type { DeclarationUnit } from '../../../domain/declarations/declarationUnits';
import { reportFile, reportRows } from '../../../domain/declarations/importReport';
import { importRows, PROBLEM_STATUSES, rowResults, type RowOverride, type StatusFilter } from '../../../domain/declarations/importRows';
import { sendDeclarations, type ItemOutcome } from '../../../domain/declarations/importSending';
import { columnsMissing, readImportSource, SourceProblem, type SourceTable } from '../../../domain/declarations/importSource';
import type { ColumnMap } from '../../../domain/declarations/personColumns';
import { ColumnMapping } from './ColumnMapping';
import { ImportHistory } from './ImportHistory';
import { ReviewRows } from './ReviewRows';

export type ImportWizardProps = {
  units: DeclarationUnit[];
  onClose: () => void;
  /** The screen reloads its list after a run. */
  onApplied: () => void;
};

export function ImportWizard({ units, onClose, onApplied }: ImportWizardProps) {
  const now = new Date();
  const [year, setYear] = useState(now.getFullYear());
  const [month, setMonth] = useState(now.getMonth() + 1);
  const [table, setTable] = useState<(SourceTable & { fileName: string }) | null>(null);
  const [problem, setProblem] = useState<{ message: string; manual: boolean } | null>(null);
  const [reading, setReading] = useState(false);
  const [overrides, setOverrides] = useState<Map<number, RowOverride>>(new Map());
  const [filter, setFilter] = useState<StatusFilter>('all');
  const [showHistory, setShowHistory] = useState(false);
  const [outcomes, setOutcomes] = useState<ReadonlyMap<number, ItemOutcome> | null>(null);
  const [sending, setSending] = useState(false);
  // The run's size is fixed when it starts: the reload after it makes the sent rows "unchanged".
  const [sent, setSent] = useState(0);
  const cancelRef = useRef(false);

  const byId = useMemo(() => new Map(units.map((u) => [u.id, u])), [units]);
  // Without the apartment or the persons column there is nothing to read yet: the mapping step asks for it.
  const rows = useMemo(() => (table && !columnsMissing(table.map) ? importRows(table.rows, table.headerIndex, table.map, units) : []), [table, units]);
  const currentMonth = year === now.getFullYear() && month === now.getMonth() + 1;
  const results = rowResults(rows, overrides, byId, currentMonth);
  const ready = results.filter((r) => r.status === 'ready');
  const problems = results.filter((r) => PROBLEM_STATUSES.has(r.status));

  const choose = async (files: FileList | null) => {
    const file = files?.[0];
    setProblem(null);
    if (!file) {
      setProblem({ message: 'Nu ai ales niciun fișier.', manual: false });
      return;
    }
    setReading(true);
    try {
      setTable({ ...(await readImportSource(file)), fileName: file.name });
      setOverrides(new Map());
      setFilter('all');
      setOutcomes(null);
    } catch (error) {
      if (error instanceof SourceProblem) setProblem({ message: error.message, manual: error.manual });
      else setProblem({ message: error instanceof Error ? error.message : String(error), manual: false });
    } finally {
      setReading(false);
    }
  };

  const override = (source: number, change: RowOverride) => setOverrides(new Map(overrides).set(source, { ...overrides.get(source), ...change }));

  // Another header row means other rows: corrections typed against the old ones no longer apply.
  const remap = (headerIndex: number, map: ColumnMap) => {
    if (!table) return;
    if (headerIndex !== table.headerIndex) setOverrides(new Map());
    setTable({ ...table, headerIndex, map });
  };

  const report = reportRows(results, outcomes);
  const saveReport = async () => {
    const file = reportFile(report);
    try {
      const saved = await handOffPdf(file.bytes, file.name, 'text/csv');
      if (saved !== 'cancelled') toast.ok('Raportul a fost salvat.');
    } catch (error) {
      toast.error(error, 'Raportul nu a putut fi salvat');
    }
  };

  const reportButton = report.length > 1 && !sending && (
    <Button variant="ghost" icon="download" onClick={() => void saveReport()}>
      Descarcă raportul
    </Button>
  );
  const send = async () => {
    if (!table) return;
    cancelRef.current = false;
    setSending(true);
    const items = ready.flatMap((r) => (r.apartmentId !== null && r.value !== null ? [{ apartmentId: r.apartmentId, persons: r.value }] : []));
    setSent(items.length);
    const done = await sendDeclarations(items, sendCallsFor(year, month), () => cancelRef.current, (progress) => setOutcomes(new Map(progress)));
    setOutcomes(done);
    setSending(false);
    const failed = [...done.values()].filter((o) => o.state === 'failed').length;
    const applied = [...done.values()].filter((o) => o.state === 'done').length;
    await recordImport({ source: table.source, file_name: table.fileName, year, month, rows: rows.length, applied, failed, residents_added: 0 });
    onApplied();
  };

  const counts = outcomes ? [...outcomes.values()].reduce((acc, o) => ({ ...acc, [o.state]: (acc[o.state] ?? 0) + 1 }), {} as Record<string, number>) : {};
  const finished = outcomes !== null && !sending;
  const allApplied = finished && (counts.done ?? 0) === sent;

  return (
    <Sheet
      open
      onClose={onClose}
      width={760}
      title="Importă persoane"
      subtitle="Din Excel, CSV, PDF sau poze: numărul de persoane pentru mai multe apartamente, opțional și locatarii."
      footer={
        table && !finished ? (
          <div className="import-wizard__footer">
            <span>
              {ready.length > 0 ? `${countLabel(ready.length, 'declarație', 'declarații')} de trimis` : 'Nimic de trimis încă'}
              {problems.length > 0 && ` · ${countLabel(problems.length, 'rând', 'rânduri')} cu probleme (nu se trimit)`}
            </span>
            <span>
              {sending ? (
                <Button variant="ghost" onClick={() => (cancelRef.current = true)}>
                  Anulează
                </Button>
              ) : (
                <>
                  {reportButton}{' '}
                  <Button variant="ghost" onClick={() => setTable(null)}>
                    Alt fișier
                  </Button>
                </>
              )}{' '}
              <Button variant="primary" disabled={ready.length === 0 || sending} loading={sending} onClick={() => void send()}>
                {`Aplică ${countLabel(ready.length, 'modificare', 'modificări')}`}
              </Button>
            </span>
          </div>
        ) : (
          <div className="import-wizard__footer">
            <span>{finished && reportButton}</span>
            <Button onClick={onClose}>Închide</Button>
          </div>
        )
      }
    >
      <div className="import-wizard">
        <div className="import-wizard__period">
          <Field label="Luna">
            <Select options={MONTH_NAMES.map((name, i) => ({ value: i + 1, label: name }))} value={month} onChange={(v) => setMonth(Number(v))} disabled={sending || finished} />
          </Field>
          <Field label="Anul">
            <Input numeric value={String(year)} onChange={(e) => setYear(Number(e.target.value) || year)} disabled={sending || finished} />
          </Field>
        </div>
        {!table && (
          <Field label="Fișierul" hint="Trage aici fișierul sau pozele, apasă pentru a le alege sau lipește o poză (Cmd+V)">
            <input
              type="file"
              aria-label="Fișierul cu persoane"
              accept=".xlsx,.csv,.txt,.tsv,.pdf,.xls,image/*"
              disabled={reading}
              onChange={(event) => void choose(event.target.files)}
            />
          </Field>
        )}
        {!table && (
          <div>
            <Button variant="ghost" size="sm" icon="calendar" aria-expanded={showHistory} onClick={() => setShowHistory(!showHistory)}>
              Istoric importuri
            </Button>
            {showHistory && <ImportHistory />}
          </div>
        )}
        {reading && <ProgressBar indeterminate value={0} label="Se citește fișierul…" />}
        {problem && (
          <>
            <InlineError>{problem.message}</InlineError>
            {problem.manual && (
              <Button onClick={onClose}>Completează manual în tabel</Button>
            )}
          </>
        )}
        {table && (
          <>
            <p className="import-wizard__message">
              {table.label} · rândul {table.headerIndex + 1} este capul de tabel
            </p>
            {!finished && <ColumnMapping rows={table.rows} headerIndex={table.headerIndex} map={table.map} disabled={sending} onChange={remap} />}
            <div className="import-wizard__figures">
              <Badge tone="neutral">{countLabel(rows.length, 'rând', 'rânduri')}</Badge>
              <Badge tone="ok">{`${ready.length} gata`}</Badge>
              <Badge tone="neutral">{countLabel(results.filter((r) => r.status === 'unchanged' || r.status === 'blank').length, 'exclus', 'excluse')}</Badge>
              <Badge tone={problems.length > 0 ? 'warn' : 'neutral'}>{`${problems.length} de confirmat`}</Badge>
            </div>
            {outcomes && (
              <div>
                <strong>Progresul trimiterii</strong>
                <ProgressBar value={sent === 0 ? 1 : ((counts.done ?? 0) + (counts.failed ?? 0)) / sent} />
                <p className="import-wizard__message">
                  {`${countLabel(counts.done ?? 0, 'aplicată', 'aplicate')} · ${countLabel(counts.failed ?? 0, 'eșuată', 'eșuate')} · ${countLabel(counts.cancelled ?? 0, 'anulată', 'anulate')}`}
                </p>
                {allApplied && (
                  <p role="status">{allAppliedText(sent, periodLabel(year, month))}</p>
                )}
              </div>
            )}
            <ReviewRows
              results={results}
              units={units}
              byId={byId}
              overrides={overrides}
              outcomes={outcomes}
              filter={filter}
              finished={finished}
              onFilter={setFilter}
              onOverride={override}
            />
          </>
        )}
      </div>
    </Sheet>
  );
}


/** "Toate cele 3 operații…"; a single operation is not "all of" anything. */
function allAppliedText(count: number, period: string): string {
  const done = count === 1 ? 'Operația a fost aplicată' : `Toate cele ${countLabel(count, 'operație', 'operații')} au fost aplicate`;
  return `${done} pentru ${period}. Lista din ecran a fost reîncărcată.`;
}
