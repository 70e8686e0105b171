import { useCallback } from 'react';
import { useNavigate } from 'react-router-dom';
import { moduleForRoute } from '../../../core/moduleCatalogue';

/** Whether the screen behind a route exists yet; rows and cards lead only to screens that do. */
export function routeIsReady(route: string): boolean {
  return moduleForRoute(route.split('?')[0] ?? route)?.ready === true;
}

/** Opens a route when its screen exists; undefined otherwise, so the caller draws no button. */
export function useOpenRoute(): (route: string | undefined) => (() => void) | undefined {
  const navigate = useNavigate();
  return useCallback((route) => (route !== undefined && routeIsReady(route) ? () => void navigate(route) : undefined), [navigate]);
}
