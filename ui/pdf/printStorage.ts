import { isObject } from '../core/jsonValues';
// What the printing panel remembers per association on this computer: the custom list's options, the user's
// named templates, the scanned signatures and the slips' options. Options are kept as opaque JSON objects here;
// their shape and defaults belong to the renderer that reads them. A refused or broken storage reads as empty and
// a failed write is dropped, except a signature, whose size is the user's to fix.

export type SignatureRole = 'administrator' | 'president' | 'censor';
export type StoredOptions = Record<string, unknown>;
export type Signatures = Partial<Record<SignatureRole, string>>;

export const SIGNATURE_ROLES: readonly SignatureRole[] = ['administrator', 'president', 'censor'];

/** The part of the webview's storage used here; the default is local storage, read when called. */
export interface PrintStore {
  getItem(key: string): string | null;
  setItem(key: string, value: string): void;
  removeItem(key: string): void;
}

export const SIGNATURE_TOO_LARGE =
  'Semnătura nu încape în spațiul de stocare al programului. Încarcă o imagine mai mică (scanată la rezoluție mai mică sau decupată).';
export const SIGNATURE_NOT_SAVED = 'Semnătura nu a putut fi reținută pe acest calculator.';

export type SignatureSave = { ok: true } | { ok: false; message: string };

const optionsKey = (tenantId: string) => `treplinor.billpdf.v1.${tenantId}`;
const templatesKey = (tenantId: string) => `treplinor.billpdf.templates.v1.${tenantId}`;
const signaturesKey = (tenantId: string) => `treplinor.signatures.v1.${tenantId}`;
const slipsKey = (tenantId: string) => `treplinor.slips.v1.${tenantId}`;

function localStore(): PrintStore | null {
  try {
    return typeof window === 'undefined' ? null : window.localStorage;
  } catch {
    return null;
  }
}

function tenantOf(tenantId: string | null | undefined): string | null {
  const id = tenantId == null ? '' : String(tenantId).trim();
  return id === '' ? null : id;
}

function readObject(key: string, store: PrintStore | null): Record<string, unknown> | null {
  if (!store) return null;
  try {
    const text = store.getItem(key);
    if (text === null) return null;
    const value = JSON.parse(text) as unknown;
    return isObject(value) ? value : null;
  } catch {
    return null;
  }
}

function write(key: string, value: unknown, store: PrintStore | null): void {
  if (!store) return;
  try {
    store.setItem(key, JSON.stringify(value));
  } catch {
    /* ignored on purpose: the options are a convenience */
  }
}

function remove(key: string, store: PrintStore | null): void {
  if (!store) return;
  try {
    store.removeItem(key);
  } catch {
    /* ignored on purpose */
  }
}

/** The stored options of the custom list, or null; the caller merges them over its defaults. */
export function loadOptions(tenantId: string | null | undefined, store: PrintStore | null = localStore()): StoredOptions | null {
  const tenant = tenantOf(tenantId);
  return tenant ? readObject(optionsKey(tenant), store) : null;
}

export function saveOptions(tenantId: string | null | undefined, options: StoredOptions, store: PrintStore | null = localStore()): void {
  const tenant = tenantOf(tenantId);
  if (tenant) write(optionsKey(tenant), options, store);
}

/** Back to the defaults: nothing stored. */
export function clearOptions(tenantId: string | null | undefined, store: PrintStore | null = localStore()): void {
  const tenant = tenantOf(tenantId);
  if (tenant) remove(optionsKey(tenant), store);
}

/** The stored options of the slips, or null; the caller merges them over its defaults. */
export function loadSlipOptions(tenantId: string | null | undefined, store: PrintStore | null = localStore()): StoredOptions | null {
  const tenant = tenantOf(tenantId);
  return tenant ? readObject(slipsKey(tenant), store) : null;
}

export function saveSlipOptions(tenantId: string | null | undefined, options: StoredOptions, store: PrintStore | null = localStore()): void {
  const tenant = tenantOf(tenantId);
  if (tenant) write(slipsKey(tenant), options, store);
}

