import { act, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { SimulationRequest } from '../../../domain/invoices/distributionOptions';
import { SIMULATION_DELAY_MS, useSimulation } from './useSimulation';

type Pending = { body: Record<string, unknown>; signal: AbortSignal; resolve: (value: unknown) => void };
const sent: Pending[] = [];
vi.mock('../../../domain/invoices/invoiceCalls', () => ({
  simulateDistribution: (body: Record<string, unknown>, signal: AbortSignal) =>
    new Promise((resolve) => sent.push({ body, signal, resolve })),
}));

const round = (amount: number): SimulationRequest[] => [{ title: null, body: { expense_category_id: 1, amount_total: amount } }];
const answer = (count: number) => ({ amounts: [], count, isEstimate: false, method: 'per_apartment' });

describe('the distribution preview', () => {
  beforeEach(() => {
    vi.useFakeTimers();
    sent.length = 0;
  });
  afterEach(() => vi.useRealTimers());

  it('asks once typing pauses, aborts a replaced round and shows only the newest answer', async () => {
    const { result, rerender } = renderHook(({ requests }) => useSimulation(requests), { initialProps: { requests: round(10) } });
    expect(result.current.state.status).toBe('loading');
    rerender({ requests: round(100) });
    await act(() => vi.advanceTimersByTimeAsync(SIMULATION_DELAY_MS - 1));
    expect(sent).toHaveLength(0);
    await act(() => vi.advanceTimersByTimeAsync(1));
    expect(sent.map((request) => request.body.amount_total)).toEqual([100]);

    rerender({ requests: round(1000) });
    expect(sent[0]?.signal.aborted).toBe(true);
    await act(() => vi.advanceTimersByTimeAsync(SIMULATION_DELAY_MS));
    await act(async () => {
      sent[0]?.resolve(answer(1));
      sent[1]?.resolve(answer(2));
    });
    expect(result.current.state).toMatchObject({ status: 'ready', blocks: [{ result: { count: 2 } }] });

    rerender({ requests: null as unknown as SimulationRequest[] });
    expect(result.current.state.status).toBe('idle');
  });
});
