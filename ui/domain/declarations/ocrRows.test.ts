import { describe, expect, it } from 'vitest';
import type { DeclarationUnit } from './declarationUnits';
import { importRows, mergeRows, PROBLEM_STATUSES, rowResults, type RowOverride } from './importRows';
import { ocrDetails, ocrTable } from './importSource';
import { findHeader } from './personColumns';

const unit = (id: number, number: string, persons = 0): DeclarationUnit => ({ id, number, owner: '—', building: 'A', staircase: '1', persons, search: '' });
const UNITS = [unit(1, '1'), unit(2, '2'), unit(3, '3', 4)];
const byId = new Map(UNITS.map((u) => [u.id, u]));

/** The service's answer read the way the wizard reads it. */
function read(answer: unknown[]) {
  const rows = ocrTable(answer);
  const map = findHeader(rows)?.map ?? {};
  return mergeRows(importRows(rows, 0, map, UNITS, ocrDetails(answer)));
}
const ocrRow = (apartment: string, persons: number | null, confidence: number, extra: Record<string, unknown> = {}) => ({
  apartment,
  persons_count: persons,
  candidates: [],
  names: [],
  confidence,
  page: 2,
  snippet: `Ap ${apartment} — ${persons ?? ''} pers.`,
  low_confidence: confidence < 0.9,
  ...extra,
});

describe('recognised rows', () => {
  it.each<[string, RowOverride, string]>([
    ['low confidence, not confirmed', {}, 'confirm'],
    ['low confidence, confirmed', { confirmed: true }, 'ready'],
    ['low confidence, value edited', { persons: '3' }, 'ready'],
    ['low confidence, edited to the read value', { persons: '2' }, 'ready'],
  ])('%s → %s', (_, override, status) => {
    const [result] = rowResults(read([ocrRow('1', 2, 0.634)]), new Map([[2, override]]), byId, true);
    expect(result?.status).toBe(status);
    if (status === 'confirm') {
      expect(result?.message).toBe('Încredere mică (63%). Verifică sursa și confirmă sau corectează valoarea.');
      expect(PROBLEM_STATUSES.has('confirm')).toBe(true);
    }
  });

  it('sends a sure reading at once, and keeps "unchanged" and invalid ahead of the confirmation', () => {
    const results = rowResults(read([ocrRow('2', 2, 0.97), ocrRow('3', 4, 0.5), ocrRow('1', 70, 0.4)]), new Map(), byId, true);
    expect(results.map((r) => r.status)).toEqual(['ready', 'unchanged', 'invalid']);
  });

  it('keeps page, masked snippet and the flag per row; an answer without a confidence asks for a confirmation', () => {
    const answer = [
      ocrRow('1', 2, 0.95, { snippet: 'Ap 1 Pop Ion 1850101221144 2 pers.', page: 3 }),
      { apartment: '2', persons_count: 1, page: 0 },
    ];
    const details = ocrDetails(answer);
    expect(details.get(1)).toEqual({ confidence: 0.95, page: 3, snippet: 'Ap 1 Pop Ion ************* 2 pers.', lowConfidence: false });
    expect(details.get(2)).toMatchObject({ confidence: 0, page: 1, lowConfidence: true });
    expect(rowResults(read(answer), new Map(), byId, false).map((r) => r.status)).toEqual(['ready', 'confirm']);
  });

  it('merges the pieces of one apartment under its least sure reading', () => {
    const [merged, ...rest] = read([ocrRow('1', 2, 0.98, { page: 1 }), ocrRow('Ap. 1', 2, 0.71, { page: 4 })]);
    expect(rest).toEqual([]);
    expect(merged?.merged).toEqual([2, 3]);
    expect(merged?.ocr).toMatchObject({ confidence: 0.71, page: 4, lowConfidence: true });
  });
});
