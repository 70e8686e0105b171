import { render, screen } from '@testing-library/react';
import { createMemoryRouter, matchRoutes, RouterProvider } from 'react-router-dom';
import { describe, expect, it } from 'vitest';
import { APPLICATION_ROUTES } from '../core/applicationRoutes';
import { moduleCatalogue } from '../core/moduleCatalogue';
import { quickActions } from '../core/quickActions';
import { hasScreen } from './applicationScreens';
import { routeTable } from './routeTable';

describe('route table and catalogue', () => {
  it('has every catalogue route and every quick action route among the application routes', () => {
    expect(moduleCatalogue).toHaveLength(77);
    const routes = new Set(APPLICATION_ROUTES);
    expect(moduleCatalogue.filter((module) => !routes.has(module.route)).map((module) => module.id)).toEqual([]);
    // A quick action may carry a query that tells its screen what to open.
    const pathOf = (route: string) => route.split('?')[0] ?? route;
    expect(quickActions.filter((action) => !routes.has(pathOf(action.route))).map((action) => action.id)).toEqual([]);
  });

  it('marks an entry ready exactly when its route has a screen, so the menu never leads to a missing one', () => {
    const mismatched = moduleCatalogue.filter((module) => module.ready !== hasScreen(module.route));
    expect(mismatched.map((module) => module.id)).toEqual([]);
  });

  it('the sign-in page links only to pages that exist', async () => {
    render(<RouterProvider router={createMemoryRouter(routeTable, { initialEntries: ['/login'] })} />);
    await screen.findByRole('button', { name: 'Autentificare' });
    const targets = [...document.querySelectorAll('a[href^="/"]')].map((link) => link.getAttribute('href') ?? '');
    expect(targets).toContain('/forgot-password');
    // An unknown path falls through to the catch-all route, which sends the user elsewhere.
    expect(targets.filter((href) => matchRoutes(routeTable, href)?.at(-1)?.route.path === '*')).toEqual([]);
    expect(screen.queryByText('Creează cont')).toBeNull();
  });
});
