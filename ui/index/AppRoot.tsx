import { useEffect } from 'react';
import { RouterProvider } from 'react-router-dom';
import type { AppRouter } from './router';

export interface AppRootProps {
  router: AppRouter;
  onMounted: () => void;
}

/** The application's root: the router over the route table. Session restore joins it with sign-in. */
export function AppRoot({ router, onMounted }: AppRootProps) {
  useEffect(onMounted, [onMounted]);
  return <RouterProvider router={router} />;
}
