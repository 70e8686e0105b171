import { formatDecimalComma } from '../../core/format';
import { parseDecimal } from '../../core/parseDecimal';
import { allocateTotal, baniOf, debtsOfBreakdown, sumAmounts, type ApartmentChoice, type Bani } from './receiptRules';
import type { DebtBreakdown } from './receiptCalls';

export interface CollectionForm {
  apartment: ApartmentChoice | null;
  payer: string;
  amounts: Map<string, Bani>;
  /** What each category field shows, as typed or as last split. */
  amountTexts: Record<string, string>;
  totalText: string;
  debts: Map<string, Bani>;
  breakdown: DebtBreakdown | null;
  /** What the user typed since choosing the apartment: a late breakdown must not overwrite it. */
  typed: 'nothing' | 'total' | 'categories';
  extraFunds: string[];
  method: string;
  date: string;
  numbers: Map<string, string>;
  description: string;
  attempted: boolean;
}

export const DEFAULT_DESCRIPTION = 'Plată întreținere';

export function emptyForm(today: string): CollectionForm {
  return {
    apartment: null,
    payer: '',
    amounts: new Map(),
    amountTexts: {},
    totalText: '',
    debts: new Map(),
    breakdown: null,
    typed: 'nothing',
    extraFunds: [],
    method: 'cash',
    date: today,
    numbers: new Map(),
    description: DEFAULT_DESCRIPTION,
    attempted: false,
  };
}

export const amountText = (bani: Bani) => formatDecimalComma(bani / 100, 2);

function textsOf(amounts: ReadonlyMap<string, Bani>): Record<string, string> {
  return Object.fromEntries([...amounts].map(([key, bani]) => [key, amountText(bani)]));
}

function withAmounts(form: CollectionForm, amounts: Map<string, Bani>, keepTotalText = false): CollectionForm {
  const total = sumAmounts(amounts);
  return { ...form, amounts, amountTexts: textsOf(amounts), totalText: keepTotalText ? form.totalText : total > 0 ? amountText(total) : '' };
}

export function total(form: CollectionForm): Bani {
  return sumAmounts(form.amounts);
}

export function chooseApartment(form: CollectionForm, apartment: ApartmentChoice): CollectionForm {
  const payer = apartment.owner !== '' ? apartment.owner : form.payer;
  // An amount typed before the apartment was chosen is the user's, not replaced by the balance.
  if (form.typed !== 'nothing' && sumAmounts(form.amounts) > 0) return { ...form, apartment, payer, debts: new Map(), breakdown: null };
  const amounts = new Map<string, Bani>(apartment.balance > 0 ? [['intretinere', apartment.balance]] : []);
  return withAmounts(
    { ...form, apartment, payer, debts: new Map(), breakdown: null, typed: 'nothing' },
    amounts,
  );
}

/** "Schimbă": the apartment goes, what was typed stays. */
export function clearApartment(form: CollectionForm): CollectionForm {
  return { ...form, apartment: null, breakdown: null, debts: new Map() };
}

/**
 * The breakdown prefills each category with what is owed, unless the user already typed: a typed total is kept
 * and split over the debts now known, typed categories stay as they are.
 */
export function breakdownArrived(form: CollectionForm, breakdown: DebtBreakdown): CollectionForm {
  const debts = debtsOfBreakdown(breakdown.owed);
  const next = { ...form, breakdown, debts };
  if (form.typed === 'total') return withAmounts(next, allocateTotal(baniOf(parseDecimal(form.totalText)), debts), true);
  if (form.typed === 'categories' || debts.size === 0) return next;
  return withAmounts(next, new Map(debts));
}

export function typeTotal(form: CollectionForm, text: string): CollectionForm {
  return withAmounts({ ...form, totalText: text, typed: 'total' }, allocateTotal(baniOf(parseDecimal(text)), form.debts), true);
}

export function typeCategory(form: CollectionForm, key: string, text: string): CollectionForm {
  const amounts = new Map(form.amounts);
  const bani = baniOf(parseDecimal(text));
  if (bani !== null && bani > 0) amounts.set(key, bani);
  else amounts.delete(key);
  const sum = sumAmounts(amounts);
  return { ...form, amounts, amountTexts: { ...form.amountTexts, [key]: text }, totalText: sum > 0 ? amountText(sum) : '', typed: 'categories' };
}

export interface Submission {
  key: string;
  body: string;
}

/** A retry of the same submission keeps its key, so the service issues it once; a changed form is a new one. */
export function submissionFor(previous: Submission | null, body: string, makeKey: () => string): Submission {
  return previous !== null && previous.body === body ? previous : { key: makeKey(), body };
}
