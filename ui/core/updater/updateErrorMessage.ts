const SIGNATURE_MESSAGE =
  'Semnătură invalidă: actualizarea nu a fost instalată, aplicația rămâne neschimbată. Dacă se repetă, contactează suportul.';
const NETWORK_MESSAGE = 'Nu am putut descărca actualizarea. Verifică conexiunea la internet și încearcă din nou.';
const OTHER_MESSAGE = 'Actualizarea nu a putut fi instalată. Încearcă din nou mai târziu; aplicația funcționează normal.';

const NETWORK_WORDS = ['network', 'connect', 'timeout', 'timed out', 'dns', 'offline', 'request', 'http', 'error sending'];

function errorText(error: unknown): string {
  if (error !== null && typeof error === 'object' && 'message' in error) return String((error as { message: unknown }).message);
  return String(error);
}

/** The text shown for a failed download or installation; a bad signature outranks everything else. */
export function updateErrorMessage(error: unknown): string {
  const text = errorText(error).toLowerCase();
  if (text.includes('signature')) return SIGNATURE_MESSAGE;
  if (NETWORK_WORDS.some((word) => text.includes(word))) return NETWORK_MESSAGE;
  return OTHER_MESSAGE;
}
