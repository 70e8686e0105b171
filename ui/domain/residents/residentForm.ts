import type { Quality, Resident } from './residentRecords';
import { residentState } from './residentRecords';

export interface ResidentFormValues {
  lastName: string;
  firstName: string;
  quality: Quality;
  isOwner: boolean;
  isPrimary: boolean;
  cnp: string;
  idSeries: string;
  idNumber: string;
  phone: string;
  phoneSecondary: string;
  contactEmail: string;
  moveIn: string;
  moveOut: string;
  createAccount: boolean;
  accountEmail: string;
}

export type ResidentFormField = keyof ResidentFormValues;
export type ResidentFormErrors = Partial<Record<ResidentFormField | 'form', string>>;

export const RESIDENT_SERVICE_FIELDS: Readonly<Record<string, ResidentFormField>> = {
  first_name: 'firstName',
  last_name: 'lastName',
  cnp: 'cnp',
  id_series: 'idSeries',
  id_number: 'idNumber',
  phone: 'phone',
  phone_secondary: 'phoneSecondary',
  contact_email: 'contactEmail',
  move_in_date: 'moveIn',
  move_out_date: 'moveOut',
  quality: 'quality',
  email: 'accountEmail',
};

export const LIMITS = { name: 100, cnp: 13, idSeries: 10, idNumber: 20, phone: 20, email: 255 } as const;

const EMAIL = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;

/** A new resident; the first one of an empty unit starts as owner and primary contact. */
export function newResidentValues(residents: Resident[], today: string): ResidentFormValues {
  const first = !residents.some((r) => residentState(r, today) !== 'moved');
  return {
    lastName: '',
    firstName: '',
    quality: first ? 'owner' : 'tenant',
    isOwner: first,
    isPrimary: first,
    cnp: '',
    idSeries: '',
    idNumber: '',
    phone: '',
    phoneSecondary: '',
    contactEmail: '',
    moveIn: today,
    moveOut: '',
    createAccount: false,
    accountEmail: '',
  };
}

export function editResidentValues(resident: Resident): ResidentFormValues {
  return {
    lastName: resident.lastName,
    firstName: resident.firstName,
    quality: resident.quality || (resident.isOwner ? 'owner' : 'tenant'),
    isOwner: resident.isOwner,
    isPrimary: resident.isPrimary,
    cnp: resident.cnp,
    idSeries: resident.idSeries,
    idNumber: resident.idNumber,
    phone: resident.phone,
    phoneSecondary: resident.phoneSecondary,
    contactEmail: resident.contactEmail,
    moveIn: resident.moveIn,
    moveOut: resident.moveOut,
    createAccount: false,
    accountEmail: '',
  };
}

/** Choosing a quality decides the owner flag. */
export function withQuality(values: ResidentFormValues, quality: Quality): ResidentFormValues {
  return { ...values, quality, isOwner: quality === 'owner' };
}

export function validateResident(values: ResidentFormValues, adding: boolean): ResidentFormErrors {
  const errors: ResidentFormErrors = {};
  const first = values.firstName.trim();
  const last = values.lastName.trim();
  if (first === '') errors.firstName = 'Scrie prenumele.';
  else if (first.length > LIMITS.name) errors.firstName = 'Prenumele nu poate depăși 100 de caractere.';
  if (last === '') errors.lastName = 'Scrie numele de familie.';
  else if (last.length > LIMITS.name) errors.lastName = 'Numele nu poate depăși 100 de caractere.';
  const cnp = values.cnp.trim();
  if (cnp !== '' && !/^[1-9]\d{12}$/.test(cnp)) errors.cnp = 'CNP-ul are 13 cifre și nu începe cu 0.';
  if (!adding && values.moveOut !== '' && values.moveIn !== '' && values.moveOut <= values.moveIn)
    errors.moveOut = 'Data plecării trebuie să fie după data mutării.';
  const contact = values.contactEmail.trim();
  if (contact !== '' && !EMAIL.test(contact)) errors.contactEmail = 'Adresa de e-mail nu pare corectă.';
  if (adding && values.createAccount && !EMAIL.test(values.accountEmail.trim()))
    errors.accountEmail = 'Adresa de e-mail nu pare corectă.';
  return errors;
}

const orNull = (value: string) => (value.trim() === '' ? null : value.trim());

/** The body of an add (with the account request when asked) or of an edit (with the move-out date). */
export function residentPayload(values: ResidentFormValues, adding: boolean): Record<string, unknown> {
  const payload: Record<string, unknown> = {
    first_name: values.firstName.trim(),
    last_name: values.lastName.trim(),
    quality: values.quality,
    is_owner: values.isOwner,
    is_primary_contact: values.isPrimary,
    cnp: orNull(values.cnp),
    id_series: orNull(values.idSeries),
    id_number: orNull(values.idNumber),
    phone: orNull(values.phone),
    phone_secondary: orNull(values.phoneSecondary),
    contact_email: orNull(values.contactEmail),
    move_in_date: orNull(values.moveIn),
  };
  if (adding) {
    if (values.createAccount) {
      payload.create_account = true;
      payload.email = values.accountEmail.trim();
    }
  } else payload.move_out_date = orNull(values.moveOut);
  return payload;
}

/** The move-out dialog's check; null when the date can be sent. */
export function moveOutProblem(date: string, moveIn: string): string | null {
  if (date === '') return 'Alege data plecării.';
  if (moveIn !== '' && date <= moveIn) return 'Data plecării trebuie să fie după data mutării.';
  return null;
}

/** A co-owner's share as typed: a number 0…100 (comma read as point), null when it does not parse. */
export function parseShare(text: string): { value: number | null; error: string | null } {
  const trimmed = text.trim().replace(',', '.');
  const value = trimmed === '' ? NaN : Number(trimmed);
  if (!Number.isFinite(value)) return { value: null, error: null };
  if (value < 0 || value > 100) return { value, error: 'Cota-parte trebuie să fie între 0 și 100%.' };
  return { value, error: null };
}
