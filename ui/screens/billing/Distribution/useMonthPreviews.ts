import { useCallback, useEffect, useRef, useState } from 'react';
import type { Period } from '../../../core/WorkPeriod';
import { previewSpread } from '../../../domain/distribution/distributionCalls';
import type { MonthExpense } from '../../../domain/distribution/distributionTypes';
import type { PreviewState } from '../../../domain/distribution/monthFigures';
import { AUTO_PREVIEW_LIMIT, PREVIEW_POOL_SIZE, runPool } from '../../../domain/distribution/previewPool';
import { expensePreviewRequests } from '../../../domain/distribution/previewRequests';

export interface MonthPreviews {
  previews: ReadonlyMap<number, PreviewState>;
  /** A month's list arrived: forget every preview and compute them all when the month is small enough. */
  startMonth: (expenses: readonly MonthExpense[], period: Period) => void;
  /** Computes one invoice's preview (opened, changed or retried). */
  compute: (expense: MonthExpense, period: Period) => Promise<void>;
}

/** How long changes of the previews gather before the screen draws them: about one frame. */
export const PREVIEW_BATCH_MS = 16;

/** The per-apartment previews of the month's invoices; answers of an older month load are dropped. */
export function useMonthPreviews(): MonthPreviews {
  const [previews, setPreviews] = useState<ReadonlyMap<number, PreviewState>>(new Map());
  const generation = useRef(0);
  // Forty invoices answering one by one would redraw the whole month eighty times; a frame's changes draw once.
  const batch = useRef<{ states: Map<number, PreviewState>; timer: ReturnType<typeof setTimeout> } | null>(null);
  // A screen that is left (or rebuilt by the shell) stops its pool: the workers take no further invoice.
  useEffect(
    () => () => {
      generation.current += 1;
      if (batch.current) clearTimeout(batch.current.timer);
      batch.current = null;
    },
    [],
  );

  const put = useCallback((id: number, state: PreviewState) => {
    if (batch.current) {
      batch.current.states.set(id, state);
      return;
    }
    const states = new Map([[id, state]]);
    const timer = setTimeout(() => {
      batch.current = null;
      setPreviews((current) => {
        const next = new Map(current);
        for (const [key, value] of states) next.set(key, value);
        return next;
      });
    }, PREVIEW_BATCH_MS);
    batch.current = { states, timer };
  }, []);

  const run = useCallback(
    async (expense: MonthExpense, period: Period, own: number) => {
      const requests = expensePreviewRequests(expense, period);
      if (requests === null) {
        put(expense.id, { status: 'unavailable' });
        return;
      }
      put(expense.id, { status: 'loading' });
      try {
        const spread = await previewSpread(requests);
        if (own === generation.current) put(expense.id, { status: 'ready', spread });
      } catch (error) {
        if (own === generation.current) put(expense.id, { status: 'error', error });
      }
    },
    [put],
  );

  const startMonth = useCallback(
    (expenses: readonly MonthExpense[], period: Period) => {
      const own = ++generation.current;
      if (batch.current) clearTimeout(batch.current.timer);
      batch.current = null;
      setPreviews(new Map());
      if (expenses.length === 0 || expenses.length > AUTO_PREVIEW_LIMIT) return;
      void runPool(expenses, PREVIEW_POOL_SIZE, async (expense) => {
        if (own === generation.current) await run(expense, period, own);
      });
    },
    [run],
  );

  const compute = useCallback((expense: MonthExpense, period: Period) => run(expense, period, generation.current), [run]);

  return { previews, startMonth, compute };
}
