import { toNumber } from '../../core/format';
import { DASH, toBani } from './penaltyTypes';

export interface SimulationTotals {
  apartments: number;
  bills: number;
  penaltiesBefore: number;
  penaltiesAfter: number;
  debtBefore: number;
  debtAfter: number;
  debtDelta: number;
  unexplained: number;
  anomaly: boolean;
  anomalyApartments: number;
}

export interface SimulationRow {
  apartment: string;
  billsChanged: number;
  penaltiesBefore: number;
  penaltiesAfter: number;
  debtBefore: number;
  debtAfter: number;
  debtDelta: number;
  unexplained: number;
}

export interface Simulation {
  token: string;
  totals: SimulationTotals;
  rows: SimulationRow[];
  page: number;
  lastPage: number;
  total: number;
}

function record(value: unknown): Record<string, unknown> {
  return value !== null && typeof value === 'object' ? (value as Record<string, unknown>) : {};
}

export function toSimulation(answer: unknown): Simulation {
  const body = record(answer);
  const totals = record(body.totals);
  const meta = record(body.meta);
  const rows = Array.isArray(body.data) ? body.data.map(record) : [];
  return {
    token: typeof body.preview_token === 'string' ? body.preview_token : '',
    totals: {
      apartments: toNumber(totals.apartments),
      bills: toNumber(totals.bills),
      penaltiesBefore: toNumber(totals.penalties_before),
      penaltiesAfter: toNumber(totals.penalties_after),
      debtBefore: toNumber(totals.debt_before),
      debtAfter: toNumber(totals.debt_after),
      debtDelta: toNumber(totals.debt_delta),
      unexplained: toNumber(totals.unexplained),
      anomaly: totals.anomaly === true,
      anomalyApartments: toNumber(totals.anomaly_apartments),
    },
    rows: rows.map((row) => ({
      apartment: row.apartment_number === undefined || row.apartment_number === null || row.apartment_number === '' ? DASH : String(row.apartment_number),
      billsChanged: toNumber(row.bills_changed),
      penaltiesBefore: toNumber(row.penalties_before),
      penaltiesAfter: toNumber(row.penalties_after),
      debtBefore: toNumber(row.debt_before),
      debtAfter: toNumber(row.debt_after),
      debtDelta: toNumber(row.debt_delta),
      unexplained: toNumber(row.unexplained),
    })),
    page: Math.max(1, toNumber(meta.current_page) || 1),
    lastPage: Math.max(1, toNumber(meta.last_page) || 1),
    total: toNumber(meta.total) || rows.length,
  };
}

/** How much the penalties themselves move, subtracted in whole bani. */
export function penaltiesChange(totals: SimulationTotals): number {
  return (toBani(totals.penaltiesAfter) - toBani(totals.penaltiesBefore)) / 100;
}

/** "+12,50" for a non-negative delta; the sign is the point of the figure. */
export function signed(delta: number, format: (value: number) => string): string {
  return delta >= 0 ? `+${format(delta)}` : format(delta);
}
