import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { beforeEach, describe, expect, it } from 'vitest';
import { AuthState } from '../AuthState';
import { SessionStore } from '../SessionStore';
import type { Apartment } from '../tenancyTypes';
import { ApartmentSwitcher } from './ApartmentSwitcher';

const unit = (id: number, staircase: string): Apartment => ({ id, number: String(id - 100), building: { name: 'Bloc M5' }, staircase: { name: staircase } });

// A register longer than its first page: the apartment sought lies beyond it.
const REGISTER = Array.from({ length: 60 }, (_, i) => unit(101 + i, i < 59 ? 'Scara A' : 'Scara B'));
let wholeReads = 0;

function serveRegister(apartments: Apartment[]) {
  wholeReads = 0;
  AuthState.readApartmentsWith({
    first: (size) => Promise.resolve({ apartments: apartments.slice(0, size), total: apartments.length }),
    one: async (id) => {
      const found = apartments.find((apartment) => String(apartment.id) === id);
      if (!found) throw new Error('404');
      return found;
    },
    all: () => {
      wholeReads += 1;
      return Promise.resolve(apartments);
    },
  });
}

beforeEach(() => {
  localStorage.clear();
  SessionStore.tenantId = '5';
  AuthState.resetFromStorage();
});

describe('apartment switcher', () => {
  it('on a long register shows the count, reads the whole list when opened and finds an apartment beyond the first page', async () => {
    serveRegister(REGISTER);
    await act(() => AuthState.loadApartments());
    render(<ApartmentSwitcher />);
    const button = screen.getByRole('button', { name: 'Ap. 1 · Bloc M5 · Scara A (60)' });
    expect(wholeReads).toBe(0);

    await act(async () => fireEvent.click(button));
    expect(wholeReads).toBe(1);
    const field = screen.getByPlaceholderText('Caută apartamentul…');
    fireEvent.input(field, { target: { value: 'scara b' } });
    expect(within(screen.getByRole('listbox')).getAllByRole('option').map((option) => option.textContent)).toEqual(['Ap. 60 · Bloc M5 · Scara B']);
    expect(screen.getByText('1 din 60 · Enter alege primul')).toBeInTheDocument();
    const selection = AuthState.snapshot.selection;
    fireEvent.keyDown(field, { key: 'Enter' });
    expect(AuthState.apartmentId).toBe('160');
    expect(AuthState.snapshot.selection).toBe(selection + 1);
    expect(screen.getByRole('button', { name: 'Ap. 60 · Bloc M5 · Scara B (60)' })).toBeInTheDocument();
  });

  it('for a few apartments reads nothing more, and hides itself for one', async () => {
    serveRegister(REGISTER.slice(0, 3));
    await act(() => AuthState.loadApartments());
    const { unmount } = render(<ApartmentSwitcher />);
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Ap. 1 · Bloc M5 · Scara A (3)' })));
    expect(within(screen.getByRole('listbox')).getAllByRole('option')).toHaveLength(3);
    expect(screen.queryByText(/ din /)).toBeNull();
    expect(wholeReads).toBe(0);
    unmount();

    serveRegister(REGISTER.slice(0, 1));
    await act(() => AuthState.loadApartments());
    const { container } = render(<ApartmentSwitcher />);
    expect(container).toBeEmptyDOMElement();
  });
});
