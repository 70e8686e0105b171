import { describe, expect, it } from 'vitest';
import { allocateTotal, baniOf, debtsOfBreakdown, itemsOf, needsConfirmation, planReceipts, searchApartments, searchTextOf, type ApartmentChoice } from './receiptRules';
import { issueBody, readAllPages } from './receiptCalls';
import { breakdownArrived, chooseApartment, clearApartment, emptyForm, submissionFor, total, typeCategory, typeTotal } from './collectionForm';

const map = (entries: Record<string, number>) => new Map(Object.entries(entries));
const obj = (amounts: Map<string, number>) => Object.fromEntries(amounts);

describe('splitting a typed total over the debts', () => {
  const debts = map({ intretinere: 10_000, restante: 5_000, penalitati: 1_000 });
  it.each([
    ['covers maintenance, then part of the arrears', 13_000, debts, { intretinere: 10_000, restante: 3_000 }],
    ['puts what is left after every debt on maintenance', 20_000, debts, { intretinere: 14_000, restante: 5_000, penalitati: 1_000 }],
    ['goes whole on maintenance without debts', 7_500, map({}), { intretinere: 7_500 }],
    ['clears everything for zero', 0, debts, {}],
    ['clears everything for nothing typed', null, debts, {}],
    ['reaches funds and other keys after the named ones', 16_500, map({ alte: 200, fond_rulment: 300, intretinere: 16_000 }), { intretinere: 16_000, fond_rulment: 300, alte: 200 }],
    ['keeps single bani exact', 1, map({ restante: 1, intretinere: 5 }), { intretinere: 1 }],
  ])('%s', (_name, total, owed, expected) => {
    expect(obj(allocateTotal(total, owed))).toEqual(expected);
  });

  it('keeps the order of the named categories whatever order the debts came in', () => {
    expect([...allocateTotal(300, map({ penalitati: 100, restante: 100, intretinere: 100 })).keys()]).toEqual(['intretinere', 'restante', 'penalitati']);
  });

  it('rounds typed lei half up to bani', () => {
    expect([baniOf(1.005), baniOf(0.015), baniOf(12.344), baniOf(null)]).toEqual([101, 2, 1234, null]);
  });

  it('keeps only the owed categories of a breakdown', () => {
    expect(obj(debtsOfBreakdown({ intretinere: 0, restante: 4_520, penalitati: 0, fond_rulment: 1, fond_reparatii: 0 }))).toEqual({ restante: 4_520, fond_rulment: 1 });
  });
});

describe('the receipts a collection issues', () => {
  const amounts = map({ fond_reparatii: 3_000, alte: 500, fond_rulment: 2_000, restante: 100, intretinere: 1_000, fond_lift: 700, zero: 0 });
  it('sends main categories first, "alte" last among them, then the funds', () => {
    expect(itemsOf(amounts).map((item) => item.category)).toEqual(['intretinere', 'restante', 'alte', 'fond_rulment', 'fond_reparatii', 'fond_lift']);
  });

  it.each([
    ['two numbers: only the rolling fund is separate', ['1', '2'], [['main', '1', 5_300], ['fond_rulment', '2', 2_000]]],
    [
      'eight numbers: every fund is separate',
      ['1', '2', '3', '4', '5', '6', '7', '8'],
      [['main', '1', 1_600], ['fond_rulment', '2', 2_000], ['fond_reparatii', '3', 3_000], ['fond_lift', '4', 700]],
    ],
    ['no numbers: the service numbers them', [], [['main', '', 5_300], ['fond_rulment', '', 2_000]]],
  ])('%s', (_name, proposed, expected) => {
    expect(planReceipts(itemsOf(amounts), proposed).map((receipt) => [receipt.key, receipt.proposed, receipt.amount])).toEqual(expected);
  });

  it('labels the main receipt by its categories', () => {
    expect(planReceipts(itemsOf(map({ intretinere: 1, restante: 1 })), ['1', '2'])[0]?.label).toEqual('întreținere + restanțe');
  });

  it('has no main receipt when only the rolling fund is collected, and the fund number goes apart', () => {
    const items = itemsOf(map({ fond_rulment: 2_000 }));
    const planned = planReceipts(items, ['7', '8']);
    expect(planned.map((receipt) => receipt.key)).toEqual(['fond_rulment']);
    const body = issueBody({ date: '2026-12-01', apartmentId: null, payer: ' Ion ', total: 2_000, description: 'x', method: 'cash', items, numbers: new Map([['fond_rulment', '7']]), planned: ['fond_rulment'] });
    expect(body).toEqual({
      receipt_date: '2026-12-01',
      payer_name: 'Ion',
      amount: 20,
      description: 'x',
      payment_method: 'cash',
      items: [{ category: 'fond_rulment', amount: 20 }],
      receipt_number_fond: '7',
      fund_receipt_numbers: { fond_rulment: '7' },
    });
  });

  it.each([
    [500_001, null, true],
    [500_000, null, false],
    [200, 100, true],
    [200, 0, false],
  ])('a total of %i bani against a threshold of %s asks first: %s', (total, threshold, asks) => {
    expect(needsConfirmation(total, threshold)).toBe(asks);
  });
});

