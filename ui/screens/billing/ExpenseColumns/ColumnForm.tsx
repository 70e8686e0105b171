import { useId } from 'react';
import { Field } from '../../../kit/Field';
import { InlineError } from '../../../kit/InlineError';
import { InlineNote } from '../../../kit/InlineNote';
import { Input } from '../../../kit/Input';
import { Select } from '../../../kit/Select';
import { Switch } from '../../../kit/Switch';
import type { CatalogueState } from '../../../domain/apartments/apartmentCatalogue';
import {
  AREA_FORM_LABELS,
  categoryNature,
  distributionMethodLabel,
  utilityTypeLabel,
  type UtilityType,
} from '../../../domain/expenseColumns/expenseCategory';
import { ColumnArea } from './ColumnArea';
import { methodChoices, NAME_MAX, needsUtilityType, type ColumnFormErrors, type ColumnFormValues } from '../../../domain/expenseColumns/columnForm';

export type ColumnFormProps = {
  mode: 'add' | 'edit';
  values: ColumnFormValues;
  errors: ColumnFormErrors;
  utilityTypes: readonly UtilityType[];
  groups: readonly string[];
  catalogue: CatalogueState;
  onRetryCatalogue: () => void;
  readOnly?: boolean;
  onChange: (values: ColumnFormValues) => void;
};

export function ColumnForm({ mode, values, errors, utilityTypes, groups, catalogue, onRetryCatalogue, readOnly, onChange }: ColumnFormProps) {
  const groupListId = useId();
  const set = <K extends keyof ColumnFormValues>(key: K, value: ColumnFormValues[K]) => onChange({ ...values, [key]: value });
  const meterRequired = needsUtilityType(values.method);
  return (
    <div className="expense-columns-form">
      {errors.form && <InlineError>{errors.form}</InlineError>}
      {mode === 'add' && <InlineNote>Apare pe lista de plată, la coada coloanelor existente.</InlineNote>}
      <Field label="Denumire" required hint="Exact așa apare în capul coloanei, pe lista de plată." error={errors.name}>
        <Input value={values.name} maxLength={NAME_MAX} autoFocus={!readOnly} disabled={readOnly} onChange={(e) => set('name', e.target.value)} />
      </Field>
      <Field
        label="Mod de repartizare"
        hint="Cum se împarte suma facturii pe apartamente, dacă factura nu are linii proprii de repartizare."
        error={errors.method}
      >
        <Select
          options={methodChoices(values.method).map((method) => ({ value: method, label: distributionMethodLabel(method) }))}
          value={values.method}
          disabled={readOnly}
          onChange={(method) => set('method', method)}
        />
      </Field>
      <Field
        label="Tip de contor"
        required={meterRequired}
        hint={
          meterRequired
            ? 'Contorul din care se ia consumul. Fără el, repartizarea pe consum sau pe număr de contoare nu are ce citi — serverul refuză salvarea.'
            : 'Opțional. Se folosește doar la repartizarea pe consum.'
        }
        error={errors.utilityTypeId}
      >
        <Select
          options={utilityTypes.map((type) => ({ value: String(type.id), label: utilityTypeLabel(type) }))}
          placeholder="Fără contor"
          value={values.utilityTypeId}
          disabled={readOnly}
          onChange={(id) => set('utilityTypeId', id)}
        />
      </Field>
      <Field
        label="Tarif"
        hint="Preț unitar (lei pe mc, kWh…), când asociația facturează la tarif fix în loc să împartă suma facturii."
        error={errors.tariff}
      >
        <Input value={values.tariff} numeric inputMode="decimal" suffix="lei" disabled={readOnly} onChange={(e) => set('tariff', e.target.value)} />
      </Field>
      <Switch
        checked={values.shown}
        label="Se afișează pe lista de plată"
        hint="Ascunsă, coloana nu mai intră în listele noi, dar rămâne pe cele vechi."
        disabled={readOnly}
        onChange={(shown) => set('shown', shown)}
      />
      <Field label="Grup de coloane" hint="Gruparea din capul tabelului, de exemplu Utilități sau Fonduri." error={errors.group}>
        <Input
          value={values.group}
          placeholder="Fără grup"
          maxLength={NAME_MAX}
          list={groupListId}
          disabled={readOnly}
          onChange={(e) => set('group', e.target.value)}
        />
      </Field>
      <datalist id={groupListId}>
        {groups.map((group) => (
          <option key={group} value={group} />
        ))}
      </datalist>
      <ColumnArea
        catalogue={catalogue}
        onRetry={onRetryCatalogue}
        staircaseIds={values.staircaseIds}
        excludedIds={values.excludedIds}
        errors={errors}
        disabled={readOnly}
        onChange={(area) => onChange({ ...values, ...area })}
      />
      <Field
        label="Forma ariei implicite"
        hint="Doar informativă (etichetează aria de mai sus); scările și excluderile alese chiar contează la facturare."
        error={errors.areaForm}
      >
        <Select
          options={Object.entries(AREA_FORM_LABELS).map(([value, label]) => ({ value, label }))}
          value={values.areaForm}
          disabled={readOnly}
          onChange={(areaForm) => set('areaForm', areaForm)}
        />
      </Field>
      <Switch checked={values.isFund} label="Este fond, nu cheltuială" disabled={readOnly} onChange={(isFund) => set('isFund', isFund)} />
      <Switch
        checked={values.penalizable}
        label="Restanța pe această coloană se penalizează"
        disabled={readOnly}
        onChange={(penalizable) => set('penalizable', penalizable)}
      />
      <p className="expense-columns-form__nature">
        La generare, motorul decide după denumire, nu după comutatorul de mai sus: <strong>{categoryNature(values.name)}</strong>.
      </p>
    </div>
  );
}
