import { apartmentLabel, filterApartments } from '../switcherLabels';
import { sameId } from '../tenancyTypes';
import { switchApartment } from '../tenantSwitch';
import { useAuthState } from '../useAuthState';
import { SwitcherPopover } from './SwitcherPopover';

/** Shown only to users with more than one apartment in the association. */
export function ApartmentSwitcher() {
  const auth = useAuthState();
  const total = auth.apartments.length;
  if (total <= 1) return null;
  const current = auth.apartments.find((apartment) => sameId(apartment.id, auth.apartmentId));

  return (
    <SwitcherPopover
      buttonLabel={`${current ? apartmentLabel(current) : 'Alege apartamentul'} (${total})`}
      buttonTitle="Apartamentul"
      showChevron
      placeholder="Caută apartamentul…"
      options={(query) =>
        filterApartments(auth.apartments, query).map((apartment) => ({
          id: String(apartment.id),
          label: apartmentLabel(apartment),
          current: sameId(apartment.id, auth.apartmentId),
        }))
      }
      empty={() => 'Niciun apartament nu se potrivește.'}
      footer={(shown) => (total > 8 ? `${shown} din ${total} · Enter alege primul` : null)}
      onPick={switchApartment}
    />
  );
}
