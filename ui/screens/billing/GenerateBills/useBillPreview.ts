import { useCallback, useRef, useState } from 'react';
import { errorMessage } from '../../../core/errorMessage';
import type { Period } from '../../../core/WorkPeriod';
import type { Unit } from '../../../domain/apartments/apartmentTypes';
import { loadActivePenalties, loadPreviousBills } from '../../../domain/bills/billCalls';
import { assemblePreview, type BillPreview, type LineOutcome, type SimulationItem } from '../../../domain/bills/billPreview';
import { previewLine } from '../../../domain/distribution/distributionCalls';
import { PREVIEW_POOL_SIZE, runPool } from '../../../domain/distribution/previewPool';

export type PreviewRun =
  | { status: 'idle' }
  | { status: 'running'; period: Period; done: number; total: number }
  | { status: 'ready'; preview: BillPreview }
  | { status: 'failed'; period: Period; error: unknown };

export interface BillPreviewControl {
  run: PreviewRun;
  start: (period: Period, items: readonly SimulationItem[], apartments: readonly Unit[]) => void;
  /** Drops the shown preview and any answers still to come (a month change). */
  reset: () => void;
}

/** The per-apartment preview: line previews four at a time; answers of an abandoned run are dropped. */
export function useBillPreview(): BillPreviewControl {
  const [run, setRun] = useState<PreviewRun>({ status: 'idle' });
  const counter = useRef(0);

  const reset = useCallback(() => {
    counter.current += 1;
    setRun({ status: 'idle' });
  }, []);

  const start = useCallback((period: Period, items: readonly SimulationItem[], apartments: readonly Unit[]) => {
    const own = ++counter.current;
    const current = () => own === counter.current;
    let done = 0;
    setRun({ status: 'running', period, done, total: items.length });
    const outcomes: LineOutcome[] = new Array<LineOutcome>(items.length);
    const indexed = items.map((item, index) => ({ item, index }));
    const lines = runPool(indexed, PREVIEW_POOL_SIZE, async ({ item, index }) => {
      if (!current()) return;
      try {
        outcomes[index] = { answer: await previewLine(item.body) };
      } catch (error) {
        outcomes[index] = { error: errorMessage(error) };
      }
      done += 1;
      if (current()) setRun({ status: 'running', period, done, total: items.length });
    });
    const previousBills = loadPreviousBills(period).catch(() => null);
    const penalties = loadActivePenalties().catch(() => null);
    void (async () => {
      try {
        await lines;
        const preview = assemblePreview({ period, items, outcomes, apartments, previousBills: await previousBills, penalties: await penalties });
        if (current()) setRun({ status: 'ready', preview });
      } catch (error) {
        if (current()) setRun({ status: 'failed', period, error });
      }
    })();
  }, []);

  return { run, start, reset };
}
