import { useEffect, useMemo, useRef, useState } from 'react';
import { Badge } from '../../../kit/Badge';
import { Button } from '../../../kit/Button';
import { Checkbox } from '../../../kit/Checkbox';
import { Field } from '../../../kit/Field';
import { InlineError } from '../../../kit/InlineError';
import { Input } from '../../../kit/Input';
import { ProgressBar } from '../../../kit/ProgressBar';
import { Select } from '../../../kit/Select';
import { Segmented } from '../../../kit/Segmented';
import { Sheet } from '../../../kit/Sheet';
import { toast } from '../../../kit/toast';
import { handOffPdf } from '../../../core/handOffPdf';
import { MONTH_NAMES, periodLabel } from '../../../core/dates';
import { countLabel } from '../../../core/plural';
import { loadExistingResidents, recordImport, residentCalls, sendCallsFor } from '../../../domain/declarations/declarationCalls';
import type { DeclarationUnit } from '../../../domain/declarations/declarationUnits';
import { reportFile, reportRows } from '../../../domain/declarations/importReport';
import { importRows, mergeRows, PROBLEM_STATUSES, rowResults, type RowOverride, type StatusFilter } from '../../../domain/declarations/importRows';
import {
  afterResend,
  itemsToResend,
  sendDeclarations,
  sendResidents,
  type DeclarationItem,
  type ItemOutcome,
  type Resend,
  type ResidentItem,
} from '../../../domain/declarations/importSending';
import { columnsMissing, readImportSource, SourceProblem, type SourceTable } from '../../../domain/declarations/importSource';
import { maskPersonalCodes } from '../../../domain/declarations/personalCodes';
import type { ColumnMap } from '../../../domain/declarations/personColumns';
import {
  personCandidates,
  personResults,
  qualityBody,
  QUALITY_LABELS,
  residentBody,
  type ExistingResident,
  type NameOrder,
  type PersonOverride,
  type Quality,
} from '../../../domain/declarations/residentRows';
import { ColumnMapping } from './ColumnMapping';
import { ImportHistory } from './ImportHistory';
import { ReviewResidents } from './ReviewResidents';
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
  const [withResidents, setWithResidents] = useState(false);
  const [nameOrder, setNameOrder] = useState<NameOrder>('last-first');
  const [defaultQuality, setDefaultQuality] = useState<Quality>('tenant');
  const [personOverrides, setPersonOverrides] = useState<Map<string, PersonOverride>>(new Map());
  const [view, setView] = useState<'declarations' | 'residents'>('declarations');
  const [existing, setExisting] = useState<{ key: string; data: Map<number, ExistingResident[]> | null; error: string | null } | null>(null);
  const [personOutcomes, setPersonOutcomes] = useState<ReadonlyMap<string, ItemOutcome> | null>(null);
  const [sentResidents, setSentResidents] = useState(0);
  const [reloadResidents, setReloadResidents] = useState(0);
  const cancelRef = useRef(false);
  const recognitionRef = useRef<AbortController | null>(null);
  const [recognisingSince, setRecognisingSince] = useState<number | null>(null);
  const [clock, setClock] = useState(() => Date.now());
  useEffect(() => {
    if (recognisingSince === null) return;
    const timer = window.setInterval(() => setClock(Date.now()), 1000);
    return () => window.clearInterval(timer);
  }, [recognisingSince]);
  // Closing the wizard stops a recognition still under way.
  useEffect(() => () => recognitionRef.current?.abort(), []);
  const elapsed = recognisingSince === null ? 0 : Math.max(0, Math.floor((clock - recognisingSince) / 1000));

  const byId = useMemo(() => new Map(units.map((u) => [u.id, u])), [units]);
  // Without the apartment or the persons column there is nothing to read yet: the mapping step asks for it.
  const rows = useMemo(() => {
    if (!table || columnsMissing(table.map)) return [];
    const read = importRows(table.rows, table.headerIndex, table.map, units, table.ocr?.details);
    // Residents come one per row in many lists, and a scan reads one apartment in pieces: such rows make one declaration.
    return withResidents || table.source === 'ocr-pdf' || table.source === 'ocr-images' ? mergeRows(read) : read;
  }, [table, units, withResidents]);
  const currentMonth = year === now.getFullYear() && month === now.getMonth() + 1;
  const results = rowResults(rows, overrides, byId, currentMonth);
  const ready = results.filter((r) => r.status === 'ready');
  const problems = results.filter((r) => PROBLEM_STATUSES.has(r.status));

  // The residents already there decide who is new; they are read for the apartments the named rows reach.
  const reached = [...new Set(results.flatMap((r) => (r.row.people.length > 0 && r.apartmentId !== null ? [r.apartmentId] : [])))].sort((a, b) => a - b);
  const reachedKey = withResidents ? reached.join(',') : '';
  useEffect(() => {
    if (reachedKey === '') return;
    const controller = new AbortController();
    const ids = reachedKey.split(',').map(Number);
    loadExistingResidents(ids, new Date().toISOString().slice(0, 10), controller.signal).then(
      (data) => setExisting({ key: reachedKey, data, error: null }),
      (error: unknown) => {
        if (!controller.signal.aborted) setExisting({ key: reachedKey, data: null, error: error instanceof Error ? error.message : String(error) });
      },
    );
    return () => controller.abort();
  }, [reachedKey, reloadResidents]);
  const residentsKnown = existing !== null && existing.key === reachedKey && existing.data !== null;
  const residentsLoading = withResidents && reachedKey !== '' && existing?.key !== reachedKey;
  const persons =
    withResidents && (reachedKey === '' || residentsKnown)
      ? personResults(personCandidates(results.map((r) => ({ apartmentId: r.apartmentId, people: r.row.people })), { order: nameOrder, defaultQuality }, personOverrides), existing?.data ?? new Map())
      : [];
  const toAdd = persons.filter((p) => p.status === 'add');
  const toUpdate = persons.filter((p) => p.status === 'update');
  const residentItems: ResidentItem[] = [...toAdd, ...toUpdate].flatMap((p) =>
    p.candidate.apartmentId === null
      ? []
      : [{ key: p.candidate.key, apartmentId: p.candidate.apartmentId, residentId: p.residentId, body: p.status === 'add' ? residentBody(p) : qualityBody(p) }],
  );
  const changes = ready.length + residentItems.length;

  const choose = async (chosen: File[]) => {
    const [file] = chosen;
    setProblem(null);
    if (!file) {
      setProblem({ message: 'Nu ai ales niciun fișier.', manual: false });
      return;
    }
    const controller = new AbortController();
    recognitionRef.current = controller;
    setReading(true);
    try {
      const read = await readImportSource(chosen, { signal: controller.signal, onRecognising: () => setRecognisingSince(Date.now()) });
      setTable({ ...read, fileName: read.source === 'ocr-images' ? `${file.name.replace(/\.[^.]*$/, '')}.pdf` : file.name });
      setOverrides(new Map());
      setPersonOverrides(new Map());
      setFilter('all');
      setView('declarations');
      setOutcomes(null);
      setPersonOutcomes(null);
      setRun(null);
    } catch (error) {
      // A stop the user asked for is no failure: the wizard simply waits for another file.
      if (error instanceof SourceProblem && error.cancelled) return;
      if (error instanceof SourceProblem) setProblem({ message: error.message, manual: error.manual });
      else setProblem({ message: maskPersonalCodes(error instanceof Error ? error.message : String(error)), manual: false });
    } finally {
      recognitionRef.current = null;
      setReading(false);
      setRecognisingSince(null);
    }
  };

  const override = (source: number, change: RowOverride) => setOverrides(new Map(overrides).set(source, { ...overrides.get(source), ...change }));
  const overridePerson = (key: string, change: PersonOverride) =>
    setPersonOverrides(new Map(personOverrides).set(key, { ...personOverrides.get(key), ...change }));

  // Another header row means other rows: corrections typed against the old ones no longer apply.
  const remap = (headerIndex: number, map: ColumnMap) => {
    if (!table) return;
    if (headerIndex !== table.headerIndex) {
      setOverrides(new Map());
      setPersonOverrides(new Map());
    }
    setTable({ ...table, headerIndex, map });
  };

  const report = reportRows(results, outcomes, withResidents ? { results: persons, outcomes: personOutcomes } : undefined);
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
  // The run's items are fixed when it starts: a resend takes them from here, not from the reloaded rows.
  const [run, setRun] = useState<{ items: DeclarationItem[]; people: ResidentItem[]; adding: ReadonlySet<string> } | null>(null);

  /** Sends items of the run; `resend` keeps the other items' outcomes and replaces those of the items sent again. */
  const transmit = async (items: DeclarationItem[], people: ResidentItem[], adding: ReadonlySet<string>, resend: boolean) => {
    if (!table) return;
    cancelRef.current = false;
    setSending(true);
    const before = resend && outcomes ? outcomes : new Map<number, ItemOutcome>();
    const peopleBefore = resend && personOutcomes ? personOutcomes : new Map<string, ItemOutcome>();
    const ids = items.map((item) => item.apartmentId);
    const keys = people.map((item) => item.key);
    setOutcomes(afterResend(before, ids, new Map()));
    setPersonOutcomes(withResidents ? afterResend(peopleBefore, keys, new Map()) : null);
    const done = await sendDeclarations(items, sendCallsFor(year, month), () => cancelRef.current, (progress) => setOutcomes(afterResend(before, ids, progress)));
    setOutcomes(afterResend(before, ids, done));
    const residentsDone = await sendResidents(people, residentCalls, () => cancelRef.current, (progress) => setPersonOutcomes(afterResend(peopleBefore, keys, progress)));
    if (withResidents) setPersonOutcomes(afterResend(peopleBefore, keys, residentsDone));
    setSending(false);
    const all = [...done.values(), ...residentsDone.values()];
    const failed = all.filter((o) => o.state === 'failed').length;
    const applied = all.filter((o) => o.state === 'done').length;
    const added = [...residentsDone].filter(([key, o]) => o.state === 'done' && adding.has(key)).length;
    await recordImport({ source: table.source, file_name: table.fileName, year, month, rows: rows.length, applied, failed, residents_added: added });
    onApplied();
  };

  const send = async () => {
    const items = ready.flatMap((r) => (r.apartmentId !== null && r.value !== null ? [{ apartmentId: r.apartmentId, persons: r.value }] : []));
    // Only what the review showed is sent: the persons are fixed with the declarations, before any reload.
    const people = withResidents ? residentItems : [];
    const adding = new Set(toAdd.map((p) => p.candidate.key));
    setRun({ items, people, adding });
    setSent(items.length);
    setSentResidents(people.length);
    await transmit(items, people, adding, false);
  };

  const resend = async (which: Resend) => {
    if (!run) return;
    await transmit(
      itemsToResend(run.items, (item) => item.apartmentId, outcomes, which),
      itemsToResend(run.people, (item) => item.key, personOutcomes, which),
      run.adding,
      true,
    );
  };

  const counts = outcomes
    ? [...outcomes.values(), ...(personOutcomes?.values() ?? [])].reduce((acc, o) => ({ ...acc, [o.state]: (acc[o.state] ?? 0) + 1 }), {} as Record<string, number>)
    : {};
  const finished = outcomes !== null && !sending;
  const operations = sent + sentResidents;
  const allApplied = finished && (counts.done ?? 0) === operations;
  const pendingText = withResidents
    ? `${countLabel(ready.length, 'declarație', 'declarații')} și ${countLabel(residentItems.length, 'locatar', 'locatari')} de trimis`
    : `${countLabel(ready.length, 'declarație', 'declarații')} de trimis`;

  return (
    <Sheet
      open
      onClose={onClose}
      width={760}
      title="Importă persoane"
      subtitle="Din Excel, CSV, PDF sau poze: numărul de persoane pentru mai multe apartamente, opțional și locatarii."
      footer={
        table && outcomes === null ? (
          <div className="import-wizard__footer">
            <span>
              {changes > 0 ? pendingText : 'Nimic de trimis încă'}
              {problems.length > 0 && ` · ${problems.length} cu probleme (${problems.length === 1 ? 'nu se trimite' : 'nu se trimit'})`}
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
              <Button variant="primary" disabled={changes === 0 || sending || residentsLoading} loading={sending} onClick={() => void send()}>
                {`Aplică ${countLabel(changes, 'modificare', 'modificări')}`}
              </Button>
            </span>
          </div>
        ) : (
          <div className="import-wizard__footer">
            <span>{finished && reportButton}</span>
            <span>
              {sending && (
                <Button variant="ghost" onClick={() => (cancelRef.current = true)}>
                  Anulează
                </Button>
              )}
              {finished && (counts.failed ?? 0) > 0 && (
                <Button variant="ghost" onClick={() => void resend('failed')}>
                  Reîncearcă cele eșuate
                </Button>
              )}{' '}
              {finished && (counts.cancelled ?? 0) > 0 && (
                <Button variant="ghost" onClick={() => void resend('cancelled')}>
                  Trimite restul
                </Button>
              )}{' '}
              <Button disabled={sending} onClick={onClose}>
                Închide
              </Button>
            </span>
          </div>
        )
      }
    >
      <div
        className="import-wizard"
        onPaste={(event) => {
          // A photo pasted from the clipboard is read like a chosen one.
          const pasted = [...event.clipboardData.files].filter((file) => file.type.startsWith('image/'));
          if (table || reading || pasted.length === 0) return;
          event.preventDefault();
          void choose(pasted);
        }}
      >
        <div className="import-wizard__period">
          <Field label="Luna">
            <Select options={MONTH_NAMES.map((name, i) => ({ value: i + 1, label: name }))} value={month} onChange={(v) => setMonth(Number(v))} disabled={sending || finished} />
          </Field>
          <Field label="Anul">
            <Input numeric value={String(year)} onChange={(e) => setYear(Number(e.target.value) || year)} disabled={sending || finished} />
          </Field>
        </div>
        <div className="import-wizard__options">
          <Checkbox
            checked={withResidents}
            disabled={sending || finished}
            label="Importă și locatarii"
            hint="Opțional. Dacă lista are și nume, propune persoane noi pentru fiecare apartament; le verifici și abia apoi se adaugă. CNP-ul nu se citește niciodată."
            onChange={(checked) => {
              setWithResidents(checked);
              if (!checked) setView('declarations');
            }}
          />
          {withResidents && (
            <div className="import-wizard__period">
              <Field label="Ordinea numelui în listă" hint="Când numele e într-o singură coloană.">
                <Select
                  options={[
                    { value: 'last-first', label: 'Nume Prenume (Popescu Ion)' },
                    { value: 'first-last', label: 'Prenume Nume (Ion Popescu)' },
                  ]}
                  value={nameOrder}
                  disabled={sending || finished}
                  onChange={(value) => setNameOrder(value as NameOrder)}
                />
              </Field>
              <Field label="Calitatea când lipsește" hint="Se poate schimba pe fiecare rând.">
                <Select
                  options={(Object.keys(QUALITY_LABELS) as Quality[]).map((value) => ({ value, label: QUALITY_LABELS[value] }))}
                  value={defaultQuality}
                  disabled={sending || finished}
                  onChange={(value) => setDefaultQuality(value as Quality)}
                />
              </Field>
            </div>
          )}
        </div>
        {!table && (
          <Field label="Fișierul" hint="Trage aici fișierul sau pozele, apasă pentru a le alege sau lipește o poză (Cmd+V)">
            <input
              type="file"
              aria-label="Fișierul cu persoane"
              accept=".xlsx,.csv,.txt,.tsv,.pdf,.xls,image/*"
              multiple
              disabled={reading}
              onChange={(event) => void choose([...(event.target.files ?? [])])}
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
        {reading &&
          (recognisingSince === null ? (
            <ProgressBar indeterminate value={0} label="Se citește fișierul…" />
          ) : (
            <div className="import-wizard__recognising">
              <span role="status">{`Se citește documentul scanat… ${elapsed} s`}</span>
              <ProgressBar indeterminate value={0} label="Citirea documentului scanat" />
              <Button size="sm" variant="ghost" onClick={() => recognitionRef.current?.abort()}>
                Anulează
              </Button>
            </div>
          ))}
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
            {outcomes === null && (
              <ColumnMapping rows={table.rows} headerIndex={table.headerIndex} map={table.map} disabled={sending} withResidents={withResidents} onChange={remap} />
            )}
            {!columnsMissing(table.map) && (
              <>
                <div className="import-wizard__figures">
                  <Badge tone="neutral">{countLabel(rows.length, 'rând', 'rânduri')}</Badge>
                  <Badge tone="ok">{`${ready.length} gata`}</Badge>
                  <Badge tone="neutral">{countLabel(results.filter((r) => r.status === 'unchanged' || r.status === 'blank').length, 'exclus', 'excluse')}</Badge>
                  <Badge tone={problems.length > 0 ? 'warn' : 'neutral'}>{`${problems.length} de confirmat`}</Badge>
                </div>
                {withResidents && (
                  <div className="import-wizard__residents-figure">
                    <Badge tone="info">{`Locatari noi: ${toAdd.length}`}</Badge>
                    <span className="import-wizard__message">
                      {`${countLabel(toUpdate.length, 'actualizat', 'actualizați')} · ${countLabel(persons.filter((p) => p.status === 'unchanged').length, 'neschimbat', 'neschimbați')}`}
                    </span>
                  </div>
                )}
                {outcomes && (
                  <div>
                    <strong>Progresul trimiterii</strong>
                    <ProgressBar value={operations === 0 ? 100 : (100 * ((counts.done ?? 0) + (counts.failed ?? 0))) / operations} />
                    <p className="import-wizard__message">
                      {`${countLabel(counts.done ?? 0, 'aplicată', 'aplicate')} · ${countLabel(counts.failed ?? 0, 'eșuată', 'eșuate')} · ${countLabel(counts.cancelled ?? 0, 'anulată', 'anulate')}`}
                    </p>
                    {allApplied && (
                      <p role="status">{allAppliedText(operations, periodLabel(year, month))}</p>
                    )}
                  </div>
                )}
                {withResidents && (
                  <Segmented<'declarations' | 'residents'>
                    size="sm"
                    ariaLabel="Ce arată tabelul"
                    options={[
                      { value: 'declarations', label: `Declarații (${results.length})` },
                      { value: 'residents', label: `Locatari noi (${toAdd.length})` },
                    ]}
                    value={view}
                    onChange={setView}
                  />
                )}
                {withResidents && view === 'residents' ? (
                  residentsLoading ? (
                    <ProgressBar indeterminate value={0} label="Se încarcă locatarii apartamentelor…" />
                  ) : existing?.error && existing.key === reachedKey ? (
                    <>
                      <InlineError>{`Locatarii apartamentelor nu au putut fi încărcați: ${existing.error}`}</InlineError>
                      <Button size="sm" onClick={() => {
                          setExisting(null);
                          setReloadResidents(reloadResidents + 1);
                        }}>
                        Reîncearcă
                      </Button>
                    </>
                  ) : persons.length === 0 ? (
                    <p className="import-wizard__message">Niciun rând nu are un nume. Alege coloana cu numele în capul de tabel.</p>
                  ) : (
                    <ReviewResidents persons={persons} byId={byId} outcomes={personOutcomes} finished={outcomes !== null} onOverride={overridePerson} />
                  )
                ) : (
                  <ReviewRows
                    results={results}
                    units={units}
                    byId={byId}
                    overrides={overrides}
                    outcomes={outcomes}
                    filter={filter}
                    finished={outcomes !== null}
                    document={table.ocr?.document ?? null}
                    onFilter={setFilter}
                    onOverride={override}
                  />
                )}
              </>
            )}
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
