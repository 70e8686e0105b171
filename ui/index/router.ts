import { createBrowserRouter } from 'react-router-dom';
import { routeTable } from './routeTable';

export type AppRouter = ReturnType<typeof createBrowserRouter>;

/** Every route is a path at the root of the origin; the host answers unknown paths with the entry document. */
export function createAppRouter(): AppRouter {
  return createBrowserRouter(routeTable, { basename: '/' });
}
