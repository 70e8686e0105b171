import { describe, expect, it } from 'vitest';
import { readCashflow } from './analysesRead';
import { collectedChange, rateChange } from './changeBadges';
import { apartmentNoun, fundLabel, orderedFunds } from './dashboardLabels';

describe('the dashboard labels', () => {
  it.each([
    [1, 'apartament'],
    [0, 'de apartamente'],
    [2, 'apartamente'],
    [19, 'apartamente'],
    [20, 'de apartamente'],
    [45, 'de apartamente'],
    [101, 'apartamente'],
    [119, 'apartamente'],
    [120, 'de apartamente'],
    [100, 'de apartamente'],
    [300, 'de apartamente'],
  ])('%s %s', (n, noun) => {
    expect(apartmentNoun(n)).toBe(noun);
  });

  it('lists the working-capital fund first, then the rest in Romanian order, unknown keys made readable', () => {
    const funds = orderedFunds({ special: 1, ascensor_nou: 2, rulment: -3, reparatii: 4, 'curte-interioara': 5 });
    expect(funds.map((fund) => fund.label)).toEqual(['Fond de rulment', 'Ascensor nou', 'Curte interioara', 'Fond de reparații', 'Fond special']);
    expect(fundLabel('penalizari')).toBe('Penalizări');
  });

  it('compares this month with the last only when last month brought money', () => {
    expect(collectedChange(1200, 1000)).toEqual({ text: '+20%', tone: 'ok' });
    expect(collectedChange(1000, 1000)).toEqual({ text: '+0%', tone: 'ok' });
    expect(collectedChange(500, 1000)).toEqual({ text: '-50%', tone: 'danger' });
    expect(collectedChange(500, 0)).toBeNull();
  });

  it('gives the rate change in points from the second- and third-last months of the series', () => {
    const series = (rates: number[]) => readCashflow({ series: rates.map((rate, index) => ({ year: 2026, month: index + 1, collection_rate: rate })) }).series;
    expect(rateChange(series([70, 80, 86.6, 10]))).toEqual({ text: '+7 p.p.', tone: 'ok' });
    expect(rateChange(series([90, 84.4, 0]))).toEqual({ text: '-6 p.p.', tone: 'danger' });
    expect(rateChange(series([0, 90, 80]))).toBeNull();
    expect(rateChange(series([90, 80]))).toBeNull();
  });
});
