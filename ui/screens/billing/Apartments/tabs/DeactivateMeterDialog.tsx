import { useState } from 'react';
import { Button } from '../../../../kit/Button';
import { DialogActions } from '../../../../kit/DialogActions';
import { Dialog } from '../../../../kit/Dialog';
import { Field } from '../../../../kit/Field';
import { InlineError } from '../../../../kit/InlineError';
import { Input } from '../../../../kit/Input';
import { periodLabel } from '../../../../core/dates';
import { deactivateMeter } from '../../../../domain/meterCards/meterCardCalls';
import type { UnitMeter } from '../../../../domain/meterCards/meterCards';
import { currentPeriod } from '../../../../domain/meters/meterLabels';
import {
  DEACTIVATE_SERVICE_FIELDS,
  deactivatePayload,
  isJumpRefusal,
  validateDeactivate,
  type DeactivateField,
  type DeactivateValues,
} from '../../../../domain/meterCards/meterForms';
import { useMeterAction } from './useMeterAction';

export type DeactivateMeterDialogProps = {
  meter: UnitMeter;
  unit: string;
  onClose: () => void;
  onSaved: () => void;
};

export function DeactivateMeterDialog({ meter, unit, onClose, onSaved }: DeactivateMeterDialogProps) {
  const [values, setValues] = useState<DeactivateValues>({ reason: '', finalIndex: '' });
  const action = useMeterAction<DeactivateField>({ serviceFields: DEACTIVATE_SERVICE_FIELDS, fallback: 'Operația a eșuat.', confirmable: isJumpRefusal });
  const current = currentPeriod();
  const set = (change: Partial<DeactivateValues>) => {
    setValues({ ...values, ...change });
    action.edited();
  };

  const submit = async (confirmJump: boolean) => {
    const done = await action.run(
      validateDeactivate(values),
      async (confirm) => {
        await deactivateMeter(meter.id, deactivatePayload(values, current, confirm));
        return { title: 'Contorul a fost scos din uz', description: 'Istoricul citirilor rămâne.' };
      },
      confirmJump,
    );
    if (done) onSaved();
  };

  return (
    <Dialog
      open
      onClose={onClose}
      title="Scoate contorul din uz"
      description="Contorul nu va mai apărea în grila de citiri, dar citirile lui rămân în istoric. Poți adăuga oricând alt contor."
      onSubmit={() => void submit(false)}
      footer={
        <DialogActions onCancel={onClose} busy={action.saving} tone="danger" confirmLabel="Scoate din uz">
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
        <Field label="Motiv" error={action.fieldError('reason')}>
          <Input
            value={values.reason}
            autoFocus
            maxLength={255}
            placeholder="ex. apartament fără contor, contor demontat"
            onChange={(event) => set({ reason: event.target.value })}
          />
        </Field>
        <Field
          label={`Index final (${unit})`}
          error={action.fieldError('finalIndex')}
          hint={`Opțional: se înregistrează ca citire pe ${periodLabel(current.year, current.month)}.`}
        >
          <Input numeric inputMode="decimal" value={values.finalIndex} onChange={(event) => set({ finalIndex: event.target.value })} />
        </Field>
      </div>
    </Dialog>
  );
}
