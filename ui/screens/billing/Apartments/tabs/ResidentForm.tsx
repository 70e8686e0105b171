import { Checkbox } from '../../../../kit/Checkbox';
import { DateField } from '../../../../kit/DateField';
import { Field } from '../../../../kit/Field';
import { InlineError } from '../../../../kit/InlineError';
import { Input } from '../../../../kit/Input';
import { Select } from '../../../../kit/Select';
import { QUALITY_LABELS, type Quality } from '../../../../domain/residents/residentRecords';
import {
  LIMITS,
  withQuality,
  type ResidentFormErrors,
  type ResidentFormValues,
} from '../../../../domain/residents/residentForm';

export type ResidentFormProps = {
  values: ResidentFormValues;
  errors: ResidentFormErrors;
  adding: boolean;
  onChange: (values: ResidentFormValues) => void;
};

const QUALITY_OPTIONS = (Object.keys(QUALITY_LABELS) as Quality[]).map((value) => ({ value, label: QUALITY_LABELS[value] }));

export function ResidentForm({ values, errors, adding, onChange }: ResidentFormProps) {
  const set = <K extends keyof ResidentFormValues>(key: K, value: ResidentFormValues[K]) => onChange({ ...values, [key]: value });
  const text = (key: keyof ResidentFormValues, label: string, maxLength: number, hint?: string, required = false) => (
    <Field label={label} required={required} error={errors[key]} hint={hint}>
      <Input
        value={values[key] as string}
        maxLength={maxLength}
        invalid={Boolean(errors[key])}
        onChange={(event) => set(key, event.target.value as never)}
      />
    </Field>
  );
  return (
    <div className="residents-form">
      {errors.form && <InlineError>{errors.form}</InlineError>}
      <div className="residents-form__pair">
        {text('lastName', 'Nume de familie', LIMITS.name, undefined, true)}
        {text('firstName', 'Prenume', LIMITS.name, undefined, true)}
      </div>
      <Field label="Calitate" error={errors.quality}>
        <Select options={QUALITY_OPTIONS} value={values.quality} onChange={(value) => onChange(withQuality(values, value as Quality))} />
      </Field>
      <Checkbox checked={values.isOwner} label="Proprietar" onChange={(checked) => set('isOwner', checked)} />
      <Checkbox checked={values.isPrimary} label="Contact principal" onChange={(checked) => set('isPrimary', checked)} />
      <Field label="CNP" error={errors.cnp} hint="Vizibil doar administratorilor">
        <Input
          value={values.cnp}
          maxLength={LIMITS.cnp}
          inputMode="numeric"
          invalid={Boolean(errors.cnp)}
          onChange={(event) => set('cnp', event.target.value.replace(/\D/g, ''))}
        />
      </Field>
      <div className="residents-form__pair">
        {text('idSeries', 'Serie act', LIMITS.idSeries)}
        {text('idNumber', 'Număr act', LIMITS.idNumber)}
      </div>
      <div className="residents-form__pair">
        {text('phone', 'Telefon', LIMITS.phone, 'Opțional')}
        {text('phoneSecondary', 'Telefon 2', LIMITS.phone, 'Opțional')}
      </div>
      {text('contactEmail', 'E-mail de contact', LIMITS.email, 'Opțional. Doar dată de contact: nu creează cont și nu pornește trimiteri.')}
      <div className="residents-form__pair">
        <Field label="Data mutării" error={errors.moveIn}>
          <DateField value={values.moveIn} ariaLabel="Data mutării" onChange={(value) => set('moveIn', value)} />
        </Field>
        {!adding && (
          <Field label="Data plecării" error={errors.moveOut}>
            <DateField value={values.moveOut} ariaLabel="Data plecării" onChange={(value) => set('moveOut', value)} />
          </Field>
        )}
      </div>
      {adding && (
        <>
          <Checkbox
            checked={values.createAccount}
            label="Creează cont de acces"
            hint="Trimite pe e-mail o parolă generată."
            onChange={(checked) => set('createAccount', checked)}
          />
          {values.createAccount && text('accountEmail', 'E-mail pentru cont', LIMITS.email, undefined, true)}
        </>
      )}
    </div>
  );
}
