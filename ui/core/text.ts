// Searches must find "Ștefan" when typed as "stefan": canonical decomposition, then combining marks removed
// (the comma below of ș/ț is U+0326, the cedilla of ş/ţ U+0327; both lie in the stripped range).
const COMBINING_MARKS = /[\u0300-\u036f]/g;

export function foldText(text: string | null | undefined): string {
  return (text ?? '').normalize('NFD').replace(COMBINING_MARKS, '').toLowerCase();
}

const collator = new Intl.Collator('ro');
const LEADING_INTEGER = /^\d+/;

/** Apartment numbers in house order: 2 before 10, 3A after 3, then Romanian alphabetical order. */
export function compareApartmentNumbers(a: string | number, b: string | number): number {
  const left = String(a);
  const right = String(b);
  const leftNumber = LEADING_INTEGER.exec(left);
  const rightNumber = LEADING_INTEGER.exec(right);
  if (leftNumber && rightNumber) {
    const difference = Number(leftNumber[0]) - Number(rightNumber[0]);
    if (difference !== 0) return difference;
  }
  return collator.compare(left, right);
}

/**
 * "Scara A" from "A", but "Scara 1" left alone when the register already names it so: many associations type the
 * word into the name, and printing "Scara Scara 1" reads as a mistake.
 */
export function placeLabel(word: string, name: string): string {
  const folded = foldText(name).trim();
  return folded.startsWith(foldText(word)) ? name.trim() : `${word} ${name.trim()}`;
}
