import { PermissionStore } from './PermissionStore';

export const NO_RIGHT_MESSAGE = 'Nu ai dreptul pentru această acțiune (rolul tău nu o permite).';

/** Whether the user may run one action; screens show NO_RIGHT_MESSAGE when not. */
export function canDo(key: string): boolean {
  return PermissionStore.can(key);
}
