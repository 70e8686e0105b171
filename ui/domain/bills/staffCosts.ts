import { toNumber } from '../../core/format';

export interface Employee {
  id: number;
  first_name?: string | null;
  last_name?: string | null;
  contract_type?: string | null;
  monthly_salary?: unknown;
}

export interface PayrollRecord {
  employee_id?: unknown;
  employee?: { id?: unknown } | null;
  gross_amount?: unknown;
}

/** One employee's cost of the month; amounts in bani. */
export interface StaffRow {
  id: number;
  name: string;
  gross: number;
  contribution: number;
  total: number;
  fromPayroll: boolean;
}

export interface StaffCosts {
  rows: StaffRow[];
  gross: number;
  contribution: number;
  total: number;
  /** Some employee is still on the contract salary. */
  missingPayroll: boolean;
  /** The month has payroll records at all. */
  hasPayroll: boolean;
}

// Contracts that pay no employer contribution.
const NO_CONTRIBUTION = new Set(['civil_convention', 'volunteer']);

/** The employer's 2.25% contribution, rounded half up to the ban, worked out on whole bani. */
export function employerContribution(grossBani: number, contractType: string | null | undefined): number {
  if (grossBani <= 0 || NO_CONTRIBUTION.has(contractType ?? '')) return 0;
  return Math.floor((grossBani * 225 + 5000) / 10000);
}

/** Lei to bani, with the nudge that keeps 0.285 from falling to 28 through its binary form. */
function bani(value: unknown): number {
  return Math.round(toNumber(value) * 100 + 1e-8);
}

function employeeIdOf(record: PayrollRecord): number {
  return Number(record.employee_id ?? record.employee?.id);
}

export function staffCosts(employees: readonly Employee[], payroll: readonly PayrollRecord[]): StaffCosts {
  const payrollGross = new Map<number, number>();
  for (const record of payroll) {
    const id = employeeIdOf(record);
    if (Number.isInteger(id) && id > 0) payrollGross.set(id, bani(record.gross_amount));
  }
  const rows = employees.map((employee): StaffRow => {
    const fromPayroll = payrollGross.has(employee.id);
    const gross = fromPayroll ? (payrollGross.get(employee.id) ?? 0) : bani(employee.monthly_salary);
    const contribution = employerContribution(gross, employee.contract_type);
    const name = [employee.last_name, employee.first_name].map((part) => (part ?? '').trim()).filter(Boolean).join(' ');
    return { id: employee.id, name: name || 'Angajat', gross, contribution, total: gross + contribution, fromPayroll };
  });
  return {
    rows,
    gross: rows.reduce((sum, row) => sum + row.gross, 0),
    contribution: rows.reduce((sum, row) => sum + row.contribution, 0),
    total: rows.reduce((sum, row) => sum + row.total, 0),
    missingPayroll: rows.some((row) => !row.fromPayroll),
    hasPayroll: payroll.length > 0,
  };
}
