import { useResource } from '../../kit/screen/useResource';
import { listAllApartments } from '../meters/meterCalls';
import type { UtilityChoice } from './BulkConventionSheet';
import { toConventionApartment, type ConventionApartment } from './conventionApartments';
import { listUtilityChoices } from './conventionCalls';

/** What the bulk convention sheet chooses from; neither list changes with the conventions written through it. */
export function useConventionChoices() {
  const apartments = useResource<ConventionApartment[]>(({ signal }) => listAllApartments(signal).then((units) => units.map(toConventionApartment)), [], {
    followDataChanged: false,
  });
  const utilities = useResource<UtilityChoice[]>(({ signal }) => listUtilityChoices(signal), [], { followDataChanged: false });
  return { apartments, utilities };
}
