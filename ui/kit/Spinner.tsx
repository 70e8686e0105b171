import './controls.css';

export type SpinnerProps = { size?: number; label?: string };

/** A rotating ring; announced only when given a label. */
export function Spinner({ size = 16, label }: SpinnerProps) {
  return (
    <span
      className="spinner"
      style={{ width: size, height: size }}
      {...(label ? { role: 'status', 'aria-label': label } : { 'aria-hidden': true })}
    />
  );
}
