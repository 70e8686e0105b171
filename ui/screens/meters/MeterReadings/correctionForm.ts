import { ApiError } from '../../../core/ApiError';
import { isPlainObject } from '../../../core/apiRequest';
import { parseDecimal } from '../../../core/parseDecimal';
import type { CorrectionBody } from '../../../domain/meters/meterTypes';

export interface CorrectionValues {
  index: string;
  reason: string;
  reset: boolean;
  resetReason: string;
  resetStart: string;
  confirmJump: boolean;
}

export type CorrectionCheck = { ok: true; body: CorrectionBody } | { ok: false; field: 'index' | 'resetReason' | 'reason'; message: string };

/** The dialog's checks, in the order the user reads the fields, and the body they allow. */
export function checkCorrection(values: CorrectionValues, existing: boolean): CorrectionCheck {
  const index = parseDecimal(values.index);
  if (index === null || index < 0) return { ok: false, field: 'index', message: 'Scrie un index valid (număr, cel puțin 0).' };
  if (values.reset && values.resetReason.trim().length < 3)
    return { ok: false, field: 'resetReason', message: 'La „Contor resetat” scrie motivul (cel puțin 3 caractere).' };
  if (existing && values.reason.trim().length < 3)
    return { ok: false, field: 'reason', message: 'Motivul corecției este obligatoriu (cel puțin 3 caractere).' };
  const body: CorrectionBody = { index_value: index, reset: values.reset };
  if (values.reset) {
    const start = parseDecimal(values.resetStart);
    body.reset_reason = values.resetReason.trim();
    body.reset_initial_index = start === null || start < 0 ? 0 : start;
  }
  if (values.confirmJump) body.confirm_jump = true;
  return { ok: true, body };
}

/** The service refuses an unusually large consumption until the user confirms it. */
export function isLargeJump(error: unknown): boolean {
  return error instanceof ApiError && isPlainObject(error.body) && error.body.code === 'jump_large';
}
