import { PermissionKey, type FeatureKey } from './PermissionKey';

/** What a module gate may ask: permission keys, feature switches, the admin menu, role and platform flag. */
export interface GateContext {
  can(key: string): boolean;
  feat(key: FeatureKey): boolean;
  canSeeAdminMenu: boolean;
  role: string | null;
  isPlatformAdmin: boolean;
}

export type Gate = (context: GateContext) => boolean;

export const feature =
  (key: FeatureKey): Gate =>
  (context) =>
    context.feat(key);

export const permission =
  (key: string): Gate =>
  (context) =>
    context.can(key);

export const adminMenu: Gate = (context) => context.canSeeAdminMenu;

export const always: Gate = () => true;

export const allOf =
  (...gates: Gate[]): Gate =>
  (context) =>
    gates.every((gate) => gate(context));

export const anyOf =
  (...gates: Gate[]): Gate =>
  (context) =>
    gates.some((gate) => gate(context));

/**
 * A gate written as data, as the shared module table holds it. In an `anyOf` the lesser alternative comes first:
 * the service hands that key to every role graded for the module.
 */
export type GateData =
  | 'adminMenu'
  | 'always'
  | { permission: PermissionKey }
  | { feature: FeatureKey }
  | { allOf: readonly GateData[] }
  | { anyOf: readonly GateData[] };

// A record, so the compiler insists on every switch of FeatureKey and nothing else.
const FEATURE_KEYS: Readonly<Record<FeatureKey, true>> = {
  billing: true,
  meters: true,
  resident_meter_submit: true,
  distributor_meters: true,
  meetings: true,
  legal: true,
  efactura: true,
  accounting: true,
  provider_invoices: true,
  provider_payments: true,
  reconciliation: true,
  payments_cash: true,
  parking: true,
  notice_board: true,
  members: true,
  inventory: true,
  heat_distribution: true,
  fiscal_declarations: true,
  expense_claims: true,
  employees: true,
  debtors_list: true,
  calendar: true,
  bank_export: true,
  audit_log: true,
};

const PERMISSION_KEYS: ReadonlySet<string> = new Set(Object.values(PermissionKey));

function isFeatureKey(value: unknown): value is FeatureKey {
  return typeof value === 'string' && Object.hasOwn(FEATURE_KEYS, value);
}

function isPermissionKey(value: unknown): value is PermissionKey {
  return typeof value === 'string' && PERMISSION_KEYS.has(value);
}

/** Checks that a value is a well-formed gate; throws naming `where` and what is wrong. */
export function readGateData(value: unknown, where: string): GateData {
  if (value === 'adminMenu' || value === 'always') return value;
  if (typeof value !== 'object' || value === null || Array.isArray(value)) {
    throw new Error(`${where}: a gate is "adminMenu", "always" or an object, not ${JSON.stringify(value)}`);
  }
  const keys = Object.keys(value);
  const [form] = keys;
  if (keys.length !== 1 || form === undefined) {
    throw new Error(`${where}: a gate object has exactly one key, not ${JSON.stringify(keys)}`);
  }
  const operand: unknown = (value as Record<string, unknown>)[form];
  switch (form) {
    case 'permission':
      if (!isPermissionKey(operand)) throw new Error(`${where}: unknown permission key ${JSON.stringify(operand)}`);
      return { permission: operand };
    case 'feature':
      if (!isFeatureKey(operand)) throw new Error(`${where}: unknown feature switch ${JSON.stringify(operand)}`);
      return { feature: operand };
    case 'allOf':
    case 'anyOf': {
      if (!Array.isArray(operand) || operand.length === 0) {
        throw new Error(`${where}: ${form} takes a non-empty list of gates`);
      }
      const parts = operand.map((part, index) => readGateData(part, `${where}.${form}[${index}]`));
      return form === 'allOf' ? { allOf: parts } : { anyOf: parts };
    }
    default:
      throw new Error(`${where}: unknown gate form ${JSON.stringify(form)}`);
  }
}

/** The gate function that a gate written as data describes. */
export function gateFromData(data: GateData): Gate {
  if (data === 'adminMenu') return adminMenu;
  if (data === 'always') return always;
  if ('permission' in data) return permission(data.permission);
  if ('feature' in data) return feature(data.feature);
  if ('allOf' in data) return allOf(...data.allOf.map(gateFromData));
  return anyOf(...data.anyOf.map(gateFromData));
}
