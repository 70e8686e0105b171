export const MIN_PASSWORD_LENGTH = 8;
export const CODE_LENGTH = 6;
// Longest address mail systems accept; anything longer cannot be an account's.
const MAX_EMAIL_LENGTH = 254;

// A local part, "@", and a domain with a dot; no spaces and no second "@".
const EMAIL_PATTERN = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;

export type ValidationMessage = string | null;

export function isValidEmail(value: string): boolean {
  const trimmed = value.trim();
  return trimmed.length <= MAX_EMAIL_LENGTH && EMAIL_PATTERN.test(trimmed);
}

export function validateEmail(value: string): ValidationMessage {
  if (value.trim() === '') return 'Introdu adresa de e-mail.';
  if (!isValidEmail(value)) return 'Adresa de e-mail nu este validă.';
  return null;
}

/** Sign-in only asks for a password; the length rule is for choosing one. */
export function validatePasswordPresent(value: string): ValidationMessage {
  return value === '' ? 'Parola este obligatorie.' : null;
}

export function validateNewPassword(value: string): ValidationMessage {
  if (value === '') return 'Parola este obligatorie.';
  if (value.length < MIN_PASSWORD_LENGTH) return `Parola trebuie să aibă cel puțin ${MIN_PASSWORD_LENGTH} caractere.`;
  return null;
}

export function validateConfirmation(password: string, confirmation: string): ValidationMessage {
  if (confirmation === '') return 'Confirmă parola.';
  if (confirmation !== password) return 'Parolele nu coincid.';
  return null;
}

export function validateCode(code: string): ValidationMessage {
  if (code === '') return 'Introdu codul primit pe e-mail.';
  if (code.length < CODE_LENGTH) return `Codul are ${CODE_LENGTH} cifre.`;
  return null;
}

/** What the code field keeps of typed or pasted text: digits only, at most six. */
export function codeDigits(text: string): string {
  return text.replace(/\D+/g, '').slice(0, CODE_LENGTH);
}

export interface PasswordFormErrors {
  email: ValidationMessage;
  password: ValidationMessage;
  confirmation: ValidationMessage;
}

/** The reset form's rules: the confirmation is judged only once the password itself passes. */
export function validatePasswordForm(email: string, password: string, confirmation: string): PasswordFormErrors {
  const passwordMessage = validateNewPassword(password);
  return {
    email: validateEmail(email),
    password: passwordMessage,
    confirmation: passwordMessage === null ? validateConfirmation(password, confirmation) : null,
  };
}

export function hasErrors(errors: object): boolean {
  return Object.values(errors).some((message) => message !== null);
}
