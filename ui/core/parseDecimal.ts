// Accepts what people type in Romania and elsewhere: "1.234,56", "1,234.56", "12,", ",5".
export function parseDecimal(text: string | null | undefined): number | null {
  if (text == null) return null;
  let s = String(text).replace(/[\s\u00a0\u202f']/g, '');
  if (s.startsWith('+')) s = s.slice(1);
  if (s === '') return null;

  const lastComma = s.lastIndexOf(',');
  const lastDot = s.lastIndexOf('.');
  if (lastComma >= 0 && lastDot >= 0) {
    const sep = Math.max(lastComma, lastDot);
    s = s.slice(0, sep).replace(/[.,]/g, '') + '.' + s.slice(sep + 1);
  } else if (lastComma >= 0) {
    s = s.slice(0, lastComma).replace(/,/g, '') + '.' + s.slice(lastComma + 1);
  } else if (s.indexOf('.') !== lastDot) {
    s = s.replace(/\./g, '');
  }

  if (!/^-?(\d+(\.\d*)?|\.\d+)$/.test(s)) return null;
  const n = Number(s);
  return Number.isFinite(n) ? n : null;
}
