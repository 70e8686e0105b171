/** Window events of the signed-in state; none carries a detail. */
export const TENANT_CHANGED_EVENT = 'treplinor:tenant-changed';
export const APARTMENT_CHANGED_EVENT = 'treplinor:apartment-changed';
export const SIGNED_IN_EVENT = 'treplinor:signed-in';

export function dispatchAuthEvent(name: string): void {
  window.dispatchEvent(new Event(name));
}
