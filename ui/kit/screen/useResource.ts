import { startTransition, useCallback, useEffect, useLayoutEffect, useRef, useState, type DependencyList } from 'react';
import { DATA_CHANGED_EVENT } from '../../core/dataChanged';
import { toast } from '../toast';

export interface ResourceLoad<T> {
  signal: AbortSignal;
  /** Shows what has arrived so far while a long list is still loading (only on a load that starts empty). */
  showPartial: (partial: T) => void;
}

export interface Resource<T> {
  /** The last loaded value; kept while a quiet reload runs. */
  data: T | undefined;
  /** A load is running. */
  loading: boolean;
  /** `data` is the first part of a list whose other pages are still loading. */
  partial: boolean;
  /** The last load's failure, null after a success. */
  error: unknown;
  /** Loads again and keeps the shown data until the answer arrives. */
  reload: () => void;
  /** Loads again from nothing: placeholders, then the data (a retry after a failure, or "Reîncarcă"). */
  restart: () => void;
  /** A local change of the shown data (an optimistic update, one row refreshed). */
  update: (change: (current: T) => T) => void;
  /**
   * Runs one of the screen's own writes: the data-changed signal it raises does not reload the screen, which
   * updates its data itself.
   */
  write: <R>(run: () => Promise<R>) => Promise<R>;
}

export interface ResourceOptions {
  /** Reload quietly when a write elsewhere in the application raises the data-changed signal (default true). */
  followDataChanged?: boolean;
  /** The toast title when a load that already showed part of a list fails. */
  partialFailureTitle?: string;
}

interface LoadState<T> {
  data: T | undefined;
  loading: boolean;
  partial: boolean;
  error: unknown;
}

/**
 * The data of a screen: loaded on mount and whenever `deps` change, the previous load aborted when it is
 * replaced or the screen is left.
 */
export function useResource<T>(load: (context: ResourceLoad<T>) => Promise<T>, deps: DependencyList, options: ResourceOptions = {}): Resource<T> {
  const [state, setState] = useState<LoadState<T>>({ data: undefined, loading: true, partial: false, error: null });
  const [run, setRun] = useState({ count: 0, fresh: true });
  const loadRef = useRef(load);
  useLayoutEffect(() => {
    loadRef.current = load;
  });
  const writing = useRef(0);
  const { followDataChanged = true, partialFailureTitle = 'Lista s-a oprit din încărcat' } = options;

  useEffect(() => {
    const controller = new AbortController();
    let shownPartial = false;
    // A load that starts shows as loading at once; a fresh one drops what the previous load showed.
    // eslint-disable-next-line react-hooks/set-state-in-effect
    setState((current) => ({ data: run.fresh ? undefined : current.data, loading: true, partial: false, error: null }));
    const showPartial = (partial: T) => {
      if (controller.signal.aborted || !run.fresh) return;
      const show = () => setState({ data: partial, loading: true, partial: true, error: null });
      // Later pages yield to typing and scrolling.
      if (shownPartial) startTransition(show);
      else show();
      shownPartial = true;
    };
    loadRef.current({ signal: controller.signal, showPartial }).then(
      (data) => {
        if (!controller.signal.aborted) setState({ data, loading: false, partial: false, error: null });
      },
      (error: unknown) => {
        if (controller.signal.aborted) return;
        if (shownPartial) {
          toast.error(error, partialFailureTitle);
          setState((current) => ({ ...current, loading: false, partial: false }));
        } else {
          setState((current) => ({ ...current, loading: false, partial: false, error }));
        }
      },
    );
    return () => controller.abort();
    // The loader is read through a ref: only the caller's deps and explicit reloads start a load.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [...deps, run]);

  const reload = useCallback(() => setRun((current) => ({ count: current.count + 1, fresh: false })), []);
  const restart = useCallback(() => setRun((current) => ({ count: current.count + 1, fresh: true })), []);
  const update = useCallback((change: (current: T) => T) => {
    setState((current) => (current.data === undefined ? current : { ...current, data: change(current.data) }));
  }, []);
  const write = useCallback(async <R,>(task: () => Promise<R>): Promise<R> => {
    writing.current += 1;
    try {
      return await task();
    } finally {
      writing.current -= 1;
    }
  }, []);

  useEffect(() => {
    if (!followDataChanged) return;
    const onChanged = () => {
      if (writing.current === 0) reload();
    };
    window.addEventListener(DATA_CHANGED_EVENT, onChanged);
    return () => window.removeEventListener(DATA_CHANGED_EVENT, onChanged);
  }, [followDataChanged, reload]);

  return { ...state, reload, restart, update, write };
}
