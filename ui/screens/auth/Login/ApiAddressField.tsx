import { apiOrigin, defaultApiBase } from '../../../core/apiBase';
import { Button } from '../../../kit/Button';
import { Field } from '../../../kit/Field';
import { Input } from '../../../kit/Input';

export type ApiAddressFieldProps = {
  value: string;
  onChange: (value: string) => void;
  /** Puts the default back in the field and in the stored session. */
  onReset: () => void;
};

/** The service address, shown with Ctrl+S for support cases and test servers. */
export function ApiAddressField({ value, onChange, onReset }: ApiAddressFieldProps) {
  const differs = value.trim() !== '' && value.trim() !== defaultApiBase();
  return (
    <div className="auth-form">
      <Field label="Adresa API">
        <Input
          value={value}
          onChange={(event) => onChange(event.target.value)}
          autoComplete="off"
          spellCheck={false}
          inputMode="url"
        />
      </Field>
      {differs && (
        <Button variant="ghost" size="sm" onClick={onReset}>
          {`Aplicația e setată pe ${apiOrigin(value.trim())} — revino la serverul Treplinor`}
        </Button>
      )}
    </div>
  );
}
