import { Button } from '../../../kit/Button';
import { Field } from '../../../kit/Field';
import { InlineError } from '../../../kit/InlineError';
import { Skeleton } from '../../../kit/Skeleton';
import { ApartmentPicker } from '../../../domain/apartments/ApartmentPicker';
import { StaircaseChips } from '../../../domain/apartments/StaircaseChips';
import { apartmentsOnStaircases, toggleStaircase, type CatalogueState } from '../../../domain/apartments/apartmentCatalogue';

export type ColumnAreaProps = {
  catalogue: CatalogueState;
  onRetry: () => void;
  staircaseIds: number[];
  excludedIds: number[];
  errors: { staircaseIds?: string; excludedIds?: string };
  disabled?: boolean;
  onChange: (area: { staircaseIds: number[]; excludedIds: number[] }) => void;
};

function staircaseHint(count: number): string {
  if (count === 0) return 'Fără nicio scară aleasă, categoria se aplică pe toată asociația.';
  return count === 1 ? `Categoria se aplică pe ${count} scară.` : `Categoria se aplică pe ${count} scări.`;
}

/** Where the column applies: the staircases chosen and the apartments that never pay it. */
export function ColumnArea({ catalogue, onRetry, staircaseIds, excludedIds, errors, disabled, onChange }: ColumnAreaProps) {
  if (catalogue.status === 'error')
    return (
      <div className="expense-columns-area">
        <InlineError>{catalogue.message}</InlineError>
        <Button size="sm" icon="refresh" onClick={onRetry}>
          Încearcă din nou
        </Button>
      </div>
    );
  if (catalogue.status !== 'ready')
    return (
      <div className="expense-columns-area" aria-busy="true">
        <Field label="Scări">
          <Skeleton h={28} />
        </Field>
        <Field label="Apartamente excluse">
          <Skeleton h={120} />
        </Field>
      </div>
    );
  const offered = apartmentsOnStaircases(catalogue.apartments, staircaseIds);
  return (
    <div className="expense-columns-area">
      <Field label="Scări" hint={staircaseHint(staircaseIds.length)} error={errors.staircaseIds}>
        <StaircaseChips
          staircases={catalogue.staircases}
          chosen={staircaseIds}
          disabled={disabled}
          onWholeAssociation={() => onChange({ staircaseIds: [], excludedIds: [] })}
          onToggle={(id) => onChange(toggleStaircase({ staircaseIds, excludedIds }, id, catalogue.apartments))}
        />
      </Field>
      <Field
        label="Apartamente excluse"
        hint="Apartamentele care nu plătesc niciodată această categorie (de exemplu cele fără branșament)."
        error={errors.excludedIds}
      >
        <ApartmentPicker
          all={catalogue.apartments}
          offered={offered}
          selected={excludedIds}
          disabled={disabled}
          onChange={(excluded) => onChange({ staircaseIds, excludedIds: excluded })}
        />
      </Field>
    </div>
  );
}
