import { toNumber } from '../../core/format';

// The dashboard's answers are read defensively: a missing object is {}, a missing list [], a missing text "".

export function record(value: unknown): Record<string, unknown> {
  return value !== null && typeof value === 'object' && !Array.isArray(value) ? (value as Record<string, unknown>) : {};
}

export function list(value: unknown): unknown[] {
  return Array.isArray(value) ? value : [];
}

export function text(value: unknown, fallback = ''): string {
  const shown = typeof value === 'string' ? value : typeof value === 'number' && Number.isFinite(value) ? String(value) : '';
  return shown === '' ? fallback : shown;
}

/** Counts are whole and never negative. */
export function count(value: unknown): number {
  const n = Math.round(toNumber(value));
  return n > 0 ? n : 0;
}

function amountOrNull(value: unknown): number | null {
  return value === null || value === undefined ? null : toNumber(value);
}

export type ActionSeverity = 'danger' | 'warning' | 'info';

export interface DashboardAction {
  key: string;
  severity: ActionSeverity;
  title: string;
  detail: string;
  count: number;
  route: string;
  /** "?a=1&b=x", or "" when nothing is left to pass. */
  query: string;
}

export interface DashboardKpis {
  billedThisMonth: number;
  collectedThisMonth: number;
  collectedLastMonth: number;
  collectionRateLastMonth: number;
  outstandingTotal: number;
  debtorApartments: number;
  /** Null when the association keeps no such register. */
  cashBalance: number | null;
  bankBalance: number | null;
  supplierDebt: number;
  fundBalances: Record<string, number>;
  apartments: number;
}

export interface AdminDashboard {
  actions: DashboardAction[];
  periodLabel: string;
  kpis: DashboardKpis;
}

/** Only plain values reach the address; nested objects and empty values are left out. */
export function routeQuery(params: unknown): string {
  const search = new URLSearchParams();
  for (const [key, value] of Object.entries(record(params))) {
    if (value === null || value === undefined || typeof value === 'object' || value === '') continue;
    search.append(key, String(value));
  }
  const query = search.toString();
  return query === '' ? '' : `?${query}`;
}

function readAction(raw: unknown): DashboardAction {
  const action = record(raw);
  const severity = action.severity === 'danger' || action.severity === 'warning' ? action.severity : 'info';
  return {
    key: text(action.key, 'actiune'),
    severity,
    title: text(action.title, 'Acțiune necesară'),
    detail: text(action.detail),
    count: count(action.count),
    route: text(action.route, '/dashboard'),
    query: routeQuery(action.route_params),
  };
}

function readFunds(value: unknown): Record<string, number> {
  const funds: Record<string, number> = {};
  for (const [key, amount] of Object.entries(record(value))) funds[key] = toNumber(amount);
  return funds;
}

export function readAdminDashboard(raw: unknown): AdminDashboard {
  const answer = record(raw);
  const kpis = record(answer.kpis);
  return {
    actions: list(answer.actions).map(readAction),
    periodLabel: text(record(answer.period).label),
    kpis: {
      billedThisMonth: toNumber(kpis.billed_this_month),
      collectedThisMonth: toNumber(kpis.collected_this_month),
      collectedLastMonth: toNumber(kpis.collected_last_month),
      collectionRateLastMonth: toNumber(kpis.collection_rate_last_month),
      outstandingTotal: toNumber(kpis.outstanding_total),
      debtorApartments: count(kpis.debtor_apartments),
      cashBalance: amountOrNull(kpis.cash_balance),
      bankBalance: amountOrNull(kpis.bank_balance),
      supplierDebt: toNumber(kpis.supplier_debt),
      fundBalances: readFunds(kpis.fund_balances),
      apartments: count(kpis.apartments),
    },
  };
}

/** An association with nothing recorded yet gets a welcome instead of a board of zeros. */
export function isEmptyAssociation({ actions, kpis }: AdminDashboard): boolean {
  return (
    actions.length === 0 &&
    kpis.apartments === 0 &&
    kpis.billedThisMonth === 0 &&
    kpis.outstandingTotal === 0 &&
    Object.keys(kpis.fundBalances).length === 0
  );
}
