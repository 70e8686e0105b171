import { useCallback, useEffect, useRef, useState } from 'react';
import { ApiError } from '../../../core/ApiError';
import { DATA_CHANGED_EVENT } from '../../../core/dataChanged';
import { loadBillPage, type BillPage, type BillQuery, type BillSource } from '../../../domain/bills/billCalls';
import type { Bill } from '../../../domain/bills/billRead';

const UNEXPECTED = 'A apărut o eroare neașteptată.';

export interface BillList {
  /** Null until the first page of the current filters arrives. */
  bills: Bill[] | null;
  total: number | null;
  more: boolean;
  loading: boolean;
  /** The first page failed: the list is replaced by this message. */
  error: string | null;
  /** A later page failed: shown beside the load-more button. */
  moreError: string | null;
  loadedAt: number | null;
  /** The association-wide list was refused: only the user's own bills are read. */
  ownOnly: boolean;
  loadMore: () => void;
  reload: () => void;
  /** Page 1 again without clearing what is shown (the payments-in-progress refresh). */
  refresh: () => void;
}

interface ListState {
  /** The filters and reload round these pages belong to. */
  key: string;
  bills: Bill[] | null;
  total: number | null;
  more: boolean;
  pages: number;
  loading: boolean;
  error: string | null;
  moreError: string | null;
  loadedAt: number | null;
}

function messageOf(error: unknown): string {
  return error instanceof ApiError && error.message !== '' ? error.message : UNEXPECTED;
}

const blank = (key: string): ListState => ({ key, bills: null, total: null, more: false, pages: 0, loading: true, error: null, moreError: null, loadedAt: null });

/**
 * The bills behind the server filters, page after page. `canViewAll` picks the association-wide list; a 403
 * on it switches to the user's own bills for the rest of the screen's life.
 */
export function useBillList(query: BillQuery, canViewAll: boolean): BillList {
  const source = useRef<BillSource>(canViewAll ? '/bills/all' : '/bills');
  const controller = useRef<AbortController | null>(null);
  const [round, setRound] = useState(0);
  const [ownOnly, setOwnOnly] = useState(!canViewAll);
  const { year, month, apartmentId, status } = query;
  const key = `${year ?? ''}|${month ?? ''}|${apartmentId ?? ''}|${status}#${round}`;
  const [stored, setState] = useState<ListState>(() => blank(key));
  // Pages of other filters are never shown as these ones'.
  const state = stored.key === key ? stored : blank(key);
  const stateRef = useRef(state);
  useEffect(() => {
    stateRef.current = state;
  });

  const fetchPage = useCallback(
    async (page: number, signal: AbortSignal): Promise<BillPage> => {
      const filters = { year, month, apartmentId, status };
      try {
        return await loadBillPage(source.current, filters, page, signal);
      } catch (error) {
        if (!(error instanceof ApiError) || error.status !== 403 || source.current !== '/bills/all') throw error;
        source.current = '/bills';
        return loadBillPage(source.current, filters, page, signal);
      }
    },
    [year, month, apartmentId, status],
  );

  const start = useCallback(
    (page: number, quiet: boolean) => {
      // A newer request replaces the older one.
      controller.current?.abort();
      const current = new AbortController();
      controller.current = current;
      fetchPage(page, current.signal).then(
        (answer) => {
          if (current.signal.aborted) return;
          if (source.current === '/bills') setOwnOnly(true);
          setState((previous) => ({
            key,
            bills: page === 1 || previous.key !== key ? answer.bills : [...(previous.bills ?? []), ...answer.bills],
            total: answer.total,
            more: answer.more,
            pages: page,
            loading: false,
            error: null,
            moreError: null,
            loadedAt: Date.now(),
          }));
        },
        (error: unknown) => {
          if (current.signal.aborted) return;
          const message = messageOf(error);
          setState((previous) => {
            const base = previous.key === key ? previous : blank(key);
            if (page === 1 && !quiet) return { ...base, bills: null, loading: false, error: message, moreError: null };
            return { ...base, loading: false, moreError: page === 1 ? null : message };
          });
        },
      );
    },
    [fetchPage, key],
  );

  useEffect(() => {
    start(1, false);
    return () => controller.current?.abort();
  }, [start]);

  useEffect(() => {
    const onChanged = () => setRound((value) => value + 1);
    window.addEventListener(DATA_CHANGED_EVENT, onChanged);
    return () => window.removeEventListener(DATA_CHANGED_EVENT, onChanged);
  }, []);

  const loadMore = useCallback(() => {
    const current = stateRef.current;
    if (current.loading || !current.more || current.bills === null) return;
    setState({ ...current, loading: true, moreError: null });
    start(current.pages + 1, false);
  }, [start]);
  const reload = useCallback(() => setRound((value) => value + 1), []);
  const refresh = useCallback(() => {
    const current = stateRef.current;
    // Only while idle and while nothing beyond page 1 would be thrown away.
    if (current.loading || current.pages > 1) return;
    setState({ ...current, loading: true });
    start(1, true);
  }, [start]);

  const { bills, total, more, loading, error, moreError, loadedAt } = state;
  return { bills, total, more, loading, error, moreError, loadedAt, ownOnly, loadMore, reload, refresh };
}
