import { ApiClient } from '../../core/ApiClient';
import { apiRequest } from '../../core/apiRequest';
import { listQuery, toPenalties, toSummary, type Penalty, type PenaltyQuery, type PenaltySummary } from './penaltyTypes';
import { settingsBody, toPenaltySettings, type PenaltySettings, type PenaltySettingsForm } from './penaltySettings';
import { toSimulation, type Simulation } from './penaltySimulation';
import { toNumber } from '../../core/format';

export interface PenaltyPage {
  rows: Penalty[];
  summary: PenaltySummary;
  total: number;
  page: number;
  lastPage: number;
}

const PREVIEW_PAGE = 20;

export async function listPenalties(query: PenaltyQuery, signal?: AbortSignal): Promise<PenaltyPage> {
  const answer = await ApiClient.paged<unknown>('/penalties', listQuery(query), signal);
  const meta = answer.meta ?? {};
  return {
    rows: toPenalties(answer.data),
    summary: toSummary(meta.summary),
    total: toNumber(meta.total),
    page: Math.max(1, toNumber(meta.current_page) || query.page),
    lastPage: Math.max(1, toNumber(meta.last_page) || 1),
  };
}

export async function startSimulation(): Promise<Simulation> {
  // The simulation's rows sit beside its token and totals: the whole envelope is the answer.
  return toSimulation(await apiRequest<unknown>('/penalties/preview', { method: 'POST', envelope: true, computesOnly: true, query: { per_page: PREVIEW_PAGE } }));
}

export async function simulationPage(token: string, page: number, signal?: AbortSignal): Promise<Simulation> {
  return toSimulation(
    await apiRequest<unknown>(`/penalties/preview/${encodeURIComponent(token)}`, {
      method: 'GET',
      envelope: true,
      query: { page, per_page: PREVIEW_PAGE },
      ...(signal ? { signal } : {}),
    }),
  );
}

export interface CalculationResult {
  message: string | null;
  billsProcessed: number;
  debtDelta: number | null;
}

export async function applyCalculation(token: string, confirmAnomaly: boolean): Promise<CalculationResult> {
  const answer = (await ApiClient.post<Record<string, unknown> | null>('/penalties/calculate', { preview_token: token, confirm_anomaly: confirmAnomaly })) ?? {};
  return {
    message: typeof answer.message === 'string' && answer.message !== '' ? answer.message : null,
    billsProcessed: toNumber(answer.bills_processed),
    debtDelta: answer.debt_delta === undefined || answer.debt_delta === null ? null : toNumber(answer.debt_delta),
  };
}

export interface WaiveResult {
  message: string | null;
  skipped: number;
}

export async function waivePenalties(ids: readonly number[], reason: string): Promise<WaiveResult> {
  const answer = (await ApiClient.post<Record<string, unknown> | null>('/penalties/waive-bulk', { penalty_ids: ids, reason: reason.trim() })) ?? {};
  return {
    message: typeof answer.message === 'string' && answer.message !== '' ? answer.message : null,
    skipped: Array.isArray(answer.skipped) ? answer.skipped.length : 0,
  };
}

export async function loadPenaltySettings(tenantId: string, signal?: AbortSignal): Promise<PenaltySettings> {
  return toPenaltySettings(await ApiClient.get<unknown>(`/tenants/${encodeURIComponent(tenantId)}`, undefined, signal));
}

export async function savePenaltySettings(tenantId: string, form: PenaltySettingsForm): Promise<string | null> {
  const answer = (await ApiClient.put<Record<string, unknown> | null>(`/tenants/${encodeURIComponent(tenantId)}`, settingsBody(form))) ?? {};
  return typeof answer.message === 'string' && answer.message !== '' ? answer.message : null;
}
