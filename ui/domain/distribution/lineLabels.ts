import { countLabel, pluralRo } from '../../core/plural';
import { parameterLabel, type DistributionLine } from './distributionTypes';
import type { ReferenceData } from './referenceData';

/** Where a line falls: "Bloc M5 · Scara A", "Grup Parter", "3 apartamente" … */
export function lineAreaLabel(line: DistributionLine, data: ReferenceData | null): string {
  switch (line.scope_type) {
    case 'staircase':
      return data?.staircases.find((staircase) => staircase.id === line.scope_id)?.label ?? 'Scară';
    case 'section':
    case 'group': {
      const group = data?.groups.find((item) => item.id === line.scope_id);
      if (!group) return line.scope_type === 'section' ? 'Tronson' : 'Grup de apartamente';
      return `${line.scope_type === 'section' ? 'Tronson' : 'Grup'} ${group.name}`;
    }
    case 'apartments':
      return countLabel(line.scope_apartment_ids.length, 'apartament', 'apartamente');
    case 'building':
      return data?.buildings.find((building) => building.id === line.scope_id)?.name ?? 'Bloc';
    default:
      return 'Toată asociația';
  }
}

/** What a line reads besides its method: a parameter, manual amounts or a meter. */
export function lineSourceLabel(line: DistributionLine): string {
  if (line.method === 'per_parameter') return parameterLabel(line.parameter_key);
  if (line.method === 'manual') {
    const n = Object.keys(line.manual_amounts).length;
    return `${n} ${pluralRo(n, 'sumă', 'sume', 'de sume')}`;
  }
  if (line.utility_type_id !== null) return 'Contor';
  return '—';
}
