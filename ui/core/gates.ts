import type { FeatureKey } from './PermissionKey';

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
