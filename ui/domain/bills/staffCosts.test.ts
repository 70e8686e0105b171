import { describe, expect, it } from 'vitest';
import { employerContribution, staffCosts } from './staffCosts';

describe('the staff cost of the month', () => {
  it.each<[number, string | null, number]>([
    [350000, 'full_time', 7875],
    [1_234_567, 'full_time', 27778],
    // 0.5 ban rounds up.
    [200, 'full_time', 5],
    [0, 'full_time', 0],
    [-5000, 'full_time', 0],
    [350000, 'civil_convention', 0],
    [350000, 'volunteer', 0],
  ])('%i bani on %s pays %i bani of contribution', (gross, contract, contribution) => {
    expect(employerContribution(gross, contract)).toBe(contribution);
  });

  it('takes the payroll gross where there is one, else the contract salary, and sums in bani', () => {
    const costs = staffCosts(
      [
        { id: 1, first_name: 'Ion', last_name: 'Popescu', contract_type: 'full_time', monthly_salary: 4000 },
        { id: 2, first_name: '', last_name: '', contract_type: 'civil_convention', monthly_salary: '1200.1' },
      ],
      [{ employee: { id: 1 }, gross_amount: 3500.29 }],
    );
    expect(costs.rows.map((row) => [row.name, row.gross, row.contribution, row.total, row.fromPayroll])).toEqual([
      ['Popescu Ion', 350029, 7876, 357905, true],
      ['Angajat', 120010, 0, 120010, false],
    ]);
    expect([costs.gross, costs.contribution, costs.total, costs.missingPayroll, costs.hasPayroll]).toEqual([470039, 7876, 477915, true, true]);
  });
});
