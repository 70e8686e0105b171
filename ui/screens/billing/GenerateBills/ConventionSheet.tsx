import { BulkConventionSheet, type BulkPreset } from '../../../domain/conventions/BulkConventionSheet';
import { useConventionChoices } from '../../../domain/conventions/useConventionChoices';

/** Mounted only while open, so the screen pays for the sheet's lists only when a check asks for a convention. */
export function ConventionSheet({ preset, onClose, onCreated }: { preset: BulkPreset; onClose: () => void; onCreated: () => void }) {
  const { apartments, utilities } = useConventionChoices();
  return <BulkConventionSheet open onClose={onClose} onCreated={onCreated} apartments={apartments.data ?? []} utilities={utilities.data ?? []} preset={preset} />;
}
