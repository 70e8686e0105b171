import type { RouteObject } from 'react-router-dom';
import { RouteError } from './RouteError';
import { StartPage } from './StartPage';

/** The one list of the application's routes; screens are added here as they arrive. */
export const routeTable: RouteObject[] = [
  {
    path: '/',
    errorElement: <RouteError />,
    children: [
      { index: true, element: <StartPage /> },
      // Until the screens arrive, any address (a reloaded "/dashboard") still lands on a working page.
      { path: '*', element: <StartPage /> },
    ],
  },
];
