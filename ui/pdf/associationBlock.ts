import { ApiClient } from '../core/ApiClient';
import { isObject } from '../core/jsonValues';

export const DEFAULT_ASSOCIATION_NAME = 'Asociația de proprietari';

/** The association's data printed in the PDF headers. */
export interface AssociationBlock {
  name: string;
  cif: string;
  address: string;
  iban: string;
  bankName: string;
  logoUrl: string;
}

function text(value: unknown): string {
  if (typeof value === 'string') return value.trim();
  if (typeof value === 'number' && Number.isFinite(value)) return String(value);
  return '';
}

export function nameOnly(fallbackName = ''): AssociationBlock {
  return { name: fallbackName.trim() || DEFAULT_ASSOCIATION_NAME, cif: '', address: '', iban: '', bankName: '', logoUrl: '' };
}

export function toAssociationBlock(tenant: unknown, fallbackName = ''): AssociationBlock {
  const raw = isObject(tenant) ? tenant : {};
  return {
    name: text(raw.name) || nameOnly(fallbackName).name,
    cif: text(raw.fiscal_code),
    address: [raw.address, raw.city, raw.county].map(text).filter(Boolean).join(', '),
    iban: text(raw.iban),
    bankName: text(raw.bank_name),
    logoUrl: text(raw.logo_url),
  };
}

/** The primary account with an IBAN, else the first with one. */
export function pickBankAccount(accounts: readonly unknown[]): { iban: string; bankName: string } | null {
  const withIban = accounts.filter(isObject).filter((account) => text(account.iban) !== '');
  const chosen = withIban.find((account) => account.is_primary === true || account.primary === true) ?? withIban[0];
  return chosen ? { iban: text(chosen.iban), bankName: text(chosen.bank_name) } : null;
}

async function firstBankAccount(signal?: AbortSignal): Promise<{ iban: string; bankName: string } | null> {
  try {
    const accounts = await ApiClient.get<unknown>('/bank-accounts', undefined, signal);
    const list = Array.isArray(accounts) ? accounts : isObject(accounts) && Array.isArray(accounts.data) ? accounts.data : [];
    return pickBankAccount(list);
  } catch {
    return null;
  }
}

/**
 * A failed association read leaves the name alone. A failed account lookup only leaves the IBAN out: the
 * association's CIF and address were read and still belong in the header.
 */
export async function loadAssociationBlock(tenantId: string | number, fallbackName = '', signal?: AbortSignal): Promise<AssociationBlock> {
  let block: AssociationBlock;
  try {
    block = toAssociationBlock(await ApiClient.get<unknown>(`/tenants/${encodeURIComponent(String(tenantId))}`, undefined, signal), fallbackName);
  } catch {
    return nameOnly(fallbackName);
  }
  if (block.iban !== '') return block;
  const account = await firstBankAccount(signal);
  return account ? { ...block, iban: account.iban, bankName: block.bankName || account.bankName } : block;
}
