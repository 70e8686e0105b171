/** A personal numeric code: 13 digits starting with 1–9, not part of a longer number. */
const PERSONAL_CODE = /(?<!\d)[1-9]\d{12}(?!\d)/g;

/** Personal numeric codes never leave the wizard: every text read by OCR or sent back is shown with 13 asterisks. */
export const maskPersonalCodes = (text: string) => text.replace(PERSONAL_CODE, '*'.repeat(13));
