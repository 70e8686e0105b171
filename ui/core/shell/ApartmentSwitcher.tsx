import { AuthState } from '../AuthState';
import { apartmentLabel, filterApartments } from '../switcherLabels';
import { sameId } from '../tenancyTypes';
import { switchApartment } from '../tenantSwitch';
import { useAuthState } from '../useAuthState';
import { SwitcherPopover } from './SwitcherPopover';

/** Shown only to users with more than one apartment in the association. */
export function ApartmentSwitcher() {
  const auth = useAuthState();
  // At start only the list's first page is read; the search needs the whole list, read when the list opens.
  const total = Math.max(auth.apartmentsTotal, auth.apartments.length);
  const partial = auth.apartments.length < total;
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
      empty={() => (partial ? 'Se încarcă apartamentele…' : 'Niciun apartament nu se potrivește.')}
      footer={(shown) => (total > 8 ? `${shown} din ${total} · Enter alege primul` : null)}
      onPick={switchApartment}
      onOpen={() => void AuthState.loadAllApartments()}
    />
  );
}
