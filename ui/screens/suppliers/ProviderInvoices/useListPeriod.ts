import { useCallback, useEffect, useState } from 'react';
import { useSearchParams } from 'react-router-dom';
import { readJson, sessionValues } from '../../../core/storage';
import { WorkPeriod } from '../../../core/WorkPeriod';
import type { ListPeriod } from '../../../domain/invoices/invoiceRows';

const STORAGE_KEY = 'treplinor.providerInvoices.period';

function whole(text: unknown): number | null {
  const n = typeof text === 'string' && text.trim() !== '' ? Number(text) : typeof text === 'number' ? text : NaN;
  return Number.isInteger(n) ? n : null;
}

function fromParts(year: unknown, month: unknown): ListPeriod {
  const y = whole(year);
  const m = whole(month);
  return { year: y, month: y !== null && m !== null && m >= 1 && m <= 12 ? m : null };
}

function initialPeriod(params: URLSearchParams): ListPeriod {
  if (params.has('year')) return fromParts(params.get('year'), params.get('month'));
  const stored = readJson(sessionValues, STORAGE_KEY);
  if (stored !== null && typeof stored === 'object') {
    const { year, month } = stored as Record<string, unknown>;
    return fromParts(year, month);
  }
  return { ...WorkPeriod.current };
}

/** The register's period: the address, else the one remembered this session, else the working month. */
export function useListPeriod(): [ListPeriod, (period: ListPeriod) => void] {
  const [params] = useSearchParams();
  const [period, setPeriodState] = useState<ListPeriod>(() => initialPeriod(params));

  const setPeriod = useCallback((next: ListPeriod) => {
    setPeriodState(next);
    sessionValues.set(STORAGE_KEY, JSON.stringify({ year: next.year === null ? '' : String(next.year), month: next.month === null ? '' : String(next.month) }));
    if (next.year !== null && next.month !== null && next.year >= 2020) WorkPeriod.set({ year: next.year, month: next.month });
  }, []);

  // Another screen moving the working month moves this list too.
  useEffect(
    () =>
      WorkPeriod.subscribe((shared) =>
        setPeriodState((current) => (current.year === shared.year && current.month === shared.month ? current : { ...shared })),
      ),
    [],
  );

  return [period, setPeriod];
}
