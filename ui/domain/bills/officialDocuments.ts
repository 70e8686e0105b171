import { ApiClient } from '../../core/ApiClient';
import { ApiError } from '../../core/ApiError';
import type { Period } from '../../core/WorkPeriod';

export type OfficialDocument = 'cheltuieli' | 'centralizator' | 'baza-calcul';
export type OfficialVariant = 'draft' | 'final';

export interface OfficialDocumentInfo {
  value: OfficialDocument;
  label: string;
  slug: string;
  layout: string;
  description: string;
}

export const OFFICIAL_DOCUMENTS: readonly OfficialDocumentInfo[] = [
  {
    value: 'cheltuieli',
    label: 'Cheltuieli',
    slug: 'cheltuieli',
    layout: 'A4 peisaj',
    description: 'Lista de plată pe scări, cu toate cifrele de repartizare, tarifele, scadența și penalizarea. Se afișează la avizier.',
  },
  {
    value: 'centralizator',
    label: 'Centralizator',
    slug: 'centralizator',
    layout: 'A4 portret',
    description: 'Cheltuielile lunii însumate pe furnizori, pe tipuri de apartament și pe scări, cu totalul general.',
  },
  {
    value: 'baza-calcul',
    label: 'Bază de calcul',
    slug: 'baza_calcul',
    layout: 'A4 portret',
    description:
      'Facturile și fondurile care intră în calcul, până la totalul de încasat. Are loc pentru semnături (președinte, administrator, cenzor).',
  },
];

export interface OfficialVariantInfo {
  value: OfficialVariant;
  label: string;
  description: string;
  saveLabel: string;
}

export const OFFICIAL_VARIANTS: readonly OfficialVariantInfo[] = [
  {
    value: 'draft',
    label: 'De verificat',
    description: 'Are filigran „PENTRU VERIFICARE”. Îl folosești ca să controlezi cifrele înainte să afișezi sau să trimiți ceva.',
    saveLabel: 'Descarcă de verificat',
  },
  {
    value: 'final',
    label: 'Final',
    description: 'Fără filigran, gata de afișat la avizier, împărțit sau arhivat.',
    saveLabel: 'Descarcă final',
  },
];

export const OFFICIAL_NOTE =
  'Documentele oficiale vin de la server și nu au opțiuni. Pentru font, coloane sau semnături, ori pentru alt format (ca la Ostrevia, formular clasic, avizier), folosește fila „PDF personalizat”.';

export function officialDocument(value: OfficialDocument): OfficialDocumentInfo {
  return OFFICIAL_DOCUMENTS.find((document) => document.value === value) ?? (OFFICIAL_DOCUMENTS[0] as OfficialDocumentInfo);
}

/** "baza_calcul_2026_9_draft.pdf": the month is not zero-padded. */
export function officialFileName(document: OfficialDocument, variant: OfficialVariant, period: Period): string {
  return `${officialDocument(document).slug}_${period.year}_${period.month}${variant === 'draft' ? '_draft' : ''}.pdf`;
}

export function loadOfficialPdf(document: OfficialDocument, variant: OfficialVariant, period: Period, signal?: AbortSignal): Promise<Uint8Array> {
  const query = { year: period.year, month: period.month, draft: variant === 'draft' ? 1 : 0 };
  return ApiClient.bytes(`/bills/${document}-pdf`, query, signal);
}

export const OFFICIAL_FALLBACK = 'Nu s-a putut genera PDF-ul. Încearcă din nou.';

/** The text shown in place of the document when it could not be fetched. */
export function officialPdfError(error: unknown): string {
  if (error instanceof ApiError) {
    if (error.status === 404) return 'Nu există liste de plată generate pentru această perioadă. Generează listele mai întâi.';
    if (error.status === 403) return 'Nu ai dreptul să tipărești listele de plată ale acestei asociații.';
  }
  if (error instanceof Error && error.message !== '') return error.message;
  return OFFICIAL_FALLBACK;
}
