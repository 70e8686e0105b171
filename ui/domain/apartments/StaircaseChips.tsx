import { cx } from '../../kit/cx';
import type { CatalogueStaircase } from './apartmentCatalogue';
import './apartmentCatalogue.css';

export type StaircaseChipsProps = {
  staircases: readonly CatalogueStaircase[];
  chosen: readonly number[];
  /** "Toată asociația": no staircase chosen. */
  onWholeAssociation: () => void;
  onToggle: (staircaseId: number) => void;
  disabled?: boolean;
};

export function StaircaseChips({ staircases, chosen, onWholeAssociation, onToggle, disabled }: StaircaseChipsProps) {
  const chip = (key: string | number, label: string, pressed: boolean, onClick: () => void) => (
    <button
      key={key}
      type="button"
      className={cx('staircase-chip', pressed && 'is-on')}
      aria-pressed={pressed}
      disabled={disabled}
      onClick={onClick}
    >
      {label}
    </button>
  );
  return (
    <div className="staircase-chips" role="group" aria-label="Scări">
      {chip('all', 'Toată asociația', chosen.length === 0, onWholeAssociation)}
      {staircases.map((staircase) => chip(staircase.id, staircase.label, chosen.includes(staircase.id), () => onToggle(staircase.id)))}
    </div>
  );
}
