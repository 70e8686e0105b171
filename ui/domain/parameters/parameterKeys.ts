import { PARAMETER_KEYS, PARAMETER_LABELS, type ParameterKey } from '../distribution/distributionTypes';

export { PARAMETER_KEYS, PARAMETER_LABELS, type ParameterKey };

/** Column width in pixels and the decimals shown, by parameter. */
export const PARAMETER_COLUMNS: Readonly<Record<ParameterKey, { width: number; decimals: number }>> = {
  persons: { width: 104, decimals: 2 },
  person_days: { width: 134, decimals: 2 },
  quota: { width: 140, decimals: 4 },
  surface_total: { width: 126, decimals: 2 },
  surface_useful: { width: 126, decimals: 2 },
  radiator_elements: { width: 148, decimals: 2 },
  custom: { width: 118, decimals: 4 },
};
