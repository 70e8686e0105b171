import { Field } from '../../../../kit/Field';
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
import { MeterActionDialog } from './MeterActionDialog';
import { useMeterForm } from './useMeterAction';

export type DeactivateMeterDialogProps = {
  meter: UnitMeter;
  unit: string;
  onClose: () => void;
  onSaved: () => void;
};

export function DeactivateMeterDialog({ meter, unit, onClose, onSaved }: DeactivateMeterDialogProps) {
  const current = currentPeriod();
  const form = useMeterForm<DeactivateValues, DeactivateField>({
    initial: () => ({ reason: '', finalIndex: '' }),
    serviceFields: DEACTIVATE_SERVICE_FIELDS,
    fallback: 'Operația a eșuat.',
    confirmable: isJumpRefusal,
    validate: validateDeactivate,
    save: async (values, confirm) => {
      await deactivateMeter(meter.id, deactivatePayload(values, current, confirm));
      return { title: 'Contorul a fost scos din uz', description: 'Istoricul citirilor rămâne.' };
    },
    onSaved,
  });
  const { values, set } = form;

  return (
    <MeterActionDialog
      title="Scoate contorul din uz"
      description="Contorul nu va mai apărea în grila de citiri, dar citirile lui rămân în istoric. Poți adăuga oricând alt contor."
      confirmLabel="Scoate din uz"
      jumpLabel="Confirm valoarea"
      tone="danger"
      form={form}
      onClose={onClose}
    >
      <Field label="Motiv" error={form.fieldError('reason')}>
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
        error={form.fieldError('finalIndex')}
        hint={`Opțional: se înregistrează ca citire pe ${periodLabel(current.year, current.month)}.`}
      >
        <Input numeric inputMode="decimal" value={values.finalIndex} onChange={(event) => set({ finalIndex: event.target.value })} />
      </Field>
    </MeterActionDialog>
  );
}
