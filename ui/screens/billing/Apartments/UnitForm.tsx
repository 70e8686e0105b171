import { Checkbox } from '../../../kit/Checkbox';
import { Field } from '../../../kit/Field';
import { Input } from '../../../kit/Input';
import { InlineError } from '../../../kit/InlineError';
import { Select } from '../../../kit/Select';
import { parseDecimal } from '../../../core/parseDecimal';
import { NUMBER_MAX, OWNER_NAME_MAX, REASON_MAX, type UnitFormErrors, type UnitFormValues } from '../../../domain/apartments/unitForm';

export interface PlaceOption {
  id: number;
  name: string;
}

export type UnitFormProps = {
  mode: 'add' | 'edit';
  values: UnitFormValues;
  errors: UnitFormErrors;
  buildings: PlaceOption[];
  staircasesOf: (buildingId: string) => PlaceOption[];
  onChange: (values: UnitFormValues) => void;
};

const toOptions = (items: PlaceOption[]) => items.map((item) => ({ value: String(item.id), label: item.name }));

/** The unit's fields; owner and account only when adding, special situations only when editing. */
export function UnitForm({ mode, values, errors, buildings, staircasesOf, onChange }: UnitFormProps) {
  const set = <K extends keyof UnitFormValues>(key: K, value: UnitFormValues[K]) => onChange({ ...values, [key]: value });
  const staircases = staircasesOf(values.buildingId);
  const withoutStaircases = values.buildingId !== '' && staircases.length === 0;
  return (
    <div className="apartments-form">
      {errors.form && <InlineError>{errors.form}</InlineError>}
      <Field label="Număr" required error={errors.number}>
        <Input value={values.number} maxLength={NUMBER_MAX} autoFocus onChange={(e) => set('number', e.target.value)} />
      </Field>
      <Field label="Bloc" required={mode === 'add'} error={errors.building}>
        <Select
          options={toOptions(buildings)}
          value={values.buildingId}
          placeholder="Alege blocul"
          onChange={(id) => {
            const choices = staircasesOf(id);
            const only = choices.length === 1 ? choices[0] : undefined;
            onChange({ ...values, buildingId: id, staircaseId: only ? String(only.id) : '' });
          }}
        />
      </Field>
      <Field label="Scară" required={staircases.length > 0} hint={withoutStaircases ? 'Blocul nu are scări.' : undefined} error={withoutStaircases ? undefined : errors.staircase}>
        <Select
          options={toOptions(staircases)}
          value={withoutStaircases ? '' : values.staircaseId}
          placeholder={withoutStaircases ? 'Fără scară' : 'Alege scara'}
          disabled={withoutStaircases}
          onChange={(id) => set('staircaseId', id)}
        />
      </Field>
      <Field label="Tip" error={errors.type}>
        <Select
          options={[
            { value: 'apartment', label: 'Apartament' },
            { value: 'commercial', label: 'Spațiu comercial' },
          ]}
          value={values.type}
          onChange={(type) => set('type', type === 'commercial' ? 'commercial' : 'apartment')}
        />
      </Field>
      <Field label="Etaj" hint="0 = parter, −1 = demisol" error={errors.floor}>
        <Input value={values.floor} inputMode="numeric" onChange={(e) => set('floor', e.target.value)} />
      </Field>
      <Field label="Camere" error={errors.rooms}>
        <Input value={values.rooms} inputMode="numeric" onChange={(e) => set('rooms', e.target.value)} />
      </Field>
      <Field label="Suprafață utilă (m²)" error={errors.surface}>
        <Input
          defaultValue={values.surface === null ? '' : String(values.surface).replace('.', ',')}
          inputMode="decimal"
          onChange={(e) => set('surface', e.target.value.trim() === '' ? null : (parseDecimal(e.target.value) ?? Number.NaN))}
        />
      </Field>
      <Field label="Cotă-parte (%)" hint="Din proprietatea comună" error={errors.shares}>
        <Input value={values.shares} inputMode="decimal" onChange={(e) => set('shares', e.target.value)} />
      </Field>
      <Field
        label="Persoane declarate"
        hint={mode === 'add' ? 'Lasă gol ca să se numere locatarii.' : 'Se declară pentru luna curentă.'}
        error={errors.persons}
      >
        <Input value={values.persons} inputMode="numeric" onChange={(e) => set('persons', e.target.value)} />
      </Field>
      {mode === 'edit' && (
        <>
          <Checkbox checked={values.isExempt} label="Exemptat de la plată" onChange={(checked) => set('isExempt', checked)} />
          {values.isExempt && (
            <Field label="Motiv" error={errors.exemptReason}>
              <Input value={values.exemptReason} maxLength={REASON_MAX + 1} onChange={(e) => set('exemptReason', e.target.value)} />
            </Field>
          )}
          <Checkbox checked={values.hotWaterDisconnected} label="Debranșat de la apa caldă" onChange={(checked) => set('hotWaterDisconnected', checked)} />
          <Checkbox checked={values.heatingDisconnected} label="Debranșat de la căldură" onChange={(checked) => set('heatingDisconnected', checked)} />
        </>
      )}
      {mode === 'add' && (
        <>
          <Field label="Numele proprietarului" error={errors.ownerLast}>
            <Input value={values.ownerLast} maxLength={OWNER_NAME_MAX} onChange={(e) => set('ownerLast', e.target.value)} />
          </Field>
          <Field label="Prenumele proprietarului" error={errors.ownerFirst}>
            <Input value={values.ownerFirst} maxLength={OWNER_NAME_MAX} onChange={(e) => set('ownerFirst', e.target.value)} />
          </Field>
          <Checkbox
            checked={values.createAccount}
            label="Creează cont de acces"
            hint="Trimite pe e-mail o parolă generată."
            onChange={(checked) => set('createAccount', checked)}
          />
          {values.createAccount && (
            <Field label="E-mailul proprietarului" error={errors.ownerEmail}>
              <Input type="email" value={values.ownerEmail} onChange={(e) => set('ownerEmail', e.target.value)} />
            </Field>
          )}
        </>
      )}
    </div>
  );
}
