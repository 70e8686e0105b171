import { periodLabel } from '../dates';
import { useWorkPeriod } from '../useWorkPeriod';
import { WorkPeriod } from '../WorkPeriod';
import { IconButton } from '../../kit/IconButton';

/** The working month shared by the billing, meter and accounting screens. */
export function WorkMonthSwitcher() {
  const period = useWorkPeriod();
  return (
    <div className="shell-month" role="group" aria-label="Luna de lucru">
      <IconButton label="Luna anterioară" icon="chevron-left" size="sm" onClick={() => WorkPeriod.shift(-1)} />
      <span className="shell-month__label">{periodLabel(period.year, period.month)}</span>
      <IconButton label="Luna următoare" icon="chevron-right" size="sm" onClick={() => WorkPeriod.shift(1)} />
    </div>
  );
}
