import { describe, expect, it } from 'vitest';
import { emptyIncome, incomeBody, paymentMethodLabel, searchIncome, toIncomeRecord, toIncomeSummary, validateIncome } from './income';

describe('own income', () => {
  it('orders the category bars by total and sizes them against the largest, never under 1 %', () => {
    const summary = toIncomeSummary({
      total: '1000.10',
      by_category: { dobanzi: { total: '0.10', count: 1 }, chirii_spatii_comune: { total: '900.00', count: 3 }, altceva_nou: { total: '100.00', count: 2 } },
    });
    expect(summary.totalBani).toBe(100010);
    expect(summary.bars.map((bar) => [bar.label, bar.percent])).toEqual([
      ['Chirii spații comune', 100],
      ['Altceva nou', (10000 / 90000) * 100],
      ['Dobânzi', 1],
    ]);
  });

  it('reads recurring as true or 1 and labels old payment methods', () => {
    expect(toIncomeRecord({ id: 1, is_recurring: 1, amount: '5' }).recurring).toBe(true);
    expect(toIncomeRecord({ id: 1, is_recurring: false, amount: '5' }).recurring).toBe(false);
    expect([paymentMethodLabel('bank'), paymentMethodLabel('cash'), paymentMethodLabel('plata_mobila'), paymentMethodLabel(null)]).toEqual([
      'Transfer bancar',
      'Numerar',
      'Plata mobila',
      '—',
    ]);
  });

  it('searches description, source, number and category without diacritics', () => {
    const records = [
      toIncomeRecord({ id: 1, description: 'Chirie boxă', source: 'Ștefan SRL', category: 'chirii_spatii_comune', amount: '1' }),
      toIncomeRecord({ id: 2, description: 'Dobândă', document_number: 'EX-9', category: 'dobanzi', amount: '1' }),
    ];
    expect(searchIncome(records, 'stefan').map((r) => r.id)).toEqual([1]);
    expect(searchIncome(records, 'ex-9').map((r) => r.id)).toEqual([2]);
    expect(searchIncome(records, 'SPATII').map((r) => r.id)).toEqual([1]);
  });

  it.each([
    { change: { incomeDate: '', description: '' }, error: { incomeDate: 'Alege data încasării.' } },
    { change: { description: '  ', amountBani: null }, error: { description: 'Completează descrierea venitului.' } },
    { change: { description: 'x', amountBani: 0 }, error: { amount: 'Suma trebuie să fie mai mare decât zero.' } },
    { change: { description: 'x', amountBani: 1 }, error: {} },
  ])('checks the form in order: $error', ({ change, error }) => {
    expect(validateIncome({ ...emptyIncome('2026-04-30'), ...change })).toEqual(error);
  });

  it('sends empty texts as null and the period of the date', () => {
    const body = incomeBody({ ...emptyIncome('2026-04-30'), description: ' Chirie ', amountBani: 1050, source: ' ', recurring: true });
    expect(body).toMatchObject({ description: 'Chirie', amount: '10.50', source: null, document_type: null, payment_method: null, notes: null, is_recurring: true, period_year: 2026, period_month: 4 });
  });
});
