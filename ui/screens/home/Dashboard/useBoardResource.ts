import { useEffect, useRef, type DependencyList } from 'react';
import { useResource, type Resource, type ResourceLoad } from '../../../kit/screen/useResource';

/**
 * A part of the board that loads on its own. It follows the board's refreshes (the button, R, a write elsewhere)
 * with a quiet reload that keeps what it shows, rather than every data-changed signal.
 */
export function useBoardResource<T>(load: (context: ResourceLoad<T>) => Promise<T>, deps: DependencyList, refreshes: number): Resource<T> {
  const resource = useResource<T>(load, deps, { followDataChanged: false });
  const { reload } = resource;
  const seen = useRef(refreshes);
  useEffect(() => {
    if (seen.current === refreshes) return;
    seen.current = refreshes;
    reload();
  }, [refreshes, reload]);
  return resource;
}
