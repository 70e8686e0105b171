import { IconButton } from '../IconButton';
import { Spinner } from '../Spinner';

type PdfToolbarProps = {
  page: number;
  pageCount: number;
  percent: number | null;
  busy: boolean;
  onZoomOut: () => void;
  onZoomIn: () => void;
  onReset: () => void;
};

export function PdfToolbar({ page, pageCount, percent, busy, onZoomOut, onZoomIn, onReset }: PdfToolbarProps) {
  const disabled = percent === null;
  return (
    <div className="pdf__toolbar">
      <span className="pdf__page-indicator tabular" aria-live="polite">
        {pageCount > 0 ? `Pagina ${page} din ${pageCount}` : 'Pagina —'}
      </span>
      {busy && (
        <span className="pdf__busy" role="status">
          <Spinner size={14} /> Se generează…
        </span>
      )}
      <span className="pdf__spacer" />
      <IconButton size="sm" label="Micșorează (Ctrl −)" icon="minus" disabled={disabled} onClick={onZoomOut} />
      <button type="button" className="pdf__zoom tabular" disabled={disabled} onClick={onReset}>
        {percent === null ? '—' : `${percent}%`}
      </button>
      <IconButton size="sm" label="Mărește (Ctrl +)" icon="plus" disabled={disabled} onClick={onZoomIn} />
      <button type="button" className="pdf__fit" disabled={disabled} onClick={onReset} title="Potrivește la lățime (Ctrl 0)">
        Potrivit lățimii
      </button>
    </div>
  );
}
