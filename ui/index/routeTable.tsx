import { Navigate, type RouteObject } from 'react-router-dom';
import { APPLICATION_ROUTES } from '../core/applicationRoutes';
import { Page } from '../kit/Page';
import { APPLICATION_SCREENS } from './applicationScreens';
import { lazyScreen } from './lazyScreen';
import { RequireSession } from './RequireSession';
import { RouteError } from './RouteError';

const LANDING = '/dashboard';
const toDashboard = <Navigate to={LANDING} replace />;

/** A built screen; the landing page stays an empty page until its screen exists; any other route goes there. */
function applicationPage(path: string) {
  const screen = APPLICATION_SCREENS[path];
  if (screen) return screen;
  return path === LANDING ? <Page /> : toDashboard;
}

/** The one list of the application's routes: public account pages, then every application page behind the guard. */
export const routeTable: RouteObject[] = [
  {
    path: '/',
    errorElement: <RouteError />,
    children: [
      { index: true, element: toDashboard },
      { path: 'login', element: lazyScreen(() => import('../screens/auth/Login/Login'), 'Login') },
      { path: 'forgot-password', element: lazyScreen(() => import('../screens/auth/ForgotPassword'), 'ForgotPassword') },
      // One route for both link shapes, so that removing the token from the address keeps the page.
      { path: 'reset-password/:token?', element: lazyScreen(() => import('../screens/auth/ResetPassword'), 'ResetPassword') },
      { path: 'privacy-consent', element: lazyScreen(() => import('../screens/auth/PrivacyConsent'), 'PrivacyConsent') },
      { path: 'auth/desktop', element: lazyScreen(() => import('../screens/auth/DesktopAuthLanding'), 'DesktopAuthLanding') },
      { path: 'auth/google-complete', element: lazyScreen(() => import('../screens/auth/DesktopAuthLanding'), 'DesktopAuthLanding') },
      {
        element: <RequireSession />,
        children: APPLICATION_ROUTES.map((path) => ({ path: path.slice(1), element: applicationPage(path) })),
      },
      { path: '*', element: toDashboard },
    ],
  },
];
