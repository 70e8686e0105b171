import { describe, expect, it } from 'vitest';
import type { DeclarationUnit } from './declarationUnits';
import { adviceFor, reportRows, REPORT_HEADER } from './importReport';
import { importRows, rowResults } from './importRows';
import { personCandidates, personResults } from './residentRows';

const unit = (id: number, number: string, building: string): DeclarationUnit => ({ id, number, owner: '—', building, staircase: '1', persons: 1, search: '' });
const UNITS = [unit(1, '12', 'A'), unit(2, '5', 'A'), unit(3, '5', 'B'), unit(4, '7', 'A')];

describe('error report', () => {
  const results = rowResults(
    importRows(
      [['Ap', 'Bloc', 'Persoane'], ['12', 'A', '3'], ['5', '', '2'], ['99', '', '1'], ['7', 'A', '1850101123456'], ['7', 'A', '4']],
      0,
      { apartment: 0, building: 1, persons: 2 },
      UNITS,
    ),
    new Map([[6, { excluded: true }]]),
    new Map(UNITS.map((u) => [u.id, u])),
    false,
  );

  it('lists failed sends and the problem rows never sent, with what to do, masking personal codes', () => {
    const rows = reportRows(results, new Map([[1, { state: 'failed', error: 'Prea multe cereri (429)' }]]));
    expect(rows[0]).toEqual(REPORT_HEADER);
    expect(rows.slice(1).map((row) => [row[0], row[5], row[6], row[8]])).toEqual([
      ['2', '3', 'Eșuat la trimitere', 'Serverul a limitat cererile. Așteaptă un minut și apasă „Reîncearcă cele eșuate”.'],
      ['3', '2', 'Netrimis: Ambiguu', 'Adaugă blocul/scara în fișier sau alege apartamentul în tabel.'],
      ['4', '1', 'Netrimis: Apartament negăsit', 'Verifică numărul, blocul și scara în fișier sau alege apartamentul în tabel.'],
      ['5', '*************', 'Netrimis: Valoare invalidă', 'Corectează valoarea în fișier (sau în tabel) și încearcă din nou.'],
    ]);
  });

  it('adds the residents that failed or were never sent, after the declarations', () => {
    const persons = personResults(
      personCandidates([{ apartmentId: 1, people: [{ source: 2, name: 'Pop Ion și Vlad', firstName: '', role: '', since: '', phone: '' }] }], { order: 'last-first', defaultQuality: 'tenant' }, new Map()),
      new Map(),
    );
    const rows = reportRows(results, null, { results: persons, outcomes: new Map([['2:0', { state: 'failed', error: 'Nu ai drepturi (403)' }]]) });
    expect(rows.filter((row) => row[1] === 'Locatar').map((row) => [row[0], row[2], row[5], row[6], row[8]])).toEqual([
      ['2', '12', 'Pop Ion', 'Eșuat la trimitere', 'Contul tău nu poate modifica acest apartament. Cere unui administrator.'],
      ['2', '12', 'Vlad', 'Netrimis: Invalid', 'Corectează valoarea în fișier (sau în tabel) și încearcă din nou.'],
    ]);
  });

  it.each([
    ['Netrimis: Duplicat în fișier', 'Apare și pe rândul 4.', 'Lasă un singur rând pentru acest apartament.'],
    ['Eșuat la trimitere', 'Nu ai drepturi pentru această acțiune', 'Contul tău nu poate modifica acest apartament. Cere unui administrator.'],
    ['Netrimis: De confirmat', 'Încredere mică (60%).', 'Deschide „Verifică sursa”, compară cu documentul și confirmă sau corectează valoarea.'],
    ['Eșuat la trimitere', 'Serviciul nu răspunde', 'Reîncearcă. Dacă se repetă, trimite raportul administratorului aplicației.'],
  ])('%s / %s', (category, reason, advice) => {
    expect(adviceFor(category, reason)).toBe(advice);
  });
});
