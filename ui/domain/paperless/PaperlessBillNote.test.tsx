import { render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { AuthState } from '../../core/AuthState';
import { installHeldFetch } from '../../core/testing/heldFetch';
import { PaperlessBillNote } from './PaperlessBillNote';

let tenants = 0;
const ROWS = [
  { apartment_id: 11, number: '12', paperless_slips: true },
  { apartment_id: 21, number: '12', paperless_slips: false },
];

afterEach(() => vi.unstubAllGlobals());

describe('the paper-slip note on a bill', () => {
  it.each([
    ['the online-only apartment by id', 11, 'Apartamentul 12 primește fluturașul doar online.', /Descarcă fluturașul/],
    ['the same number on another staircase', 21, 'Poți primi fluturașul doar online, în cont, fără hârtie.', /Activează fluturașul online/],
  ])('%s', async (_, apartmentId, text, button) => {
    AuthState.selectTenant(`note-${++tenants}`);
    installHeldFetch((request) => request.reply(200, ROWS));
    render(<PaperlessBillNote number="12" apartmentId={apartmentId} bill={{ id: 3, periodLabel: 'Martie 2026' }} />);
    await screen.findByText(text);
    expect(screen.getByRole('button', { name: button })).toBeInTheDocument();
  });

  it('says nothing on a bill of an apartment that is not the user’s', async () => {
    AuthState.selectTenant(`note-${++tenants}`);
    const held = installHeldFetch((request) => request.reply(200, ROWS));
    const { container } = render(<PaperlessBillNote number="40" bill={{ id: 3, periodLabel: 'Martie 2026' }} />);
    await vi.waitFor(() => expect(held.requests).toHaveLength(1));
    await new Promise((resolve) => setTimeout(resolve, 20));
    expect(container).toBeEmptyDOMElement();
  });
});
