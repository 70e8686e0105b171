/** A cell of the grid: a row's position in the whole list and a column group. */
export interface Selection {
  ordinal: number;
  group: number;
}

/** What the moves need to know of the grid; only loaded rows can be stepped through. */
export interface GridShape {
  rows: number;
  groups: number;
  loaded: (ordinal: number) => boolean;
  hasMeter: (ordinal: number, group: number) => boolean;
}

/** Tab order: the next cell with a meter, left to right, then on the next row. */
export function nextCell(shape: GridShape, from: Selection, step: 1 | -1): Selection | null {
  if (shape.groups === 0) return null;
  let { ordinal, group } = from;
  for (;;) {
    group += step;
    if (group >= shape.groups) {
      group = 0;
      ordinal++;
    } else if (group < 0) {
      group = shape.groups - 1;
      ordinal--;
    }
    if (ordinal < 0 || ordinal >= shape.rows || !shape.loaded(ordinal)) return null;
    if (shape.hasMeter(ordinal, group)) return { ordinal, group };
  }
}

/** Enter and the vertical arrows: the next row with a meter in the same column. */
export function nextRow(shape: GridShape, from: Selection, step: 1 | -1): Selection | null {
  for (let ordinal = from.ordinal + step; ordinal >= 0 && ordinal < shape.rows && shape.loaded(ordinal); ordinal += step)
    if (shape.hasMeter(ordinal, from.group)) return { ordinal, group: from.group };
  return null;
}
