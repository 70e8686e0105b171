import { cx } from './cx';
import './controls.css';

export type ProgressBarProps = {
  /** Filled part in percent (0–100). */
  value: number;
  /** Progress of unknown extent: drawn at `value` but not announced as a figure. */
  indeterminate?: boolean;
  label?: string;
  thin?: boolean;
  className?: string;
};

export function ProgressBar({ value, indeterminate = false, label, thin = false, className }: ProgressBarProps) {
  const width = Math.max(0, Math.min(100, value));
  return (
    <div
      className={cx('progress', thin && 'progress--thin', className)}
      role="progressbar"
      aria-label={label}
      aria-valuemin={0}
      aria-valuemax={100}
      aria-valuenow={indeterminate ? undefined : Math.round(width)}
    >
      <div className="progress__fill" style={{ width: `${width}%` }} />
    </div>
  );
}
