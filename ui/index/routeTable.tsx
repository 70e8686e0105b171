import { Navigate, type RouteObject } from 'react-router-dom';
import { ForgotPassword } from '../screens/auth/ForgotPassword';
import { DesktopAuthLanding } from '../screens/auth/DesktopAuthLanding';
import { Login } from '../screens/auth/Login/Login';
import { PrivacyConsent } from '../screens/auth/PrivacyConsent';
import { ResetPassword } from '../screens/auth/ResetPassword';
import { APPLICATION_ROUTES } from './applicationRoutes';
import { PendingScreen } from './PendingScreen';
import { RequireSession } from './RequireSession';
import { RouteError } from './RouteError';

const toDashboard = <Navigate to="/dashboard" replace />;

/** The one list of the application's routes: public account pages, then every application page behind the guard. */
export const routeTable: RouteObject[] = [
  {
    path: '/',
    errorElement: <RouteError />,
    children: [
      { index: true, element: toDashboard },
      { path: 'login', element: <Login /> },
      { path: 'forgot-password', element: <ForgotPassword /> },
      // One route for both link shapes, so that removing the token from the address keeps the page.
      { path: 'reset-password/:token?', element: <ResetPassword /> },
      { path: 'privacy-consent', element: <PrivacyConsent /> },
      { path: 'auth/desktop', element: <DesktopAuthLanding /> },
      { path: 'auth/google-complete', element: <DesktopAuthLanding /> },
      {
        element: <RequireSession />,
        children: APPLICATION_ROUTES.map((path) => ({ path: path.slice(1), element: <PendingScreen /> })),
      },
      { path: '*', element: toDashboard },
    ],
  },
];
