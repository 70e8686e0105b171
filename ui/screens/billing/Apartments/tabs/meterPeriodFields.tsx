import { Field } from '../../../../kit/Field';
import { Select } from '../../../../kit/Select';
import { MONTH_NAMES } from '../../../../core/dates';
import { yearChoices } from '../../../../domain/meterCards/meterCards';

const MONTHS = MONTH_NAMES.map((name, index) => ({ value: String(index + 1), label: name }));

/** Month and year of a reading, the years offered being next year, this one and the two before. */
export function MeterPeriodFields({
  year,
  month,
  yearError,
  monthError,
  onChange,
}: {
  year: string;
  month: string;
  yearError?: string | undefined;
  monthError?: string | undefined;
  onChange: (change: { year?: string; month?: string }) => void;
}) {
  const years = yearChoices().map((y) => ({ value: String(y), label: String(y) }));
  if (!years.some((option) => option.value === year)) years.push({ value: year, label: year });
  return (
    <div className="meters-tab__pair">
      <Field label="Luna" error={monthError}>
        <Select options={MONTHS} value={month} onChange={(value) => onChange({ month: value })} />
      </Field>
      <Field label="Anul" error={yearError}>
        <Select options={years} value={year} onChange={(value) => onChange({ year: value })} />
      </Field>
    </div>
  );
}
