import { act, render, screen, waitFor } from '@testing-library/react';
import { MemoryRouter } from 'react-router-dom';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installHeldFetch, type HeldRequest } from '../../../core/testing/heldFetch';
import { ResidentHome } from './ResidentHome';

const processing = { id: 7, period: { label: 'Martie 2026' }, due_date: '2026-04-15', payable_amount: '120.00', status: 'sent', pending_payment: { payment_id: 'p-1' } };
const settled = { ...processing, pending_payment: null, status: 'paid', payable_amount: '0' };

let bills: unknown[] = [processing];
let summaryFails = true;

function answer(request: HeldRequest) {
  const path = request.url.pathname;
  if (path.endsWith('/dashboard')) {
    if (summaryFails) request.reply(500, { message: 'Serviciul nu răspunde.' });
    else request.reply(200, { current_balance: '120.00', current_credit: '0', unpaid_bills_count: 1 });
  } else if (path.endsWith('/bills')) request.reply(200, { data: bills, meta: { current_page: 1, last_page: 1 } });
  else if (path.endsWith('/payments/online-available')) request.reply(200, { online_payments_available: true });
  else if (path.endsWith('/me/paperless')) request.reply(200, []);
  else request.reply(404, { message: 'Resursa căutată nu există.' });
}

const calls = (held: ReturnType<typeof installHeldFetch>, suffix: string) => held.requests.filter((request) => request.url.pathname.endsWith(suffix));

beforeEach(() => {
  bills = [processing];
  summaryFails = true;
  vi.useFakeTimers({ shouldAdvanceTime: true });
});

afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

describe('the resident home', () => {
  it('lists the bills when the figures fail, offers a retry, and without an apartment asks for one', async () => {
    const held = installHeldFetch(answer);
    render(<ResidentHome />, { wrapper: MemoryRouter });
    await screen.findByText('Nu am putut încărca panoul');
    expect(await screen.findByText('Plată în procesare')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: /Încearcă din nou/ })).toBeInTheDocument();
    const pay = await screen.findByRole('button', { name: /Plătește online/ });
    expect(pay).toBeDisabled();
    expect(pay).toHaveTextContent('Alege întâi un apartament');
    for (const request of [...calls(held, '/dashboard'), ...calls(held, '/bills')]) expect(request.url.searchParams.has('apartment_id')).toBe(false);
  });

  it('reloads the bills every 15 seconds while one is processing, and stops once none is', async () => {
    summaryFails = false;
    const held = installHeldFetch(answer);
    render(<ResidentHome />, { wrapper: MemoryRouter });
    await screen.findByText('Plată în procesare');
    expect(calls(held, '/bills')).toHaveLength(1);
    await act(() => vi.advanceTimersByTimeAsync(14_000));
    expect(calls(held, '/bills')).toHaveLength(1);
    bills = [settled];
    await act(() => vi.advanceTimersByTimeAsync(1_000));
    await screen.findByText('Plătită');
    expect(calls(held, '/bills')).toHaveLength(2);
    await act(() => vi.advanceTimersByTimeAsync(45_000));
    expect(calls(held, '/bills')).toHaveLength(2);
  });

  it('asks for online payments again when the window regains focus', async () => {
    const held = installHeldFetch(answer);
    render(<ResidentHome />, { wrapper: MemoryRouter });
    await waitFor(() => expect(calls(held, '/payments/online-available')).toHaveLength(1));
    act(() => void window.dispatchEvent(new Event('focus')));
    await waitFor(() => expect(calls(held, '/payments/online-available')).toHaveLength(2));
  });
});
