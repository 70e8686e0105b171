import './states.css';

export type ResultCountProps = { shown: number; total: number; noun?: string };

/** Numbers are printed as they are, without grouping. */
export function ResultCount({ shown, total, noun = 'rânduri' }: ResultCountProps) {
  const text = shown === total ? `${total} ${noun}` : `${shown} din ${total} ${noun}`;
  return <span className="result-count tabular">{text}</span>;
}