describe('finding the apartment', () => {
  const choice = (id: number, number: string, owner: string, staircase = 'A'): ApartmentChoice => ({
    id,
    number,
    owner,
    staircase,
    building: 'Bloc M5',
    balance: 0,
    searchText: searchTextOf(number, owner, staircase, 'Bloc M5'),
  });
  const list = [choice(1, '21', 'Ana'), choice(2, '1', 'Ion'), choice(3, '12', 'Ștefan Pop'), choice(4, '3', 'Maria 1'), choice(5, '1', 'Dan', 'B')];
  it.each([
    ['an exact number first, then numbers that begin with it, then the rest in list order', '1', [2, 5, 3, 1, 4]],
    ['the owner without diacritics', 'stefan', [3]],
    ['the owner ignoring case', 'ANA', [1]],
    ['everything for an empty query', '  ', [1, 2, 3, 4, 5]],
    ['nothing for no match', 'zz', []],
  ])('finds %s', (_name, query, ids) => {
    expect(searchApartments(list, query).map((entry) => entry.id)).toEqual(ids);
  });
});

describe('reading a month page by page', () => {
  const pages = (lastPage: number, total?: number) => {
    const asked: number[] = [];
    const readOne = (page: number) => {
      asked.push(page);
      return Promise.resolve({ data: [page], meta: { last_page: lastPage, ...(total === undefined ? {} : { total }) } });
    };
    return { asked, readOne };
  };
  it('reads every page up to the last', async () => {
    const { asked, readOne } = pages(3, 1200);
    expect(await readAllPages(readOne, Number)).toEqual({ rows: [1, 2, 3], total: 1200, truncated: false });
    expect(asked).toEqual([1, 2, 3]);
  });
  it('stops at ten pages and says the month is cut', async () => {
    const { asked, readOne } = pages(12);
    const answer = await readAllPages(readOne, Number);
    expect(asked).toEqual([1, 2, 3, 4, 5, 6, 7, 8, 9, 10]);
    expect(answer.truncated).toBe(true);
    expect(answer.total).toBe(10);
  });
});

describe('the collection form and a late debt breakdown', () => {
  const apartment: ApartmentChoice = { id: 7, number: '7', owner: 'Ion Pop', staircase: 'A', building: '', balance: 16_000, searchText: '7' };
  const breakdown = { owed: { intretinere: 10_000, restante: 5_000, penalitati: 1_000, fond_rulment: 0, fond_reparatii: 0 }, total: 16_000, confirmAbove: 500_000, invariantBroken: false };
  const chosen = chooseApartment(emptyForm('2026-12-16'), apartment);

  it('starts from the balance, then prefills each owed category', () => {
    expect([chosen.payer, obj(chosen.amounts)]).toEqual(['Ion Pop', { intretinere: 16_000 }]);
    expect(obj(breakdownArrived(chosen, breakdown).amounts)).toEqual({ intretinere: 10_000, restante: 5_000, penalitati: 1_000 });
  });

  it.each([
    ['a typed total stays and is split over the debts', typeTotal(chosen, '130'), '130', { intretinere: 10_000, restante: 3_000 }],
    ['a typed category stays as typed', typeCategory(chosen, 'intretinere', '75,5'), '75,5', { intretinere: 7_550 }],
  ])('%s', (_name, typed, totalText, amounts) => {
    const after = breakdownArrived(typed, breakdown);
    expect([after.totalText, obj(after.amounts)]).toEqual([totalText, amounts]);
    expect(after.debts.size).toBe(3);
  });

  it('keeps a total typed before the apartment was chosen, and splits it when the debts arrive', () => {
    const typedFirst = chooseApartment(typeTotal(emptyForm('2026-12-16'), '130'), apartment);
    expect([typedFirst.payer, obj(typedFirst.amounts)]).toEqual(['Ion Pop', { intretinere: 13_000 }]);
    expect(obj(breakdownArrived(typedFirst, breakdown).amounts)).toEqual({ intretinere: 10_000, restante: 3_000 });
    expect(obj(clearApartment(typedFirst).amounts)).toEqual({ intretinere: 13_000 });
  });

  it('sends a retry with the key of its first attempt, and a changed form with a new one', () => {
    let made = 0;
    const makeKey = () => `k${++made}`;
    const first = submissionFor(null, 'a', makeKey);
    expect([submissionFor(first, 'a', makeKey).key, submissionFor(first, 'b', makeKey).key]).toEqual(['k1', 'k2']);
  });

  it('adds the category amounts into the total in whole bani', () => {
    const form = typeCategory(typeCategory(emptyForm('2026-12-16'), 'intretinere', '0,1'), 'restante', '0,2');
    expect([total(form), form.totalText]).toEqual([30, '0,3']);
  });
});
