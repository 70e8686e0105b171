import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { toSimulation } from '../../../domain/penalties/penaltySimulation';
import { SimulationDialog } from './SimulationDialog';

const applied: [string, boolean][] = [];
let anomaly = true;

vi.mock('../../../domain/penalties/penaltyCalls', () => ({
  startSimulation: () =>
    Promise.resolve(
      toSimulation({
        preview_token: 'tok-1',
        totals: { apartments: 1, bills: 1, penalties_before: 1, penalties_after: 3.5, debt_delta: 10, unexplained: 7.5, anomaly, anomaly_apartments: 1 },
        data: [{ apartment_number: '12', penalties_after: 3.5, debt_delta: 10 }],
        meta: { current_page: 1, last_page: 1, total: 1 },
      }),
    ),
  simulationPage: () => Promise.reject(new Error('one page only')),
  applyCalculation: (token: string, confirm: boolean) => {
    applied.push([token, confirm]);
    return Promise.resolve({ message: null, billsProcessed: 1, debtDelta: 10 });
  },
}));

const confirmButton = () => screen.getByRole('button', { name: 'Confirmă și aplică' }) as HTMLButtonElement;

describe('the penalty simulation dialog', () => {
  beforeEach(() => {
    applied.length = 0;
  });

  it('keeps an anomalous simulation from being applied until the check is ticked, then sends the confirmation', async () => {
    anomaly = true;
    const onApplied = vi.fn();
    render(<SimulationDialog open onClose={() => undefined} onApplied={onApplied} />);
    await screen.findByText(/^Atenție: datoria totală variază cu 10,00 lei, dar penalizările variază doar cu 2,50 lei\. Diferența de 7,50 lei \(1 apartamente\)/);
    expect(confirmButton().disabled).toBe(true);
    fireEvent.click(screen.getByRole('checkbox', { name: 'Am verificat lanțul de liste și vreau să aplic totuși calcularea.' }));
    expect(confirmButton().disabled).toBe(false);
    fireEvent.click(confirmButton());
    await waitFor(() => expect(onApplied).toHaveBeenCalled());
    expect(applied).toEqual([['tok-1', true]]);
  });

  it('applies an ordinary simulation at once, without the anomaly confirmation', async () => {
    anomaly = false;
    const onApplied = vi.fn();
    render(<SimulationDialog open onClose={() => undefined} onApplied={onApplied} />);
    await screen.findByText('Pagina 1 din 1 · 1 apartamente');
    expect(screen.queryByRole('checkbox')).toBeNull();
    fireEvent.click(confirmButton());
    await waitFor(() => expect(onApplied).toHaveBeenCalled());
    expect(applied).toEqual([['tok-1', false]]);
  });
});
