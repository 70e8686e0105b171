// A month of bills and the register behind them, as the service answers, for tests and benchmarks.

export interface SampleMonthOptions {
  apartments: number;
  staircases?: readonly string[];
  categories?: number;
  year?: number;
  month?: number;
}

const CATEGORY_NAMES = [
  ['Apă rece', 'mc'],
  ['Apă caldă', 'mc'],
  ['Salubritate', 'persoane'],
  ['Energie electrică comună', 'ap.'],
  ['Administrare', 'ap.'],
  ['Curățenie', 'mp'],
  ['Gaz', 'mc'],
  ['Interfon', 'ap.'],
  ['Încălzire', 'Gcal'],
  ['Comision bancar', 'proporțional'],
  ['Salarii', 'ap.'],
  ['Diverse', ''],
] as const;

function money(bani: number): string {
  return (bani / 100).toFixed(2);
}

/** Apartment i of the sample: numbers restart on every staircase, amounts vary but stay reproducible. */
export function sampleMonth(options: SampleMonthOptions): { bills: unknown[]; apartments: unknown[] } {
  const staircases = options.staircases ?? ['1', '2', '3'];
  const categories = CATEGORY_NAMES.slice(0, options.categories ?? 5);
  const year = options.year ?? 2026;
  const month = options.month ?? 3;
  const perStaircase = Math.ceil(options.apartments / staircases.length);
  const bills: unknown[] = [];
  const apartments: unknown[] = [];
  for (let i = 0; i < options.apartments; i++) {
    const staircase = staircases[Math.floor(i / perStaircase)] ?? '1';
    const number = String((i % perStaircase) + 1);
    const persons = (i % 4) + 1;
    const lines = categories.map(([name, unit], index) => {
      const amount = 1000 + ((i * 37 + index * 113) % 9000);
      const metered = unit === 'mc' || unit === 'Gcal';
      return {
        sort_order: index,
        description: `${name} martie`,
        category_name: name,
        quantity: metered ? ((i % 7) + 0.5).toFixed(3) : unit ? String(persons) : null,
        unit,
        unit_price: '12.3400',
        amount: money(amount),
      };
    });
    const expenses = lines.reduce((sum, line) => sum + Math.round(Number(line.amount) * 100), 0);
    const repair = 500;
    const rolling = i % 5 === 0 ? 0 : 250;
    const carried = i % 3 === 0 ? 4567 : 0;
    const penalties = i % 9 === 0 ? 123 : 0;
    const due = expenses + repair + rolling + carried + penalties;
    const paid = i % 2 === 0 ? Math.min(due, 10000) : 0;
    const owner = i === 0 ? 'Ştefan Ţăranu' : `Proprietar ${staircase}-${number}`;
    bills.push({
      id: i + 1,
      period: { year, month },
      apartment: { id: i + 1, number, building: 'A1', staircase, type: 'apartment' },
      issue_date: `${year}-0${month}-05`,
      due_date: `${year}-0${month}-25`,
      total_amount: money(expenses),
      repair_fund: money(repair),
      rolling_fund: money(rolling),
      balance_brought_forward: money(carried),
      penalties: money(penalties),
      total_due: money(due),
      total_paid: money(paid),
      status: paid >= due ? 'paid' : 'generated',
      person_count: persons,
      paperless_slips: i % 10 === 0,
      line_items: lines,
    });
    apartments.push({
      id: i + 1,
      number,
      surface_mp: (40 + (i % 30)).toFixed(2),
      shares: ((40 + (i % 30)) / 100).toFixed(4),
      staircase: { id: staircases.indexOf(staircase) + 1, name: staircase, building: { id: 1, name: 'A1' } },
      residents: [{ name: owner, is_owner: true }],
    });
  }
  return { bills, apartments };
}
