import { Spinner } from './Spinner';
import './states.css';

export type LoadingOverlayProps = { show: boolean; label?: string };

/** Covers its positioned container while `show`. */
export function LoadingOverlay({ show, label = 'Se încarcă…' }: LoadingOverlayProps) {
  if (!show) return null;
  return (
    <div className="loading-overlay" aria-busy="true" role="status">
      <div className="loading-overlay__box">
        <Spinner size={16} />
        <span>{label}</span>
      </div>
    </div>
  );
}
