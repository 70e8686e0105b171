import { Field } from '../../../kit/Field';
import { InlineError } from '../../../kit/InlineError';
import { Select } from '../../../kit/Select';
import { columnChoices, headerRowChoices, mapColumns, MAPPED_ROLES, remapColumn, RESIDENT_ROLES, type ColumnMap } from '../../../domain/declarations/personColumns';

export type ColumnMappingProps = {
  rows: string[][];
  headerIndex: number;
  map: ColumnMap;
  disabled?: boolean;
  /** Residents are imported: their own columns can be pointed at too. */
  withResidents?: boolean;
  onChange: (headerIndex: number, map: ColumnMap) => void;
};

const NO_COLUMN = -1;

/** Which row is the header and which column holds what; another header row starts from its own recognition. */
export function ColumnMapping({ rows, headerIndex, map, disabled, withResidents, onChange }: ColumnMappingProps) {
  const columns = [{ value: NO_COLUMN, label: '—' }, ...columnChoices(rows, headerIndex)];
  const missing = map.apartment === undefined || map.persons === undefined;
  return (
    <div className="import-wizard__mapping">
      <Field label="Capul de tabel">
        <Select
          size="sm"
          options={headerRowChoices(rows)}
          value={headerIndex}
          disabled={disabled}
          onChange={(value) => {
            const index = Number(value);
            onChange(index, mapColumns(rows[index] ?? []));
          }}
        />
      </Field>
      {(withResidents ? [...MAPPED_ROLES, ...RESIDENT_ROLES] : MAPPED_ROLES).map(({ role, label }) => (
        <Field key={role} label={label}>
          <Select
            size="sm"
            aria-label={`Coloana pentru ${label}`}
            options={columns}
            value={map[role] ?? NO_COLUMN}
            disabled={disabled}
            onChange={(value) => onChange(headerIndex, remapColumn(map, role, Number(value) === NO_COLUMN ? null : Number(value)))}
          />
        </Field>
      ))}
      {missing && <InlineError>Alege coloana cu apartamentul și pe cea cu numărul de persoane.</InlineError>}
    </div>
  );
}
