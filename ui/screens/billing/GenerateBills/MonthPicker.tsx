import { MONTH_NAMES } from '../../../core/dates';
import type { Period } from '../../../core/WorkPeriod';
import { Select } from '../../../kit/Select';

/** Next year down to four years ago, plus the chosen year when it lies further back. */
function yearChoices(chosen: number): number[] {
  const thisYear = new Date().getFullYear();
  const years = Array.from({ length: 6 }, (_, index) => thisYear + 1 - index);
  if (!years.includes(chosen)) years.push(chosen);
  return years;
}

export function MonthPicker({ period, onChange }: { period: Period; onChange: (period: Period) => void }) {
  return (
    <div className="generate-bills-period">
      <Select
        size="sm"
        aria-label="Luna"
        value={period.month}
        options={MONTH_NAMES.map((name, index) => ({ value: index + 1, label: name }))}
        onChange={(month) => onChange({ ...period, month: Number(month) })}
      />
      <Select
        size="sm"
        aria-label="Anul"
        value={period.year}
        options={yearChoices(period.year).map((year) => ({ value: year, label: String(year) }))}
        onChange={(year) => onChange({ ...period, year: Number(year) })}
      />
    </div>
  );
}
