import type { StaircaseItem } from '../../../domain/staircases/staircaseCalls';
import { DASH, type UnitRow } from '../../../domain/apartments/unitRows';

export interface Place {
  id: number;
  name: string;
}

export interface KnownStructure {
  buildings: Place[];
  staircasesOf: (buildingId: string) => Place[];
  staircaseNamesOf: (buildingName: string) => string[];
  allStaircaseNames: string[];
}

const collator = new Intl.Collator('ro', { numeric: true });
const byName = (a: { name: string }, b: { name: string }) => collator.compare(a.name, b.name);

/** Buildings and staircases seen on the units, completed by the service's building and staircase lists. */
export function knownStructure(rows: readonly UnitRow[], extra: readonly StaircaseItem[], buildingList: readonly Place[] = []): KnownStructure {
  const buildings = new Map<number, Place>();
  const staircases = new Map<number, Place & { buildingId: number }>();
  for (const row of rows) {
    if (row.buildingId === null) continue;
    buildings.set(row.buildingId, { id: row.buildingId, name: row.building });
    // The unnamed staircase of a building without staircases is never a choice.
    if (row.staircaseId !== null && row.staircase !== DASH) staircases.set(row.staircaseId, { id: row.staircaseId, name: row.staircase, buildingId: row.buildingId });
  }
  // A building without units yet, e.g. one just added, still takes its first unit.
  for (const building of buildingList) if (!buildings.has(building.id)) buildings.set(building.id, { id: building.id, name: building.name });
  for (const item of extra) {
    if (item.name.trim() === '') continue;
    if (staircases.has(item.id)) continue;
    const building = [...buildings.values()].find((b) => b.name === item.building_name);
    if (building) staircases.set(item.id, { id: item.id, name: item.name, buildingId: building.id });
  }
  const sortedBuildings = [...buildings.values()].sort(byName);
  const sortedStaircases = [...staircases.values()].sort(byName);
  return {
    buildings: sortedBuildings,
    staircasesOf: (buildingId) => sortedStaircases.filter((s) => String(s.buildingId) === buildingId),
    staircaseNamesOf: (name) => {
      const building = sortedBuildings.find((b) => b.name === name);
      return [...new Set(sortedStaircases.filter((s) => s.buildingId === building?.id).map((s) => s.name))];
    },
    allStaircaseNames: [...new Set(sortedStaircases.map((s) => s.name))].sort(collator.compare),
  };
}
