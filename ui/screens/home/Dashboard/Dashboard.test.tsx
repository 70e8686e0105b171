import { act, fireEvent, render, screen } from '@testing-library/react';
import { MemoryRouter } from 'react-router-dom';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { ApiError } from '../../../core/ApiError';
import { markDataChanged } from '../../../core/dataChanged';
import { readAdminDashboard } from '../../../domain/dashboard/dashboardRead';
import { readResidentDashboard } from '../../../domain/dashboard/residentRead';
import { Dashboard } from './Dashboard';

const calls: { admin: boolean[]; resident: number } = { admin: [], resident: 0 };
let adminAnswer: () => Promise<unknown> = () => Promise.resolve({ kpis: { apartments: 3, billed_this_month: 10 } });

vi.mock('../../../core/PermissionStore', () => ({
  PermissionStore: { ensure: () => Promise.resolve({}), canSeeAdminMenu: true, feat: () => false, subscribe: () => () => undefined, getState: () => ({}) },
}));
vi.mock('../../../core/usePermissions', () => ({ usePermissions: () => ({}) }));
vi.mock('../../../domain/dashboard/dashboardCalls', () => {
  const never = () => new Promise(() => undefined);
  return {
    loadAdminDashboard: (fresh: boolean) => {
      calls.admin.push(fresh);
      return adminAnswer().then(readAdminDashboard);
    },
    loadResidentDashboard: () => {
      calls.resident += 1;
      return Promise.resolve(readResidentDashboard({ current_balance: 0 }));
    },
    loadCashflow: never,
    loadExpenseAnalysis: never,
    loadDebtorAnalysis: never,
    loadApartmentHistory: never,
    loadReadingsProgress: never,
    loadInvoiceRemainders: never,
    loadSendingStatus: never,
  };
});

const settle = () => act(() => new Promise((resolve) => setTimeout(resolve, 0)));

function show() {
  render(
    <MemoryRouter>
      <Dashboard />
      <input aria-label="Caută" />
    </MemoryRouter>,
  );
}

describe('the dashboard', () => {
  beforeEach(() => {
    calls.admin.length = 0;
    calls.resident = 0;
    sessionStorage.clear();
    adminAnswer = () => Promise.resolve({ kpis: { apartments: 3, billed_this_month: 10 } });
  });

  it('asks for a fresh board once after a write elsewhere, and again only when asked or written to', async () => {
    sessionStorage.setItem('treplinor.dashboardDirty', '1');
    show();
    await screen.findByText('Cifrele asociației');
    expect(calls.admin).toEqual([true]);

    // Only a write raises the flag; an event without it (another tab's read) loads nothing.
    window.dispatchEvent(new Event('treplinor:data-changed'));
    await settle();
    expect(calls.admin).toEqual([true]);

    act(() => markDataChanged('POST'));
    await settle();
    expect(calls.admin).toEqual([true, true]);

    fireEvent.keyDown(screen.getByRole('textbox', { name: 'Caută' }), { key: 'r' });
    fireEvent.keyDown(window, { key: 'r', ctrlKey: true });
    await settle();
    expect(calls.admin).toEqual([true, true]);

    fireEvent.keyDown(window, { key: 'R' });
    await settle();
    fireEvent.click(screen.getByRole('button', { name: /Reîmprospătează/ }));
    await settle();
    expect(calls.admin).toEqual([true, true, true, true]);
  });

  it('shows the resident view when the service refuses the administrator board', async () => {
    adminAnswer = () => Promise.reject(new ApiError('Acces interzis', 403));
    show();
    await screen.findByText('Apartamentul tău');
    expect(calls).toEqual({ admin: [false], resident: 1 });
  });

  it('shows any other failure as the page error, with a retry', async () => {
    adminAnswer = () => Promise.reject(new ApiError('Serviciul nu răspunde', 500));
    show();
    await screen.findByText('Nu am putut încărca panoul');
    expect(calls.resident).toBe(0);
    adminAnswer = () => Promise.resolve({ actions: [{ severity: 'danger', title: 'Restanțe mari' }] });
    fireEvent.click(screen.getByRole('button', { name: 'Încearcă din nou' }));
    await screen.findByText('Restanțe mari');
  });
});
