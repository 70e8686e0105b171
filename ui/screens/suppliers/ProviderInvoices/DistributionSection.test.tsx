import { render, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { DEFAULT_OPTIONS, newSplit } from '../../../domain/invoices/distributionOptions';
import { DistributionSection, type DistributionSectionProps } from './DistributionSection';

const props = (fields: Partial<DistributionSectionProps>): DistributionSectionProps => ({
  open: true,
  onToggle: () => undefined,
  options: DEFAULT_OPTIONS,
  onChange: () => undefined,
  categoryId: '2',
  categories: [{ id: 2, name: 'Curățenie', method: 'per_apartment' }],
  totalBani: 80000,
  period: { year: 2026, month: 11 },
  adding: true,
  catalogue: { status: 'ready', staircases: [{ id: 1, label: 'Bloc M5 · Scara A' }], apartments: [] },
  onRetryCatalogue: () => undefined,
  simulation: { status: 'idle' },
  onRetrySimulation: () => undefined,
  errors: {},
  ...fields,
});

describe('the distribution options section', () => {
  it('puts each error beside its field and lists those without one on top', () => {
    render(
      <DistributionSection
        {...props({
          options: { ...DEFAULT_OPTIONS, splitOn: true, splits: [newSplit(''), newSplit('50')] },
          errors: {
            eligible_units: 'Numărul de unități trebuie să fie un întreg de cel puțin 1.',
            'splits.0.percent': 'Scrie procentul liniei.',
            excluded_apartment_ids: 'Apartamentele alese nu sunt ale asociației.',
            splits: 'Împărțirea are nevoie de cel puțin două linii.',
          },
        })}
      />,
    );
    expect(screen.getByRole('alert').textContent).toBe('Împărțirea are nevoie de cel puțin două linii.');
    expect(screen.getByText('Scrie procentul liniei.')).toBeTruthy();
    expect(screen.getByText('Apartamentele alese nu sunt ale asociației.')).toBeTruthy();
    expect(screen.getByText('Numărul de unități trebuie să fie un întreg de cel puțin 1.')).toBeTruthy();
  });

  it('shows the category method, and offers splitting only to a new invoice', () => {
    const { rerender } = render(<DistributionSection {...props({})} />);
    expect(screen.getByText('În părți egale, pe apartament')).toBeTruthy();
    expect(screen.getByText('Împarte factura procentual')).toBeTruthy();
    rerender(<DistributionSection {...props({ adding: false, categoryId: '' })} />);
    expect(screen.getByText('Alege categoria de cheltuieli ca să vezi metoda.')).toBeTruthy();
    expect(screen.getByText('Împărțirea procentuală în mai multe înregistrări se face doar la adăugarea facturii.')).toBeTruthy();
  });
});
