import { useState } from 'react';
import { DialogActions } from '../../../../kit/DialogActions';
import { DateField } from '../../../../kit/DateField';
import { Dialog } from '../../../../kit/Dialog';
import { Field } from '../../../../kit/Field';
import { useFieldLink } from '../../../../kit/FieldContext';
import { InlineError } from '../../../../kit/InlineError';
import { Input } from '../../../../kit/Input';
import { Select } from '../../../../kit/Select';
import { addMeter, correctMeter } from '../../../../domain/meterCards/meterCardCalls';
import { LOCATIONS, NO_LOCATION, STATES, utilityLabel, utilityUnit, type UnitMeter, type UtilityType } from '../../../../domain/meterCards/meterCards';
import {
  correctionPayload,
  editMeterValues,
  METER_SERVICE_FIELDS,
  meterPayload,
  newMeterValues,
  NOTES_MAX,
  validateMeter,
  type MeterField,
  type MeterFormValues,
} from '../../../../domain/meterCards/meterForms';
import { sortUtilityTypes } from '../../../../domain/meters/meterLabels';
import { useMeterAction } from './useMeterAction';

export type MeterFormDialogProps = {
  unitId: number;
  /** The meter to correct; null adds a new one. */
  meter: UnitMeter | null;
  types: UtilityType[];
  onClose: () => void;
  onSaved: () => void;
};

function NotesArea({ value, onChange }: { value: string; onChange: (value: string) => void }) {
  const field = useFieldLink();
  return (
    <textarea
      id={field?.id}
      aria-describedby={field?.describedBy}
      aria-invalid={field?.invalid || undefined}
      className="meters-tab__notes"
      value={value}
      maxLength={NOTES_MAX}
      rows={3}
      onChange={(event) => onChange(event.target.value)}
    />
  );
}

export function MeterFormDialog({ unitId, meter, types, onClose, onSaved }: MeterFormDialogProps) {
  const [values, setValues] = useState<MeterFormValues>(() => (meter ? editMeterValues(meter) : newMeterValues(sortUtilityTypes(types)[0]?.id ?? null)));
  const action = useMeterAction<MeterField>({ serviceFields: METER_SERVICE_FIELDS, fallback: 'Salvarea a eșuat.' });
  const set = (change: Partial<MeterFormValues>) => {
    setValues({ ...values, ...change });
    action.edited();
  };

  const submit = async () => {
    const done = await action.run(validateMeter(values), async () => {
      if (meter) {
        await correctMeter(meter.id, correctionPayload(values));
        return { title: 'Contorul a fost modificat' };
      }
      await addMeter(unitId, meterPayload(values));
      return { title: 'Contorul a fost adăugat' };
    });
    if (done) onSaved();
  };

  const typeOptions = sortUtilityTypes(types).map((type) => ({ value: type.id, label: `${utilityLabel(type)} (${utilityUnit(type)})` }));
  if (meter && !types.some((type) => type.id === meter.utilityTypeId)) typeOptions.push({ value: meter.utilityTypeId, label: 'Contor (mc)' });
  const date = (field: 'installDate' | 'calibrationDate' | 'nextCalibrationDate', label: string) => (
    <Field label={label} error={action.fieldError(field)}>
      <DateField value={values[field]} ariaLabel={label} onChange={(value) => set({ [field]: value })} />
    </Field>
  );

  return (
    <Dialog
      open
      onClose={onClose}
      title={meter ? 'Modifică contorul' : 'Contor nou'}
      description={meter ? undefined : 'Seria trebuie să fie unică pentru utilitatea aleasă. Prima citire va porni de la indexul inițial.'}
      width={560}
      onSubmit={() => void submit()}
      footer={
        <DialogActions onCancel={onClose} busy={action.saving} confirmLabel={meter ? 'Salvează' : 'Adaugă contorul'} />
      }
    >
      <div className="meters-tab__form">
        {action.formError && <InlineError>{action.formError}</InlineError>}
        <div className="meters-tab__pair">
          <Field label="Utilitate" error={action.fieldError('utilityTypeId')}>
            <Select options={typeOptions} value={values.utilityTypeId} placeholder="Alege utilitatea" onChange={(value) => set({ utilityTypeId: value })} />
          </Field>
          <Field label="Serie" error={action.fieldError('serial')}>
            <Input value={values.serial} autoFocus onChange={(event) => set({ serial: event.target.value })} />
          </Field>
        </div>
        <div className="meters-tab__pair">
          <Field label="Index inițial" error={action.fieldError('initialIndex')} hint="Gol înseamnă 0.">
            <Input numeric inputMode="decimal" value={values.initialIndex} onChange={(event) => set({ initialIndex: event.target.value })} />
          </Field>
          {date('installDate', 'Data montării')}
        </div>
        <div className="meters-tab__pair">
          <Field label="Locație" error={action.fieldError('location')}>
            <Select
              options={[{ value: '', label: NO_LOCATION }, ...LOCATIONS]}
              value={values.location}
              onChange={(value) => set({ location: value })}
            />
          </Field>
          <Field label="Stare tehnică" error={action.fieldError('status')}>
            <Select options={STATES} value={values.status} onChange={(value) => set({ status: value })} />
          </Field>
        </div>
        <div className="meters-tab__pair">
          {date('calibrationDate', 'Ultima verificare')}
          {date('nextCalibrationDate', 'Următoarea verificare')}
        </div>
        <Field label="Note" error={action.fieldError('notes')}>
          <NotesArea value={values.notes} onChange={(notes) => set({ notes })} />
        </Field>
      </div>
    </Dialog>
  );
}
