import { useState } from 'react';
import { Button } from '../../../../kit/Button';
import { DialogActions } from '../../../../kit/DialogActions';
import { Dialog } from '../../../../kit/Dialog';
import { Field } from '../../../../kit/Field';
import { InlineError } from '../../../../kit/InlineError';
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
import { MeterPeriodFields } from './meterPeriodFields';
import { useMeterAction } from './useMeterAction';

export type QuickReadingDialogProps = {
  meter: UnitMeter;
  unit: string;
  onClose: () => void;
  onSaved: () => void;
};

export function QuickReadingDialog({ meter, unit, onClose, onSaved }: QuickReadingDialogProps) {
  const [values, setValues] = useState<ReadingValues>(() => readingDefaults(currentPeriod()));
  const action = useMeterAction<ReadingField>({ serviceFields: READING_SERVICE_FIELDS, fallback: 'Citirea nu a putut fi salvată.', confirmable: isJumpRefusal });
  const set = (change: Partial<ReadingValues>) => {
    setValues({ ...values, ...change });
    action.edited();
  };

  const submit = async (confirmJump: boolean) => {
    const done = await action.run(
      validateReading(values),
      async (confirm) => {
        await recordReading(meter.id, readingPayload(values, confirm));
        return { title: 'Citirea a fost înregistrată' };
      },
      confirmJump,
    );
    if (done) onSaved();
  };

  return (
    <Dialog
      open
      onClose={onClose}
      title="Citire rapidă"
      description={`Contorul ${meter.serial || 'fără serie'}. Aceleași reguli ca în grila de citiri: un index sub cel anterior, un salt mare sau o lună închisă sunt refuzate.`}
      onSubmit={() => void submit(false)}
      footer={
        <DialogActions onCancel={onClose} busy={action.saving} confirmLabel="Salvează citirea">
          {action.jumpAsked && (
            <Button variant="secondary" loading={action.saving} onClick={() => void submit(true)}>
              Confirm valoarea
            </Button>
          )}
        </DialogActions>
      }
    >
      <div className="meters-tab__form">
        {action.formError && <InlineError>{action.formError}</InlineError>}
        <MeterPeriodFields
          year={values.year}
          month={values.month}
          yearError={action.fieldError('year')}
          monthError={action.fieldError('month')}
          onChange={set}
        />
        <Segmented<ReadingKind>
          ariaLabel="Ce introduci"
          options={[
            { value: 'index', label: 'Index nou' },
            { value: 'consum', label: 'Consum' },
          ]}
          value={values.kind}
          onChange={(kind) => set({ kind })}
        />
        <Field label={`${values.kind === 'index' ? 'Index nou' : 'Consum'} (${unit})`} error={action.fieldError('value')}>
          <Input numeric inputMode="decimal" autoFocus value={values.value} onChange={(event) => set({ value: event.target.value })} />
        </Field>
      </div>
    </Dialog>
  );
}
