import type { ReadingProfile } from './sheetTypes';

function firstLines(text: string, count: number): string[] {
  const lines: string[] = [];
  for (const line of text.split(/\r?\n/)) {
    if (line.trim() === '') continue;
    lines.push(line);
    if (lines.length === count) break;
  }
  return lines;
}

function countOutsideQuotes(lines: string[], candidate: string): number {
  let count = 0;
  for (const line of lines) {
    let quoted = false;
    for (const char of line) {
      if (char === '"') quoted = !quoted;
      else if (!quoted && char === candidate) count += 1;
    }
  }
  return count;
}

/**
 * The delimiter most used in the first lines; ties go to the earlier candidate, so a file without any is read
 * with ";". The persons profile counts only outside double quotes, so commas in quoted names or decimals do not
 * vote for ",".
 */
export function chooseDelimiter(text: string, profile: ReadingProfile): string {
  const readings = profile === 'readings';
  const candidates = readings ? [';', '\t', ',', '|'] : [';', ',', '\t'];
  const lines = firstLines(text, readings ? 12 : 10);
  let best = ';';
  let bestCount = 0;
  for (const candidate of candidates) {
    const count = readings
      ? lines.reduce((sum, line) => sum + line.split(candidate).length - 1, 0)
      : countOutsideQuotes(lines, candidate);
    if (count > bestCount) {
      best = candidate;
      bestCount = count;
    }
  }
  return best;
}

/** Rows of trimmed cells. Quoted parts keep delimiters and line breaks; "" inside quotes is one quote. */
export function parseDelimited(text: string, delimiter: string, profile: ReadingProfile): string[][] {
  const rows: string[][] = [];
  let row: string[] = [];
  let field = '';
  let quoted = false;
  let pending = false; // something of the current row was read
  const endField = () => {
    row.push(field.trim());
    field = '';
  };
  const endRow = () => {
    endField();
    rows.push(row);
    row = [];
    pending = false;
  };
  for (let i = 0; i < text.length; i += 1) {
    const char = text[i];
    if (quoted) {
      if (char === '"') {
        if (text[i + 1] === '"') {
          field += '"';
          i += 1;
        } else quoted = false;
      } else field += char;
      continue;
    }
    pending = true;
    if (char === '"' && (profile === 'persons' || field === '')) quoted = true;
    else if (char === delimiter) endField();
    else if (char === '\n') endRow();
    else if (char === '\r') {
      if (text[i + 1] === '\n') i += 1;
      endRow();
    } else field += char;
  }
  if (pending || field !== '' || row.length > 0) endRow();
  return rows;
}

/** Decoded delimited text as rows, with the delimiter chosen for the profile. */
export function readDelimited(text: string, profile: ReadingProfile): string[][] {
  return parseDelimited(text, chooseDelimiter(text, profile), profile);
}
