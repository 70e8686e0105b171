import { writeCsv } from '../../sheets/writeSheets';
import type { WrittenFile } from '../../sheets/sheetTypes';
import { PROBLEM_STATUSES, STATUS_LABELS, type ImportRow, type RowResult } from './importRows';
import { PERSON_PROBLEMS, PERSON_STATUS_LABELS, type PersonResult } from './residentRows';
import type { ItemOutcome } from './importSending';
import { maskPersonalCodes } from './personalCodes';

export const REPORT_FILE_NAME = 'raport-import-persoane.csv';

export const REPORT_HEADER = ['Rând în fișier', 'Tip', 'Apartament', 'Bloc', 'Scară', 'Valoare', 'Categorie', 'Motiv', 'Ce poți face'];


// Checked in this order against the category and the reason together: the first match says what to do.
const ADVICE: [string[], string][] = [
  [
    ['negăsit', 'nu a fost găsit', 'niciun apartament', 'nu a fost identificat', 'fără apartament', 'not found'],
    'Verifică numărul, blocul și scara în fișier sau alege apartamentul în tabel.',
  ],
  [['ambiguu', 'apartamente cu acest număr'], 'Adaugă blocul/scara în fișier sau alege apartamentul în tabel.'],
  [['duplicat', 'apare și pe rândul'], 'Lasă un singur rând pentru acest apartament.'],
  [['încredere', 'de confirmat', 'confidence'], 'Deschide „Verifică sursa”, compară cu documentul și confirmă sau corectează valoarea.'],
  [['429', 'too many requests', 'prea multe cereri'], 'Serverul a limitat cererile. Așteaptă un minut și apasă „Reîncearcă cele eșuate”.'],
  [['403', 'drept', 'permisiun', 'forbidden'], 'Contul tău nu poate modifica acest apartament. Cere unui administrator.'],
  [['valoare', 'numărul de persoane', 'nu este un număr', 'invalid'], 'Corectează valoarea în fișier (sau în tabel) și încearcă din nou.'],
];
const OTHERWISE = 'Reîncearcă. Dacă se repetă, trimite raportul administratorului aplicației.';

export function adviceFor(category: string, reason: string): string {
  const text = `${category} ${reason}`.toLocaleLowerCase('ro');
  return ADVICE.find(([words]) => words.some((word) => text.includes(word)))?.[1] ?? OTHERWISE;
}

function reportRow(result: RowResult, category: string, reason: string): string[] {
  const { row } = result;
  const masked = maskPersonalCodes(reason);
  return [String(row.source), 'Persoane', row.apartment, row.building, row.staircase, maskPersonalCodes(row.persons), category, masked, adviceFor(category, masked)];
}

function personRow(person: PersonResult, row: ImportRow | undefined, category: string, reason: string): string[] {
  const masked = maskPersonalCodes(reason);
  const { candidate } = person;
  return [String(candidate.source), 'Locatar', row?.apartment ?? '', row?.building ?? '', row?.staircase ?? '', maskPersonalCodes(candidate.text), category, masked, adviceFor(category, masked)];
}

/** The residents of a run: their statuses and, once sent, what became of each. */
export interface PersonReport {
  results: PersonResult[];
  outcomes: ReadonlyMap<string, ItemOutcome> | null;
}

/**
 * The rows of the error report: what failed when sent and, before any sending, the rows with a problem that
 * were never sent; declarations first, then residents. Header first.
 */
export function reportRows(results: RowResult[], outcomes: ReadonlyMap<number, ItemOutcome> | null, persons?: PersonReport): string[][] {
  const rows = [REPORT_HEADER];
  for (const result of results) {
    const outcome = result.apartmentId === null ? undefined : outcomes?.get(result.apartmentId);
    if (result.status === 'ready' && outcome?.state === 'failed') rows.push(reportRow(result, 'Eșuat la trimitere', outcome.error));
    else if (PROBLEM_STATUSES.has(result.status)) rows.push(reportRow(result, `Netrimis: ${STATUS_LABELS[result.status]}`, result.message));
  }
  if (!persons) return rows;
  // A merged row answers for every source row it took in.
  const bySource = new Map(results.flatMap((result) => [result.row.source, ...result.row.merged].map((source) => [source, result.row] as const)));
  for (const person of persons.results) {
    const outcome = persons.outcomes?.get(person.candidate.key);
    const row = bySource.get(person.candidate.source);
    if (outcome?.state === 'failed') rows.push(personRow(person, row, 'Eșuat la trimitere', outcome.error));
    else if (PERSON_PROBLEMS.has(person.status)) rows.push(personRow(person, row, `Netrimis: ${PERSON_STATUS_LABELS[person.status]}`, person.message));
  }
  return rows;
}

export const reportFile = (rows: string[][]): WrittenFile => writeCsv(rows, REPORT_FILE_NAME);
