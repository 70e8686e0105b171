import { useMemo, useState } from 'react';
import { Button } from '../../kit/Button';
import { Checkbox } from '../../kit/Checkbox';
import { IconX } from '../../kit/icons';
import { SearchField } from '../../kit/SearchField';
import { matchApartments, PICKER_LIMIT, type CatalogueApartment } from './apartmentCatalogue';
import './apartmentCatalogue.css';

export type ApartmentPickerProps = {
  /** Every apartment of the catalogue, to name the chosen ones. */
  all: readonly CatalogueApartment[];
  /** The apartments that may be chosen now. */
  offered: readonly CatalogueApartment[];
  selected: readonly number[];
  onChange: (selected: number[]) => void;
  disabled?: boolean;
};

export function ApartmentPicker({ all, offered, selected, onChange, disabled }: ApartmentPickerProps) {
  const [query, setQuery] = useState('');
  const byId = useMemo(() => new Map(all.map((apartment) => [apartment.id, apartment])), [all]);
  const matches = useMemo(() => matchApartments(offered, query), [offered, query]);
  const chosen = new Set(selected);
  const toggle = (id: number, on: boolean) => onChange(on ? [...selected, id] : selected.filter((other) => other !== id));

  return (
    <div className="apartment-picker">
      {selected.length > 0 && (
        <div className="apartment-picker__chosen">
          {selected.map((id) => {
            const number = byId.get(id)?.number ?? String(id);
            return (
              <span key={id} className="staircase-chip is-on staircase-chip--removable">
                Ap. {number}
                <button
                  type="button"
                  className="staircase-chip__remove"
                  aria-label={`Scoate apartamentul ${number}`}
                  title={`Scoate apartamentul ${number}`}
                  disabled={disabled}
                  onClick={() => toggle(id, false)}
                >
                  <IconX size={12} />
                </button>
              </span>
            );
          })}
          <Button variant="ghost" size="sm" disabled={disabled} onClick={() => onChange([])}>
            Șterge selecția
          </Button>
        </div>
      )}
      <SearchField value={query} onInput={setQuery} placeholder="Caută după număr, bloc sau scară" width="100%" disabled={disabled} />
      <div className="apartment-picker__list">
        {matches.length === 0 ? (
          <div className="apartment-picker__note">Niciun apartament nu se potrivește.</div>
        ) : (
          matches.slice(0, PICKER_LIMIT).map((apartment) => (
            <Checkbox
              key={apartment.id}
              checked={chosen.has(apartment.id)}
              disabled={disabled}
              label={apartment.area === '' ? `Ap. ${apartment.number}` : `Ap. ${apartment.number} · ${apartment.area}`}
              onChange={(on) => toggle(apartment.id, on)}
            />
          ))
        )}
      </div>
      {matches.length > PICKER_LIMIT && (
        <div className="apartment-picker__note">Se afișează primele {PICKER_LIMIT} din {matches.length}. Restrânge căutarea.</div>
      )}
    </div>
  );
}
