// Romanian plural forms: 1 apartament, 2..19 apartamente, 20 de apartamente (also 0: 0 apartamente).

function takesFewForm(n: number): boolean {
  const rest = Math.abs(n) % 100;
  return rest >= 1 && rest <= 19;
}

/** Chooses among the three forms of a word by the count. */
export function pluralRo<T>(n: number, one: T, few: T, many: T): T {
  const abs = Math.abs(n);
  if (abs === 1) return one;
  if (abs === 0 || takesFewForm(n)) return few;
  return many;
}

/** "1 apartament", "2 apartamente", "20 de apartamente", "101 apartamente". */
export function countLabel(n: number, singular: string, plural: string): string {
  if (n === 1) return `1 ${singular}`;
  const de = Math.abs(n) >= 20 && !takesFewForm(n) ? 'de ' : '';
  return `${n} ${de}${plural}`;
}
