import { handOffPdf } from '../../core/handOffPdf';
import { toast } from '../../kit/toast';
import { loadBillPdf } from '../bills/billCalls';
import { slipFileName } from './paperless';
import { setPaperless } from './paperlessStore';

/** The slip's PDF, fetched with the session's headers and handed to the host to save. */
export async function downloadSlip(billId: number, periodLabel: string): Promise<void> {
  try {
    await handOffPdf(await loadBillPdf(billId), slipFileName(billId, periodLabel));
  } catch (error) {
    toast.error(error, 'Nu am putut descărca fluturașul');
  }
}

/** True when the apartment's slip is now online only; a refusal has already been told and rolled back. */
export async function makeSlipOnline(apartmentId: number, number: string): Promise<boolean> {
  const kept = await setPaperless([apartmentId], true);
  if (kept) toast.ok('Fluturașul rămâne doar online', `Apartamentul ${number}`);
  return kept;
}
