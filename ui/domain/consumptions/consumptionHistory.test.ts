import { describe, expect, it } from 'vitest';
import { historyLines, sumConsumption, toHistoryRow, utilitySeries } from './consumptionHistory';

const row = (month: number, utility: number, consumption: string, fields: Record<string, unknown> = {}) =>
  toHistoryRow({
    period_year: 2026,
    period_month: month,
    utility_type_id: utility,
    utility_name: utility === 1 ? 'Apă rece' : 'Contor 2',
    utility_unit: 'mc',
    total_consumption: consumption,
    reading_type: 'admin',
    ...fields,
  });

describe('the consumption history', () => {
  it('reads the service defaults: generic name, unit, convention source, no cost', () => {
    expect(toHistoryRow({ period_year: 2026, period_month: 1, total_consumption: '2.500' })).toMatchObject({
      utility: 'Contor',
      unit: 'mc',
      consumption: 2.5,
      readingType: 'convention',
      estimatedCost: null,
      buildingAverage: null,
    });
  });

  it('judges each month only against the earlier months of its own utility', () => {
    // Utility 2 is large every month; utility 1's spike in May must be seen against utility 1 alone.
    const rows = [
      row(5, 1, '20'),
      row(1, 1, '4'),
      row(2, 1, '5'),
      row(3, 1, '4'),
      row(4, 1, '0'),
      ...[1, 2, 3, 4, 5].map((month) => row(month, 2, '30')),
    ];
    const lines = historyLines(rows);
    expect(lines.map((line) => `${line.month}/${line.utilityId}`).slice(0, 4)).toEqual(['1/1', '1/2', '2/1', '2/2']);
    const marks = lines.filter((line) => line.anomaly).map((line) => [line.month, line.utilityId, line.anomaly?.kind]);
    expect(marks).toEqual([
      [4, 1, 'zero'],
      [5, 1, 'spike'],
    ]);
  });

  it('marks an index that went down', () => {
    const [line] = historyLines([row(3, 1, '0', { current_index: '95.000', previous_index: '120.500' })]);
    expect(line?.anomaly?.kind).toBe('decrease');
  });

  it('sums quantities exactly and orders named utilities before generic ones', () => {
    const lines = historyLines([row(1, 2, '0.1'), row(2, 2, '0.2', { building_average: '3.000' }), row(1, 1, '1', { building_average: '2.000' })]);
    expect(sumConsumption(lines)).toBe(1.3);
    const series = utilitySeries(lines);
    expect(series.map((item) => [item.utility, item.totalMilli, item.average])).toEqual([
      ['Apă rece', 1000, 2],
      ['Contor 2', 300, 3],
    ]);
  });
});
