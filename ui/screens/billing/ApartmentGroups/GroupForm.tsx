import { useMemo } from 'react';
import { Checkbox } from '../../../kit/Checkbox';
import { Field } from '../../../kit/Field';
import { Input } from '../../../kit/Input';
import { Segmented } from '../../../kit/Segmented';
import type { CatalogueApartment, CatalogueStaircase } from '../../../domain/apartments/apartmentCatalogue';
import type { GroupKind } from '../../../domain/apartmentGroups/apartmentGroup';
import { toggleStaircase, type GroupFormValues } from '../../../domain/apartmentGroups/groupRules';

export type GroupFormProps = {
  values: GroupFormValues;
  errors: Partial<Record<'name' | 'form', string>>;
  apartments: readonly CatalogueApartment[];
  staircases: readonly CatalogueStaircase[];
  readOnly: boolean;
  onChange: (values: GroupFormValues) => void;
};

interface StaircaseBlock {
  key: string;
  label: string;
  apartments: CatalogueApartment[];
}

export function GroupForm({ values, errors, apartments, staircases, readOnly, onChange }: GroupFormProps) {
  const blocks = useMemo(() => {
    const byStaircase = new Map<string, StaircaseBlock>();
    for (const apartment of apartments) {
      const key = String(apartment.staircaseId ?? 'none');
      let block = byStaircase.get(key);
      if (!block) {
        const label = staircases.find((staircase) => staircase.id === apartment.staircaseId)?.label ?? (apartment.area || 'Fără scară');
        block = { key, label, apartments: [] };
        byStaircase.set(key, block);
      }
      block.apartments.push(apartment);
    }
    return [...byStaircase.values()];
  }, [apartments, staircases]);
  const chosen = new Set(values.apartmentIds);

  return (
    <div className="apartment-groups-form">
      <p className="apartment-groups-note">Alege apartamentele care fac parte din arie. Bifa de pe scară le ia sau le scoate pe toate deodată.</p>
      <Field label="Denumire" required error={errors.name}>
        <Input value={values.name} disabled={readOnly} maxLength={120} onChange={(event) => onChange({ ...values, name: event.target.value })} />
      </Field>
      <Field label="Tip">
        <Segmented<GroupKind>
          ariaLabel="Tip"
          value={values.kind}
          options={[
            { value: 'section', label: 'Tronson' },
            { value: 'group', label: 'Grup' },
          ]}
          onChange={(kind) => !readOnly && onChange({ ...values, kind })}
        />
      </Field>
      <div className="apartment-groups-form__count">{values.apartmentIds.length} ap. alese</div>
      {blocks.map((block) => {
        const ids = block.apartments.map((apartment) => apartment.id);
        const inCount = ids.filter((id) => chosen.has(id)).length;
        return (
          <fieldset key={block.key} className="apartment-groups-staircase">
            <legend>
              <Checkbox
                checked={inCount === ids.length && ids.length > 0}
                indeterminate={inCount > 0 && inCount < ids.length}
                disabled={readOnly}
                label={`${block.label} (${inCount}/${ids.length})`}
                onChange={() => onChange({ ...values, apartmentIds: toggleStaircase(values.apartmentIds, ids) })}
              />
            </legend>
            <div className="apartment-groups-staircase__list">
              {block.apartments.map((apartment) => (
                <Checkbox
                  key={apartment.id}
                  checked={chosen.has(apartment.id)}
                  disabled={readOnly}
                  label={`Ap. ${apartment.number}`}
                  onChange={(checked) =>
                    onChange({
                      ...values,
                      apartmentIds: checked ? [...values.apartmentIds, apartment.id] : values.apartmentIds.filter((id) => id !== apartment.id),
                    })
                  }
                />
              ))}
            </div>
          </fieldset>
        );
      })}
      {errors.form && <p className="apartment-groups-danger">{errors.form}</p>}
    </div>
  );
}
