import { formatLei } from '../../core/format';
import { pluralRo } from '../../core/plural';
import type { Period } from '../../core/WorkPeriod';
import type { Tone } from '../../kit/tone';
import { toLei, type MonthExpense } from '../distribution/distributionTypes';
import {
  monthText,
  previousPeriod,
  type GenerationChecks,
  type PeriodStatus,
  type ReadingsProgress,
  type ServiceCheck,
} from './generationTypes';

export type CheckAction =
  | { kind: 'convention'; apartmentIds: number[]; utilityTypeId: number | null }
  | { kind: 'readings' };

export interface PreGenerationCheck {
  key: string;
  tone: Tone;
  title: string;
  detail: string;
  blocks: boolean;
  actions: CheckAction[];
}

/** What the checks are computed from; null stands for an answer that failed (unknown). */
export interface CheckInput {
  period: Period;
  expenses: readonly MonthExpense[];
  progress: ReadingsProgress | null;
  periods: readonly PeriodStatus[] | null;
  /** Null while the service's checks have not arrived (or failed): that check is then left out. */
  serviceChecks: GenerationChecks | null;
  billCount: number;
}

export const invoiceWord = (n: number) => pluralRo(n, 'factură', 'facturi', 'de facturi');
export const apartmentWord = (n: number) => pluralRo(n, 'apartament', 'apartamente', 'de apartamente');
export const billWord = (n: number) => pluralRo(n, 'listă', 'liste', 'de liste');

/** Under one ban an invoice counts as fully distributed. */
export function isUndistributed(expense: MonthExpense): boolean {
  return expense.remaining >= 1;
}

function check(key: string, tone: Tone, title: string, detail: string, blocks = false, actions: CheckAction[] = []): PreGenerationCheck {
  return { key, tone, title, detail, blocks, actions };
}

function invoicesCheck(expenses: readonly MonthExpense[]): PreGenerationCheck {
  if (expenses.length === 0) {
    return check(
      'invoices',
      'danger',
      'Nicio factură de furnizor pentru luna aleasă',
      'Serverul refuză generarea fără facturi. Înregistrează-le întâi la „Facturi furnizori”.',
      true,
    );
  }
  const open = expenses.filter(isUndistributed);
  if (open.length > 0) {
    const remaining = open.reduce((sum, expense) => sum + expense.remaining, 0);
    return check(
      'invoices',
      'warn',
      `${open.length} ${invoiceWord(open.length)} cu sume nerepartizate`,
      `Rămân ${formatLei(toLei(remaining))} care nu ajung pe nicio coloană. Generarea merge, dar suma se pierde din lista de plată.`,
    );
  }
  const total = expenses.reduce((sum, expense) => sum + expense.monthly_amount, 0);
  return check(
    'invoices',
    'ok',
    `${expenses.length} ${invoiceWord(expenses.length)}, toate repartizate`,
    `${formatLei(toLei(total))} intră în lista lunii.`,
  );
}

const MISSING_SHOWN = 8;

function readingsCheck(progress: ReadingsProgress | null): PreGenerationCheck {
  if (progress === null) {
    return check('readings', 'neutral', 'Indexuri: nu am putut verifica', 'Ruta de progres nu a răspuns. Verifică manual la „Citiri contoare”.');
  }
  const total = progress.total_with_meters;
  if (total === 0) {
    return check('readings', 'neutral', 'Niciun apartament cu contor de citit', 'Nu există repartizare pe consum de așteptat în luna aceasta.');
  }
  if (progress.submitted >= total) {
    return check('readings', 'ok', `Indexuri: toate cele ${total} apartamente au trimis`, 'Repartizarea pe consum are date complete.');
  }
  const shown = progress.missing.slice(0, MISSING_SHOWN).join(', ');
  const more = progress.missing.length > MISSING_SHOWN ? '…' : '';
  return check(
    'readings',
    'warn',
    `Indexuri: ${progress.submitted} din ${total} apartamente`,
    `Lipsesc ${shown}${more}. Fără index, apartamentul primește 0 pe coloanele de consum.`,
  );
}

function statusOf(periods: readonly PeriodStatus[] | null, period: Period): 'closed' | 'open' | 'unknown' {
  if (periods === null) return 'unknown';
  const found = periods.find((item) => item.year === period.year && item.month === period.month);
  return found?.status === 'closed' ? 'closed' : 'open';
}

function accountingCheck(periods: readonly PeriodStatus[] | null, period: Period): PreGenerationCheck {
  const label = monthText(period);
  switch (statusOf(periods, period)) {
    case 'closed':
      return check(
        'accounting',
        'danger',
        `${label} este închisă contabil`,
        'Serverul nu generează și nu șterge liste pe o lună închisă. Redeschide perioada întâi.',
        true,
      );
    case 'unknown':
      return check(
        'accounting',
        'neutral',
        'Starea contabilă a lunii: fără informații',
        'Nu am putut citi perioadele contabile (poate lipsește dreptul). Dacă luna e închisă, generarea va fi refuzată.',
      );
    default:
      return check('accounting', 'ok', `${label} este deschisă`, 'Perioada acceptă generarea listelor.');
  }
}