export interface Template {
  name: string;
  options: StoredOptions;
}

function templateMap(tenant: string, store: PrintStore | null): Record<string, StoredOptions> {
  const stored = readObject(templatesKey(tenant), store) ?? {};
  const result: Record<string, StoredOptions> = {};
  for (const [name, options] of Object.entries(stored)) if (isObject(options)) result[name] = options;
  return result;
}

const byName = new Intl.Collator('ro');

/** The user's templates, sorted by name as Romanian reads them. */
export function loadTemplates(tenantId: string | null | undefined, store: PrintStore | null = localStore()): Template[] {
  const tenant = tenantOf(tenantId);
  if (!tenant) return [];
  return Object.entries(templateMap(tenant, store))
    .map(([name, options]) => ({ name, options }))
    .sort((a, b) => byName.compare(a.name, b.name));
}

/** Stores the options under the name (trimmed), replacing a template of the same name; an empty name stores nothing. */
export function saveTemplate(
  tenantId: string | null | undefined,
  name: string,
  options: StoredOptions,
  store: PrintStore | null = localStore(),
): boolean {
  const tenant = tenantOf(tenantId);
  const key = name.trim();
  if (!tenant || key === '') return false;
  const templates = templateMap(tenant, store);
  templates[key] = options;
  write(templatesKey(tenant), templates, store);
  return true;
}

export function removeTemplate(tenantId: string | null | undefined, name: string, store: PrintStore | null = localStore()): void {
  const tenant = tenantOf(tenantId);
  if (!tenant) return;
  const stored = templateMap(tenant, store);
  if (!(name in stored)) return;
  const templates = Object.fromEntries(Object.entries(stored).filter(([key]) => key !== name));
  // An empty object left behind would outlive every template the user made.
  if (Object.keys(templates).length === 0) remove(templatesKey(tenant), store);
  else write(templatesKey(tenant), templates, store);
}

/** The scanned signatures; only non-empty texts of the three roles count. */
export function loadSignatures(tenantId: string | null | undefined, store: PrintStore | null = localStore()): Signatures {
  const tenant = tenantOf(tenantId);
  const stored = tenant ? readObject(signaturesKey(tenant), store) : null;
  const result: Signatures = {};
  if (!stored) return result;
  for (const role of SIGNATURE_ROLES) {
    const value = stored[role];
    if (typeof value === 'string' && value !== '') result[role] = value;
  }
  return result;
}

function isQuotaError(error: unknown): boolean {
  if (!isObject(error) && !(error instanceof Error)) return false;
  const { name, code } = error as { name?: unknown; code?: unknown };
  return name === 'QuotaExceededError' || name === 'NS_ERROR_DOM_QUOTA_REACHED' || code === 22 || code === 1014;
}

/**
 * Stores the role's image (a data URL), or clears it when given nothing. A signature is the one thing here a
 * user must hear about when it is not kept: an image too large for the storage would otherwise vanish silently.
 */
export function saveSignature(
  tenantId: string | null | undefined,
  role: SignatureRole,
  dataUrl: string | null | undefined,
  store: PrintStore | null = localStore(),
): SignatureSave {
  const tenant = tenantOf(tenantId);
  if (!tenant || !store) return { ok: false, message: SIGNATURE_NOT_SAVED };
  const before = loadSignatures(tenant, store);
  const signatures: Signatures = {};
  for (const each of SIGNATURE_ROLES) {
    const value = each === role ? dataUrl : before[each];
    if (value) signatures[each] = value;
  }
  try {
    if (Object.keys(signatures).length === 0) store.removeItem(signaturesKey(tenant));
    else store.setItem(signaturesKey(tenant), JSON.stringify(signatures));
    return { ok: true };
  } catch (error) {
    return { ok: false, message: isQuotaError(error) ? SIGNATURE_TOO_LARGE : SIGNATURE_NOT_SAVED };
  }
}
