import { describe, expect, it } from 'vitest';
import { blockedLine, preGenerationChecks, serviceCheckText, type CheckInput } from './generationChecks';
import { remainingBani, toGenerationChecks, toReadingsProgress } from './generationTypes';
import { monthExpense } from '../distribution/testing/monthExpense';

const invoice = monthExpense;

const base: CheckInput = {
  period: { year: 2026, month: 3 },
  expenses: [invoice(1), invoice(2, { monthly_amount: 23450 })],
  progress: { submitted: 5, total_with_meters: 5, missing: [] },
  periods: [],
  serviceChecks: { ok: true, blockers: [], warnings: [] },
  billCount: 0,
};

const byKey = (input: Partial<CheckInput>, key: string) => {
  const found = preGenerationChecks({ ...base, ...input }).find((item) => item.key === key);
  if (!found) throw new Error(`no ${key} check`);
  return found;
};

describe('the pre-generation checks', () => {
  it('come in their order, all clear for a complete open month', () => {
    const checks = preGenerationChecks(base);
    expect(checks.map((item) => item.key)).toEqual(['invoices', 'readings', 'accounting', 'previous', 'service', 'bills']);
    expect(checks.map((item) => item.tone)).toEqual(['ok', 'ok', 'ok', 'warn', 'ok', 'ok']);
    expect(checks[0]?.title).toBe('2 facturi, toate repartizate');
    expect(checks[0]?.detail).toBe('1.234,50 lei intră în lista lunii.');
    expect(checks[3]?.title).toBe('Februarie 2026 nu e închisă');
    expect(blockedLine(checks)).toBeNull();
  });

  it.each<[string, Partial<CheckInput>, string, string, string, boolean]>([
    ['no invoice blocks', { expenses: [] }, 'invoices', 'danger', 'Nicio factură de furnizor pentru luna aleasă', true],
    [
      'an invoice with a ban left warns',
      { expenses: [invoice(1, { remaining: 1 }), invoice(2)] },
      'invoices',
      'warn',
      '1 factură cu sume nerepartizate',
      false,
    ],
    ['progress unknown', { progress: null }, 'readings', 'neutral', 'Indexuri: nu am putut verifica', false],
    ['no meters to read', { progress: { submitted: 0, total_with_meters: 0, missing: [] } }, 'readings', 'neutral', 'Niciun apartament cu contor de citit', false],
    [
      'readings missing',
      { progress: { submitted: 3, total_with_meters: 12, missing: ['1', '2', '3', '4', '5', '6', '7', '8', '9'] } },
      'readings',
      'warn',
      'Indexuri: 3 din 12 apartamente',
      false,
    ],
    ['a closed month blocks', { periods: [{ year: 2026, month: 3, status: 'closed' }] }, 'accounting', 'danger', 'Martie 2026 este închisă contabil', true],
    ['periods unknown', { periods: null }, 'accounting', 'neutral', 'Starea contabilă a lunii: fără informații', false],
    ['a closed previous month', { periods: [{ year: 2026, month: 2, status: 'closed' }] }, 'previous', 'ok', 'Februarie 2026 este închisă', false],
    ['previous month unknown', { periods: null }, 'previous', 'neutral', 'Luna anterioară: fără informații de închidere', false],
    [
      'January looks at the December before',
      { period: { year: 2026, month: 1 }, periods: [{ year: 2025, month: 12, status: 'closed' }] },
      'previous',
      'ok',
      'Decembrie 2025 este închisă',
      false,
    ],
    ['existing bills', { billCount: 21 }, 'bills', 'warn', '21 de liste deja generate pentru Martie 2026', false],
  ])('%s', (_, input, key, tone, title, blocks) => {
    const found = byKey(input, key);
    expect([found.tone, found.title, found.blocks]).toEqual([tone, title, blocks]);
  });

  it('lists the first eight missing apartments, then an ellipsis', () => {
    const detail = byKey({ progress: { submitted: 3, total_with_meters: 12, missing: ['1', '2', '3', '4', '5', '6', '7', '8', '9'] } }, 'readings').detail;
    expect(detail).toBe('Lipsesc 1, 2, 3, 4, 5, 6, 7, 8…. Fără index, apartamentul primește 0 pe coloanele de consum.');
  });

  it('turns the service blockers and warnings into checks, and the first blocker stops generation', () => {
    const serviceChecks = toGenerationChecks({
      ok: false,
      blockers: [{ code: 'quota_sum_mismatch', message: 'Cotele blocului M5 însumează 98%.', count: 1, items: [{ label: 'Bloc M5' }] }],
      warnings: [
        {
          code: 'consumption_missing',
          message: 'Fără citire la „Apă rece”.',
          count: 6,
          items: [1, 2, 3, 4, 5, 6].map((id) => ({ label: `Ap. ${id}`, apartment_id: id, utility_type_id: 3 })),
        },
        { code: 'consumption_average', message: 'Media automată.', count: 1, items: [] },
        { code: 'persons_high', message: 'Prea multe persoane.', count: 1, items: [{ group: 'Scara A' }] },
      ],
    });
    const checks = preGenerationChecks({ ...base, serviceChecks }).filter((item) => item.key.startsWith('service'));
    expect(checks.map((item) => [item.tone, item.title, item.blocks])).toEqual([
      ['danger', 'Date de repartizare greșite', true],
      ['warn', '6 apartamente fără citire și fără convenție · Apă rece', false],
      ['warn', '1 apartament facturate pe media automată', false],
      ['warn', 'Date de repartizare de verificat', false],
    ]);
    // Quota sums name buildings, so their items are not repeated after the message.
    expect(checks[0]?.detail).toBe('Cotele blocului M5 însumează 98%. Corectează la „Parametri apartamente” sau „Apartamente”, apoi revino.');
    expect(checks[1]?.detail).toBe('Fără citire la „Apă rece”. (Ap. 1, Ap. 2, Ap. 3, Ap. 4…)');
    expect(checks[1]?.actions).toEqual([{ kind: 'convention', apartmentIds: [1, 2, 3, 4, 5, 6], utilityTypeId: 3 }, { kind: 'readings' }]);
    expect(checks[3]?.detail).toBe('Prea multe persoane. (Scara A)');

    const all = preGenerationChecks({ ...base, expenses: [], serviceChecks });
    expect(blockedLine(all)).toBe(
      'Generarea e blocată: Nicio factură de furnizor pentru luna aleasă. Serverul refuză generarea fără facturi. Înregistrează-le întâi la „Facturi furnizori”.',
    );
  });

  it('does not repeat what the screen shows from its own data', () => {
    const serviceChecks = toGenerationChecks({
      ok: false,
      blockers: [
        { code: 'no_invoices', message: 'Nicio factură.', count: 0, items: [] },
        { code: 'month_closed', message: 'Perioada este închisă.', count: 1, items: [] },
      ],
      warnings: [
        { code: 'bills_exist', message: 'Există liste.', count: 3, items: [] },
        { code: 'invoices_undistributed', message: 'Facturi nerepartizate.', count: 1, items: [{ label: 'F 1' }] },
      ],
    });
    const details = (periods: CheckInput['periods']) =>
      preGenerationChecks({ ...base, periods, serviceChecks }).filter((item) => item.key.startsWith('service')).map((item) => item.detail);
    // Without the accounting periods only the service knows that the month is closed.
    expect(details(null)).toEqual(['Perioada este închisă. Corectează la „Parametri apartamente” sau „Apartamente”, apoi revino.']);
    expect(details([{ year: base.period.year, month: base.period.month, status: 'closed' }])).toEqual([
      'Cotele însumează 100% pe clădire, iar valorile sunt în limite.',
    ]);
  });

  it('leaves the service check out until its answer arrives', () => {
    expect(preGenerationChecks({ ...base, serviceChecks: null }).map((item) => item.key)).toEqual(['invoices', 'readings', 'accounting', 'previous', 'bills']);
  });

  it('names at most four items of a check and no parentheses without names', () => {
    const item = { code: 'x', message: 'M.', count: 2, items: [{ label: '', group: '', apartment_id: null, utility_type_id: null }] };
    expect(serviceCheckText(item)).toBe('M.');
  });
});

describe('the answers the checks read', () => {
  it.each<[unknown, number]>([
    [0.009, 0],
    [0.01, 1],
    ['12.345', 1234],
    [null, 0],
  ])('an invoice remaining %s lei leaves %i bani', (value, bani) => {
    expect(remainingBani(value)).toBe(bani);
  });

  it('reads missing apartments as numbers or objects', () => {
    expect(toReadingsProgress({ submitted: '2', total_with_meters: 4, missing: [{ number: ' 7 ' }, 12, { number: '' }] })).toEqual({
      submitted: 2,
      total_with_meters: 4,
      missing: ['7', '12'],
    });
  });
});
