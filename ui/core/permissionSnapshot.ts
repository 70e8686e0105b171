import { isPlainObject } from './apiRequest';

/** What the service says the user may do in one association. */
export interface PermissionSnapshot {
  tenantId: string | null;
  tenantName: string | null;
  role: string | null;
  isPlatformAdmin: boolean;
  permissions: ReadonlySet<string>;
  features: Readonly<Record<string, boolean>>;
}

export const EMPTY_SNAPSHOT: PermissionSnapshot = Object.freeze({
  tenantId: null,
  tenantName: null,
  role: null,
  isPlatformAdmin: false,
  permissions: new Set<string>(),
  features: Object.freeze({}),
});

function idText(value: unknown): string | null {
  if (typeof value === 'number' && Number.isFinite(value)) return String(value);
  if (typeof value === 'string' && value !== '') return value;
  return null;
}

/** Reads `GET /me/permissions`; anything missing or malformed falls back to the empty snapshot's value. */
export function parsePermissionSnapshot(answer: unknown): PermissionSnapshot {
  if (!isPlainObject(answer)) return EMPTY_SNAPSHOT;
  const features: Record<string, boolean> = {};
  if (isPlainObject(answer.features)) {
    for (const [key, value] of Object.entries(answer.features)) features[key] = value === true;
  }
  const list = Array.isArray(answer.permissions) ? answer.permissions : [];
  return {
    tenantId: idText(answer.tenant_id),
    tenantName: typeof answer.tenant_name === 'string' ? answer.tenant_name : null,
    role: typeof answer.role === 'string' && answer.role !== '' ? answer.role : null,
    isPlatformAdmin: answer.is_platform_admin === true,
    permissions: new Set(list.map((entry) => String(entry))),
    features,
  };
}
