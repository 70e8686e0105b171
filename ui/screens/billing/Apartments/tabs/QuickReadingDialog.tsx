import { Field } from '../../../../kit/Field';
import { Input } from '../../../../kit/Input';
import { Segmented } from '../../../../kit/Segmented';
import { recordReading } from '../../../../domain/meterCards/meterCardCalls';
import type { UnitMeter } from '../../../../domain/meterCards/meterCards';
import { currentPeriod } from '../../../../domain/meters/meterLabels';
import {
  isJumpRefusal,
  READING_SERVICE_FIELDS,
  readingDefaults,
  readingPayload,
  validateReading,
  type ReadingField,
  type ReadingKind,
  type ReadingValues,
} from '../../../../domain/meterCards/meterForms';
import { MeterActionDialog } from './MeterActionDialog';
import { MeterPeriodFields } from './meterPeriodFields';
import { useMeterForm } from './useMeterAction';

export type QuickReadingDialogProps = {
  meter: UnitMeter;
  unit: string;
  onClose: () => void;
  onSaved: () => void;
};

export function QuickReadingDialog({ meter, unit, onClose, onSaved }: QuickReadingDialogProps) {
  const form = useMeterForm<ReadingValues, ReadingField>({
    initial: () => readingDefaults(currentPeriod()),
    serviceFields: READING_SERVICE_FIELDS,
    fallback: 'Citirea nu a putut fi salvată.',
    confirmable: isJumpRefusal,
    validate: validateReading,
    save: async (values, confirm) => {
      await recordReading(meter.id, readingPayload(values, confirm));
      return { title: 'Citirea a fost înregistrată' };
    },
    onSaved,
  });
  const { values, set } = form;

  return (
    <MeterActionDialog
      title="Citire rapidă"
      description={`Contorul ${meter.serial || 'fără serie'}. Aceleași reguli ca în grila de citiri: un index sub cel anterior, un salt mare sau o lună închisă sunt refuzate.`}
      confirmLabel="Salvează citirea"
      jumpLabel="Confirm valoarea"
      form={form}
      onClose={onClose}
    >
      <MeterPeriodFields year={values.year} month={values.month} yearError={form.fieldError('year')} monthError={form.fieldError('month')} onChange={set} />
      <Segmented<ReadingKind>
        ariaLabel="Ce introduci"
        options={[
          { value: 'index', label: 'Index nou' },
          { value: 'consum', label: 'Consum' },
        ]}
        value={values.kind}
        onChange={(kind) => set({ kind })}
      />
      <Field label={`${values.kind === 'index' ? 'Index nou' : 'Consum'} (${unit})`} error={form.fieldError('value')}>
        <Input numeric inputMode="decimal" autoFocus value={values.value} onChange={(event) => set({ value: event.target.value })} />
      </Field>
    </MeterActionDialog>
  );
}
