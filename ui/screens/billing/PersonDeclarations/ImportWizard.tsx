import { useMemo, useRef, useState } from 'react';
import { Badge } from '../../../kit/Badge';
import { Button } from '../../../kit/Button';
import { Field } from '../../../kit/Field';
import { InlineError } from '../../../kit/InlineError';
import { Input } from '../../../kit/Input';
import { ProgressBar } from '../../../kit/ProgressBar';
import { Select } from '../../../kit/Select';
import { Sheet } from '../../../kit/Sheet';
import { MONTH_NAMES, periodLabel } from '../../../core/dates';
import { recordImport, sendCallsFor } from '../../../domain/declarations/declarationCalls';
import type { DeclarationUnit } from '../../../domain/declarations/declarationUnits';
import { importRows, PROBLEM_STATUSES, rowResults, STATUS_LABELS, type RowOverride } from '../../../domain/declarations/importRows';
import { sendDeclarations, type ItemOutcome } from '../../../domain/declarations/importSending';
import { readImportSource, SourceProblem, type SourceTable } from '../../../domain/declarations/importSource';
import type { Tone } from '../../../kit/tone';

export type ImportWizardProps = {
  units: DeclarationUnit[];
  onClose: () => void;
  /** The screen reloads its list after a run. */
  onApplied: () => void;
};

const STATUS_TONES: Record<string, Tone> = { ready: 'ok', unchanged: 'neutral', blank: 'neutral', excluded: 'neutral' };

export function ImportWizard({ units, onClose, onApplied }: ImportWizardProps) {
  const now = new Date();
  const [year, setYear] = useState(now.getFullYear());
  const [month, setMonth] = useState(now.getMonth() + 1);
  const [table, setTable] = useState<(SourceTable & { fileName: string }) | null>(null);
  const [problem, setProblem] = useState<{ message: string; manual: boolean } | null>(null);
  const [reading, setReading] = useState(false);
  const [overrides, setOverrides] = useState<Map<number, RowOverride>>(new Map());
  const [outcomes, setOutcomes] = useState<ReadonlyMap<number, ItemOutcome> | null>(null);
  const [sending, setSending] = useState(false);
  // The run's size is fixed when it starts: the reload after it makes the sent rows "unchanged".
  const [sent, setSent] = useState(0);
  const cancelRef = useRef(false);

  const byId = useMemo(() => new Map(units.map((u) => [u.id, u])), [units]);
  const rows = useMemo(() => (table ? importRows(table.rows, table.headerIndex, table.map, units) : []), [table, units]);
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
      setOutcomes(null);
    } catch (error) {
      if (error instanceof SourceProblem) setProblem({ message: error.message, manual: error.manual });
      else setProblem({ message: error instanceof Error ? error.message : String(error), manual: false });
    } finally {
      setReading(false);
    }
  };

  const override = (source: number, change: RowOverride) => setOverrides(new Map(overrides).set(source, { ...overrides.get(source), ...change }));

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
              {ready.length > 0 ? `${ready.length} declarații de trimis` : 'Nimic de trimis încă'}
              {problems.length > 0 && ` · ${problems.length} cu probleme (nu se trimit)`}
            </span>
            <span>
              {sending ? (
                <Button variant="ghost" onClick={() => (cancelRef.current = true)}>
                  Anulează
                </Button>
              ) : (
                <Button variant="ghost" onClick={() => setTable(null)}>
                  Alt fișier
                </Button>
              )}{' '}
              <Button variant="primary" disabled={ready.length === 0 || sending} loading={sending} onClick={() => void send()}>
                {ready.length === 1 ? 'Aplică 1 modificare' : `Aplică ${ready.length} modificări`}
              </Button>
            </span>
          </div>
        ) : (
          <div className="import-wizard__footer">
            <span />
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
            <div className="import-wizard__figures">
              <Badge tone="neutral">{`${rows.length} rânduri`}</Badge>
              <Badge tone="ok">{`${ready.length} gata`}</Badge>
              <Badge tone="neutral">{`${results.filter((r) => r.status === 'unchanged' || r.status === 'blank').length} excluse`}</Badge>
              <Badge tone={problems.length > 0 ? 'warn' : 'neutral'}>{`${problems.length} de confirmat`}</Badge>
            </div>
            {outcomes && (
              <div>
                <strong>Progresul trimiterii</strong>
                <ProgressBar value={sent === 0 ? 1 : ((counts.done ?? 0) + (counts.failed ?? 0)) / sent} />
                <p className="import-wizard__message">
                  {`${counts.done ?? 0} aplicate · ${counts.failed ?? 0} eșuate · ${counts.cancelled ?? 0} anulate`}
                </p>
                {allApplied && (
                  <p role="status">{`Toate cele ${sent} operații au fost aplicate pentru ${periodLabel(year, month)}. Lista din ecran a fost reîncărcată.`}</p>
                )}
              </div>
            )}
            <div className="import-wizard__rows">
              <table>
                <thead>
                  <tr>
                    <th>Rând</th>
                    <th>Apartament</th>
                    <th>Persoane</th>
                    <th>Stare</th>
                    <th />
                  </tr>
                </thead>
                <tbody>
                  {results.map((result) => {
                    const choices = result.row.candidates.length > 1 ? result.row.candidates : result.status === 'notfound' ? units.map((u) => u.id) : [];
                    return (
                      <tr key={result.row.source} data-status={result.status}>
                        <td>{result.row.source}</td>
                        <td>
                          {choices.length > 0 && !finished ? (
                            <Select
                              size="sm"
                              aria-label={`Apartamentul rândului ${result.row.source}`}
                              placeholder={result.row.apartment || '—'}
                              options={choices.map((id) => {
                                const unit = byId.get(id);
                                return { value: id, label: unit ? `${unit.number} · ${unit.building} · ${unit.staircase}` : String(id) };
                              })}
                              value={overrides.get(result.row.source)?.apartmentId ?? null}
                              onChange={(value) => override(result.row.source, { apartmentId: Number(value) })}
                            />
                          ) : (
                            result.row.apartment
                          )}
                        </td>
                        <td>
                          {finished ? (
                            result.row.persons
                          ) : (
                            <Input
                              size="sm"
                              numeric
                              aria-label={`Persoane rândul ${result.row.source}`}
                              value={overrides.get(result.row.source)?.persons ?? result.row.persons}
                              onChange={(event) => override(result.row.source, { persons: event.target.value })}
                            />
                          )}
                        </td>
                        <td>
                          <Badge tone={STATUS_TONES[result.status] ?? 'warn'}>{STATUS_LABELS[result.status]}</Badge>
                          <div className="import-wizard__message">{outcomeText(result.apartmentId, outcomes) ?? result.message}</div>
                        </td>
                        <td>
                          {!finished && (
                            <Button size="sm" variant="ghost" onClick={() => override(result.row.source, { excluded: result.status !== 'excluded' })}>
                              {result.status === 'excluded' ? 'Include' : 'Exclude'}
                            </Button>
                          )}
                        </td>
                      </tr>
                    );
                  })}
                </tbody>
              </table>
            </div>
          </>
        )}
      </div>
    </Sheet>
  );
}

function outcomeText(apartmentId: number | null, outcomes: ReadonlyMap<number, ItemOutcome> | null): string | null {
  const outcome = apartmentId === null ? undefined : outcomes?.get(apartmentId);
  if (!outcome) return null;
  if (outcome.state === 'done') return 'Aplicat.';
  if (outcome.state === 'failed') return `Eșuat la trimitere: ${outcome.error}`;
  return 'Anulat.';
}
