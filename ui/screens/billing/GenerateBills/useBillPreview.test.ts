import { act, renderHook, waitFor } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import type { SimulationItem } from '../../../domain/bills/billPreview';
import { useBillPreview } from './useBillPreview';

const calls = vi.hoisted(() => ({ pending: [] as { body: Record<string, unknown>; resolve: (answer: unknown) => void }[] }));

vi.mock('../../../domain/distribution/distributionCalls', () => ({
  previewLine: (body: Record<string, unknown>) => new Promise((resolve) => calls.pending.push({ body, resolve })),
}));
vi.mock('../../../domain/bills/billCalls', () => ({
  loadPreviousBills: () => Promise.reject(new Error('Eroare 404')),
  loadActivePenalties: () => Promise.resolve([{ apartment_id: 1, amount: 2 }]),
}));

const item = (n: number): SimulationItem => ({
  label: `Coloana ${n}`,
  fund: 'expense',
  method: 'per_apartment',
  scopeType: 'association',
  amount: 100,
  body: { n },
});
const answerFor = (apartment: number) => ({ amounts: [{ apartment_id: apartment, amount: 1 }], total_amount: 1, allocated_amount: 1 });
const units = [{ id: 1, number: '1' }, { id: 2, number: '2' }];

async function settlePending(apartment: number) {
  await act(async () => {
    for (const call of calls.pending.splice(0)) call.resolve(answerFor(apartment));
    await Promise.resolve();
  });
}

describe('the preview run', () => {
  beforeEach(() => {
    calls.pending.length = 0;
  });

  it('keeps at most four requests in flight and counts the answers', async () => {
    const { result } = renderHook(() => useBillPreview());
    act(() => result.current.start({ year: 2026, month: 3 }, Array.from({ length: 9 }, (_, n) => item(n)), units));
    await waitFor(() => expect(calls.pending).toHaveLength(4));
    await settlePending(1);
    await waitFor(() => expect(calls.pending).toHaveLength(4));
    expect(result.current.run).toMatchObject({ status: 'running', done: 4, total: 9 });
    await settlePending(1);
    await waitFor(() => expect(calls.pending).toHaveLength(1));
    await settlePending(1);
    // Arrears that cannot be read leave the preview without them; the penalties still show.
    await waitFor(() => expect(result.current.run.status).toBe('ready'));
    const run = result.current.run;
    if (run.status !== 'ready') throw new Error('not ready');
    expect(run.preview.rows).toEqual([expect.objectContaining({ number: '1', expenses: 900, carried: 0, penalties: 200, total: 900 })]);
  });

  it('drops the answers of a run that a newer one replaced', async () => {
    const { result } = renderHook(() => useBillPreview());
    act(() => result.current.start({ year: 2026, month: 3 }, [item(1)], units));
    await waitFor(() => expect(calls.pending).toHaveLength(1));
    const stale = calls.pending.splice(0);
    act(() => result.current.start({ year: 2026, month: 4 }, [item(2)], units));
    await waitFor(() => expect(calls.pending).toHaveLength(1));
    await settlePending(2);
    await waitFor(() => expect(result.current.run.status).toBe('ready'));
    await act(async () => {
      stale[0]?.resolve(answerFor(1));
      await new Promise((resolve) => setTimeout(resolve, 10));
    });
    const run = result.current.run;
    if (run.status !== 'ready') throw new Error('not ready');
    expect(run.preview.period).toEqual({ year: 2026, month: 4 });
    expect(run.preview.rows.map((row) => row.number)).toEqual(['2']);
  });
});
