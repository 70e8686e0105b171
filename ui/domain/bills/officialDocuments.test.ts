import { describe, expect, it } from 'vitest';
import { ApiError } from '../../core/ApiError';
import { OFFICIAL_FALLBACK, officialFileName, officialPdfError, type OfficialDocument, type OfficialVariant } from './officialDocuments';

describe('the official documents', () => {
  it.each<[OfficialDocument, OfficialVariant, number, number, string]>([
    ['baza-calcul', 'draft', 2026, 9, 'baza_calcul_2026_9_draft.pdf'],
    ['baza-calcul', 'final', 2026, 9, 'baza_calcul_2026_9.pdf'],
    ['cheltuieli', 'final', 2025, 12, 'cheltuieli_2025_12.pdf'],
    ['centralizator', 'draft', 2027, 1, 'centralizator_2027_1_draft.pdf'],
  ])('names %s %s of %i-%i "%s"', (document, variant, year, month, name) => {
    expect(officialFileName(document, variant, { year, month })).toBe(name);
  });

  it.each([
    ['a missing month', new ApiError('Resursa nu a fost găsită.', 404), 'Nu există liste de plată generate pentru această perioadă. Generează listele mai întâi.'],
    ['a refusal', new ApiError('Acces interzis.', 403), 'Nu ai dreptul să tipărești listele de plată ale acestei asociații.'],
    ['another service error', new ApiError('Eroare internă a serverului.', 500), 'Eroare internă a serverului.'],
    ['a plain error', new Error('fetch failed'), 'fetch failed'],
    ['an error without text', new Error(''), OFFICIAL_FALLBACK],
    ['something not an error', 42, OFFICIAL_FALLBACK],
  ])('explains %s', (_, error, text) => {
    expect(officialPdfError(error)).toBe(text);
  });
});
