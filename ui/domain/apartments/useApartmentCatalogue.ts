import { useCallback, useEffect, useRef, useState } from 'react';
import { buildCatalogue, catalogueError, type CatalogueState } from './apartmentCatalogue';
import { loadStaircases } from '../staircases/staircaseCalls';
import { listApartments } from './apartmentCalls';

export interface ApartmentCatalogueHandle {
  state: CatalogueState;
  /** Starts loading; does nothing while loading or once ready, so a failed load can be retried. */
  load: () => void;
}

/** The staircases and apartments of the association, loaded on demand, once per screen. */
export function useApartmentCatalogue(): ApartmentCatalogueHandle {
  const [state, setState] = useState<CatalogueState>({ status: 'idle' });
  const status = useRef<CatalogueState['status']>('idle');
  const alive = useRef(true);
  useEffect(() => {
    alive.current = true;
    return () => {
      alive.current = false;
    };
  }, []);

  const load = useCallback(() => {
    if (status.current === 'loading' || status.current === 'ready') return;
    const settle = (next: CatalogueState) => {
      status.current = next.status;
      if (alive.current) setState(next);
    };
    settle({ status: 'loading' });
    Promise.all([listApartments(), loadStaircases()]).then(
      ([units, staircases]) => settle(buildCatalogue(units, staircases)),
      (error: unknown) => settle(catalogueError(error)),
    );
  }, []);

  return { state, load };
}
