import { MONTH_NAMES } from '../core/dates';
import type { Period } from '../core/WorkPeriod';
import { Button } from './Button';
import { cx } from './cx';
import { Select } from './Select';
import './controls.css';

const MONTH_OPTIONS = MONTH_NAMES.map((name, index) => ({ value: index + 1, label: name }));

/** Newest first, from `ahead` years after this one down to `back` before it; the shown year is always offered. */
export function recentYears(shown: number, { ahead = 1, back = 3 }: { ahead?: number; back?: number } = {}, today = new Date()): number[] {
  const now = today.getFullYear();
  const years = new Set<number>([shown]);
  for (let year = now + ahead; year >= now - back; year -= 1) years.add(year);
  return [...years].sort((a, b) => b - a);
}

type PeriodPickerProps = {
  period: Period;
  onChange: (period: Period) => void;
  /** The year choices; the chosen year is added when missing, so a far period still shows. */
  years: readonly number[];
  size?: 'sm' | 'md';
  labels?: { month: string; year: string };
  /** Given, the picker carries previous/next month buttons. */
  onShift?: (months: number) => void;
  className?: string;
};

/** The month and year choice every month-based screen uses. */
export function PeriodPicker({ period, onChange, years, size, labels = { month: 'Luna', year: 'Anul' }, onShift, className }: PeriodPickerProps) {
  const yearOptions = (years.includes(period.year) ? years : [...years, period.year]).map((year) => ({ value: year, label: String(year) }));
  return (
    <div className={cx('period-picker', className)}>
      {onShift && (
        <Button variant="ghost" size="sm" aria-label="Luna anterioară" title="Luna anterioară ([)" onClick={() => onShift(-1)}>
          ‹
        </Button>
      )}
      <Select size={size} aria-label={labels.month} value={period.month} options={MONTH_OPTIONS} onChange={(month) => onChange({ ...period, month: Number(month) })} />
      <Select size={size} aria-label={labels.year} value={period.year} options={yearOptions} onChange={(year) => onChange({ ...period, year: Number(year) })} />
      {onShift && (
        <Button variant="ghost" size="sm" aria-label="Luna următoare" title="Luna următoare (])" onClick={() => onShift(1)}>
          ›
        </Button>
      )}
    </div>
  );
}