function previousMonthCheck(periods: readonly PeriodStatus[] | null, period: Period): PreGenerationCheck {
  const previous = previousPeriod(period);
  const label = monthText(previous);
  switch (statusOf(periods, previous)) {
    case 'closed':
      return check('previous', 'ok', `${label} este închisă`, 'Restanțele reportate nu se mai schimbă.');
    case 'unknown':
      return check(
        'previous',
        'neutral',
        'Luna anterioară: fără informații de închidere',
        'Soldurile reportate se pot schimba dacă mai apar încasări pe luna trecută.',
      );
    default:
      return check('previous', 'warn', `${label} nu e închisă`, 'O încasare înregistrată după generare nu va mai fi scăzută din restanța reportată.');
  }
}

const ITEMS_SHOWN = 4;

/** A service check's message, with the first apartments it names (quota sums name buildings, not apartments). */
export function serviceCheckText(item: ServiceCheck): string {
  if (item.code === 'quota_sum_mismatch' || item.items.length === 0) return item.message;
  const names = item.items
    .slice(0, ITEMS_SHOWN)
    .map((entry) => entry.label || entry.group)
    .filter((name) => name !== '');
  if (names.length === 0) return item.message;
  return `${item.message} (${names.join(', ')}${item.count > ITEMS_SHOWN ? '…' : ''})`;
}

const UTILITY_IN_QUOTES = /„([^”"]+)[”"]/;

function consumptionCheck(item: ServiceCheck, index: number): PreGenerationCheck {
  const body = serviceCheckText(item);
  const what = item.code === 'consumption_missing' ? 'fără citire și fără convenție' : 'facturate pe media automată';
  const utility = item.items.length > 0 ? UTILITY_IN_QUOTES.exec(item.message)?.[1] : undefined;
  const ids = item.items.map((entry) => entry.apartment_id).filter((id): id is number => id !== null);
  return check(
    `service-warning-${index}`,
    'warn',
    `${item.count} ${apartmentWord(item.count)} ${what}${utility ? ` · ${utility}` : ''}`,
    body,
    false,
    [{ kind: 'convention', apartmentIds: ids, utilityTypeId: item.items[0]?.utility_type_id ?? null }, { kind: 'readings' }],
  );
}

/** Service check codes the screen already shows from its own data; a closed month only when its status is known. */
function coveredCodes(monthStatusKnown: boolean): ReadonlySet<string> {
  const codes = ['no_invoices', 'invoices_undistributed', 'bills_exist'];
  return new Set(monthStatusKnown ? [...codes, 'month_closed'] : codes);
}

function serviceChecks(answer: GenerationChecks, covered: ReadonlySet<string>): PreGenerationCheck[] {
  const blockers = answer.blockers.filter((blocker) => !covered.has(blocker.code));
  const warnings = answer.warnings.filter((warning) => !covered.has(warning.code));
  const out: PreGenerationCheck[] = blockers.map((blocker, index) =>
    check(
      `service-blocker-${index}`,
      'danger',
      'Date de repartizare greșite',
      `${serviceCheckText(blocker)} Corectează la „Parametri apartamente” sau „Apartamente”, apoi revino.`,
      true,
    ),
  );
  warnings.forEach((warning, index) => {
    if (warning.code.startsWith('consumption_')) out.push(consumptionCheck(warning, index));
    else out.push(check(`service-warning-${index}`, 'warn', 'Date de repartizare de verificat', serviceCheckText(warning)));
  });
  if (out.length === 0) {
    out.push(
      check('service', 'ok', 'Cote-părți, persoane și suprafețe: în regulă', 'Cotele însumează 100% pe clădire, iar valorile sunt în limite.'),
    );
  }
  return out;
}

function existingBillsCheck(count: number, period: Period): PreGenerationCheck {
  if (count > 0) {
    return check(
      'bills',
      'warn',
      `${count} ${billWord(count)} deja generate pentru ${monthText(period)}`,
      'Generarea din nou le șterge întâi. Plățile încasate pe ele se păstrează și se reaplică automat.',
    );
  }
  return check('bills', 'ok', 'Nu există liste pentru luna aleasă', 'Generarea creează listele pentru prima oară.');
}

/** The checks an administrator reads before generating, in the order they are shown. */
export function preGenerationChecks(input: CheckInput): PreGenerationCheck[] {
  return [
    invoicesCheck(input.expenses),
    readingsCheck(input.progress),
    accountingCheck(input.periods, input.period),
    previousMonthCheck(input.periods, input.period),
    ...(input.serviceChecks ? serviceChecks(input.serviceChecks, coveredCodes(statusOf(input.periods, input.period) !== 'unknown')) : []),
    existingBillsCheck(input.billCount, input.period),
  ];
}

/** "Generarea e blocată: {title}. {detail}" for the first blocking check, or null. */
export function blockedLine(checks: readonly PreGenerationCheck[]): string | null {
  const first = checks.find((item) => item.blocks);
  return first ? `Generarea e blocată: ${first.title}. ${first.detail}` : null;
}
