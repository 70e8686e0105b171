import { writeCsv } from '../../sheets/writeSheets';
import type { WrittenFile } from '../../sheets/sheetTypes';
import { PROBLEM_STATUSES, STATUS_LABELS, type RowResult } from './importRows';
import type { ItemOutcome } from './importSending';

export const REPORT_FILE_NAME = 'raport-import-persoane.csv';

export const REPORT_HEADER = ['Rând în fișier', 'Tip', 'Apartament', 'Bloc', 'Scară', 'Valoare', 'Categorie', 'Motiv', 'Ce poți face'];

/** A personal numeric code: 13 digits starting with 1–9, not part of a longer number. */
const PERSONAL_CODE = /(?<!\d)[1-9]\d{12}(?!\d)/g;

/** Personal numeric codes never leave the wizard, not even inside an error text. */
export const maskPersonalCodes = (text: string) => text.replace(PERSONAL_CODE, '*'.repeat(13));

// Checked in this order against the category and the reason together: the first match says what to do.
const ADVICE: [string[], string][] = [
  [
    ['negăsit', 'nu a fost găsit', 'niciun apartament', 'nu a fost identificat', 'not found'],
    'Verifică numărul, blocul și scara în fișier sau alege apartamentul în tabel.',
  ],
  [['ambiguu', 'apartamente cu acest număr'], 'Adaugă blocul/scara în fișier sau alege apartamentul în tabel.'],
  [['duplicat', 'apare și pe rândul'], 'Lasă un singur rând pentru acest apartament.'],
  [['încredere', 'de confirmat', 'confidence'], 'Deschide „Verifică sursa”, compară cu documentul și confirmă sau corectează valoarea.'],
  [['429', 'too many requests', 'prea multe cereri'], 'Serverul a limitat cererile. Așteaptă un minut și apasă „Reîncearcă cele eșuate”.'],
  [['403', 'drept', 'permisiun', 'forbidden'], 'Contul tău nu poate modifica acest apartament. Cere unui administrator.'],
  [['valoare', 'numărul de persoane', 'nu este un număr'], 'Corectează valoarea în fișier (sau în tabel) și încearcă din nou.'],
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

/**
 * The rows of the error report: what failed when sent and, before any sending, the rows with a problem that
 * were never sent. Header first.
 */
export function reportRows(results: RowResult[], outcomes: ReadonlyMap<number, ItemOutcome> | null): string[][] {
  const rows = [REPORT_HEADER];
  for (const result of results) {
    const outcome = result.apartmentId === null ? undefined : outcomes?.get(result.apartmentId);
    if (result.status === 'ready' && outcome?.state === 'failed') rows.push(reportRow(result, 'Eșuat la trimitere', outcome.error));
    else if (PROBLEM_STATUSES.has(result.status)) rows.push(reportRow(result, `Netrimis: ${STATUS_LABELS[result.status]}`, result.message));
  }
  return rows;
}

export const reportFile = (rows: string[][]): WrittenFile => writeCsv(rows, REPORT_FILE_NAME);
