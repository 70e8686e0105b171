import { describe, expect, it } from 'vitest';
import { recentYears } from './PeriodPicker';

describe('recentYears', () => {
  const today = new Date(2026, 11, 16);
  it.each([
    [2026, {}, [2027, 2026, 2025, 2024, 2023]],
    [2026, { back: 4 }, [2027, 2026, 2025, 2024, 2023, 2022]],
    // A period far back stays choosable, in its place among the others.
    [2019, { back: 2 }, [2027, 2026, 2025, 2024, 2019]],
    [2030, { ahead: 0, back: 1 }, [2030, 2026, 2025]],
  ])('shown %i with %o', (shown, range, expected) => {
    expect(recentYears(shown, range, today)).toEqual(expected);
  });
});
