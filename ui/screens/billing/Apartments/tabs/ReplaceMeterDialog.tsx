import { useState } from 'react';
import { Button } from '../../../../kit/Button';
import { DialogActions } from '../../../../kit/DialogActions';
import { DateField } from '../../../../kit/DateField';
import { Dialog } from '../../../../kit/Dialog';
import { Field } from '../../../../kit/Field';
import { InlineError } from '../../../../kit/InlineError';
import { Input } from '../../../../kit/Input';
import { replaceMeter } from '../../../../domain/meterCards/meterCardCalls';
import type { UnitMeter } from '../../../../domain/meterCards/meterCards';
import { currentPeriod } from '../../../../domain/meters/meterLabels';
import {
  isJumpMessage,
  REPLACE_SERVICE_FIELDS,
  replaceDefaults,
  replacePayload,
  validateReplace,
  type ReplaceField,
  type ReplaceValues,
} from '../../../../domain/meterCards/meterForms';
import { MeterPeriodFields } from './meterPeriodFields';
import { useMeterAction } from './useMeterAction';

export type ReplaceMeterDialogProps = {
  meter: UnitMeter;
  unit: string;
  onClose: () => void;
  onSaved: () => void;
};

export function ReplaceMeterDialog({ meter, unit, onClose, onSaved }: ReplaceMeterDialogProps) {
  const [values, setValues] = useState<ReplaceValues>(() => replaceDefaults(meter, currentPeriod()));
  const action = useMeterAction<ReplaceField>({ serviceFields: REPLACE_SERVICE_FIELDS, fallback: 'Înlocuirea a eșuat.', confirmable: isJumpMessage });
  const set = (change: Partial<ReplaceValues>) => {
    setValues({ ...values, ...change });
    action.edited();
  };

  const submit = async (confirmJump: boolean) => {
    const done = await action.run(
      validateReplace(values),
      async (confirm) => {
        await replaceMeter(meter.id, replacePayload(values, meter, confirm));
        return { title: 'Contorul a fost înlocuit', description: 'Consumul rămâne continuu; istoricul contorului vechi a fost păstrat.' };
      },
      confirmJump,
    );
    if (done) onSaved();
  };

  return (
    <Dialog
      open
      onClose={onClose}
      title="Înlocuiește contorul"
      description="Contorul vechi se închide cu indexul final (citire în luna aleasă), iar cel nou pornește de la indexul lui inițial. Consumul apartamentului rămâne continuu, fără reset."
      width={560}
      onSubmit={() => void submit(false)}
      footer={
        <DialogActions onCancel={onClose} busy={action.saving} confirmLabel="Înlocuiește">
          {action.jumpAsked && (
            <Button variant="secondary" loading={action.saving} onClick={() => void submit(true)}>
              Confirm indexul final
            </Button>
          )}
        </DialogActions>
      }
    >
      <div className="meters-tab__form">
        {action.formError && <InlineError>{action.formError}</InlineError>}
        <div className="meters-tab__pair">
          <Field label={`Index final al contorului vechi (${unit})`} error={action.fieldError('finalIndex')}>
            <Input numeric inputMode="decimal" value={values.finalIndex} onChange={(event) => set({ finalIndex: event.target.value })} />
          </Field>
          <Field label="Seria contorului nou" error={action.fieldError('serial')}>
            <Input value={values.serial} autoFocus onChange={(event) => set({ serial: event.target.value })} />
          </Field>
        </div>
        <MeterPeriodFields
          year={values.year}
          month={values.month}
          yearError={action.fieldError('year')}
          monthError={action.fieldError('month')}
          onChange={set}
        />
        <div className="meters-tab__pair">
          <Field label={`Index inițial al contorului nou (${unit})`} error={action.fieldError('initialIndex')}>
            <Input numeric inputMode="decimal" value={values.initialIndex} onChange={(event) => set({ initialIndex: event.target.value })} />
          </Field>
          <Field label="Data montării" error={action.fieldError('installDate')}>
            <DateField value={values.installDate} ariaLabel="Data montării" onChange={(installDate) => set({ installDate })} />
          </Field>
        </div>
        <Field label="Motiv" error={action.fieldError('reason')}>
          <Input value={values.reason} maxLength={255} onChange={(event) => set({ reason: event.target.value })} />
        </Field>
      </div>
    </Dialog>
  );
}
