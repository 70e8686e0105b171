import { DateField } from '../../../../kit/DateField';
import { Field } from '../../../../kit/Field';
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
import { MeterActionDialog } from './MeterActionDialog';
import { MeterPeriodFields } from './meterPeriodFields';
import { useMeterForm } from './useMeterAction';

export type ReplaceMeterDialogProps = {
  meter: UnitMeter;
  unit: string;
  onClose: () => void;
  onSaved: () => void;
};

export function ReplaceMeterDialog({ meter, unit, onClose, onSaved }: ReplaceMeterDialogProps) {
  const form = useMeterForm<ReplaceValues, ReplaceField>({
    initial: () => replaceDefaults(meter, currentPeriod()),
    serviceFields: REPLACE_SERVICE_FIELDS,
    fallback: 'Înlocuirea a eșuat.',
    confirmable: isJumpMessage,
    validate: validateReplace,
    save: async (values, confirm) => {
      await replaceMeter(meter.id, replacePayload(values, meter, confirm));
      return { title: 'Contorul a fost înlocuit', description: 'Consumul rămâne continuu; istoricul contorului vechi a fost păstrat.' };
    },
    onSaved,
  });
  const { values, set } = form;

  return (
    <MeterActionDialog
      title="Înlocuiește contorul"
      description="Contorul vechi se închide cu indexul final (citire în luna aleasă), iar cel nou pornește de la indexul lui inițial. Consumul apartamentului rămâne continuu, fără reset."
      confirmLabel="Înlocuiește"
      jumpLabel="Confirm indexul final"
      width={560}
      form={form}
      onClose={onClose}
    >
      <div className="meters-tab__pair">
        <Field label={`Index final al contorului vechi (${unit})`} error={form.fieldError('finalIndex')}>
          <Input numeric inputMode="decimal" value={values.finalIndex} onChange={(event) => set({ finalIndex: event.target.value })} />
        </Field>
        <Field label="Seria contorului nou" error={form.fieldError('serial')}>
          <Input value={values.serial} autoFocus onChange={(event) => set({ serial: event.target.value })} />
        </Field>
      </div>
      <MeterPeriodFields year={values.year} month={values.month} yearError={form.fieldError('year')} monthError={form.fieldError('month')} onChange={set} />
      <div className="meters-tab__pair">
        <Field label={`Index inițial al contorului nou (${unit})`} error={form.fieldError('initialIndex')}>
          <Input numeric inputMode="decimal" value={values.initialIndex} onChange={(event) => set({ initialIndex: event.target.value })} />
        </Field>
        <Field label="Data montării" error={form.fieldError('installDate')}>
          <DateField value={values.installDate} ariaLabel="Data montării" onChange={(installDate) => set({ installDate })} />
        </Field>
      </div>
      <Field label="Motiv" error={form.fieldError('reason')}>
        <Input value={values.reason} maxLength={255} onChange={(event) => set({ reason: event.target.value })} />
      </Field>
    </MeterActionDialog>
  );
}
