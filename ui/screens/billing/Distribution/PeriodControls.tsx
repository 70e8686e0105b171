import { Button } from '../../../kit/Button';
import { Select } from '../../../kit/Select';
import { MONTH_NAMES } from '../../../core/dates';
import type { Period } from '../../../core/WorkPeriod';

export function PeriodControls({ period, onChange, onShift }: { period: Period; onChange: (period: Period) => void; onShift: (months: number) => void }) {
  const thisYear = new Date().getFullYear();
  const years = [thisYear + 1, thisYear, thisYear - 1, thisYear - 2];
  if (!years.includes(period.year)) years.push(period.year);
  return (
    <div className="distribution-period">
      <Button variant="ghost" size="sm" aria-label="Luna anterioară" title="Luna anterioară ([)" onClick={() => onShift(-1)}>
        ‹
      </Button>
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
        options={years.map((year) => ({ value: year, label: String(year) }))}
        onChange={(year) => onChange({ ...period, year: Number(year) })}
      />
      <Button variant="ghost" size="sm" aria-label="Luna următoare" title="Luna următoare (])" onClick={() => onShift(1)}>
        ›
      </Button>
    </div>
  );
}
