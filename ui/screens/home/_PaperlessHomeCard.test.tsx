import { render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { MemoryRouter } from 'react-router-dom';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { AuthState } from '../../core/AuthState';
import { installHeldFetch, type HeldRequest } from '../../core/testing/heldFetch';
import { PROMO_STORAGE_KEY } from '../../domain/paperless/paperless';
import { ToastStack } from '../../kit/ToastStack';
import { PaperlessHomeCard } from './_PaperlessHomeCard';

let tenants = 0;

/** Each test in its own association, so the shared state read by an earlier test is not reused. */
function start(rows: unknown[], put: (request: HeldRequest) => void = (request) => request.reply(200, rows)) {
  AuthState.selectTenant(`t${++tenants}`);
  AuthState.selectApartment(11);
  return installHeldFetch((request) => (request.method === 'PUT' ? put(request) : request.reply(200, rows)));
}

function show(latestBill: { id: number; periodLabel: string } | null = null) {
  render(
    <MemoryRouter>
      <PaperlessHomeCard latestBill={latestBill} />
      <ToastStack />
    </MemoryRouter>,
  );
}

afterEach(() => {
  vi.unstubAllGlobals();
  window.localStorage.clear();
});

const onPaper = [{ apartment_id: 11, number: '12', paperless_slips: false }];

describe('the paper-slip home card', () => {
  it('offers the latest slip when the apartment is online only', async () => {
    start([{ apartment_id: 11, number: '12', paperless_slips: true }]);
    show({ id: 5, periodLabel: 'Martie 2026' });
    await screen.findByText('Fluturașul tău e doar online');
    expect(screen.getByText('Cel mai recent: Martie 2026.')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: /Descarcă fluturașul/ })).toBeInTheDocument();
  });

  it('switches the apartment to online only after the confirmation', async () => {
    const held = start(onPaper);
    show();
    await userEvent.click(await screen.findByRole('button', { name: /Activează fluturașul online/ }));
    await userEvent.click(await screen.findByRole('button', { name: 'Activează' }));
    await screen.findByText('Fluturașul rămâne doar online');
    const put = held.requests.find((request) => request.method === 'PUT');
    expect(put?.url.pathname).toMatch(/\/me\/paperless$/);
    await screen.findByText('Fluturașul tău e doar online');
  });

  it('goes back to paper and says so when the service refuses', async () => {
    start(onPaper, (request) => request.reply(422, { message: 'Apartamentul nu este al tău.' }));
    show();
    await userEvent.click(await screen.findByRole('button', { name: /Activează fluturașul online/ }));
    await userEvent.click(await screen.findByRole('button', { name: 'Activează' }));
    await screen.findByText('Nu am putut salva opțiunea');
    await waitFor(() => expect(screen.getByText('Fluturașul lunar, direct în cont')).toBeInTheDocument());
  });

  it('stays away once dismissed, remembering it for the association', async () => {
    start(onPaper);
    show();
    await userEvent.click(await screen.findByRole('button', { name: 'Nu acum' }));
    expect(screen.queryByText('Fluturașul lunar, direct în cont')).not.toBeInTheDocument();
    expect(Object.keys(JSON.parse(window.localStorage.getItem(PROMO_STORAGE_KEY) ?? '{}') as object)).toEqual([`t${tenants}`]);
  });
});
