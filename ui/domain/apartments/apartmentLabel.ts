/** "Ap. 12 · sc. A"; a unit of a building without staircases has none to name: "Ap. 12". */
export function apartmentLabel(number: string, staircase: string | null | undefined): string {
  const name = (staircase ?? '').trim();
  return name === '' || name === '—' ? `Ap. ${number}` : `Ap. ${number} · sc. ${name}`;
}
