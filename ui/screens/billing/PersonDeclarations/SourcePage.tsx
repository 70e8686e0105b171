import { useEffect, useRef, useState } from 'react';
import { PdfViewer } from '../../../kit/PdfViewer';
import { pdfPage } from '../../../sheets/pdfPage';

export type SourcePageProps = {
  /** The document the recognition read. */
  document: Uint8Array;
  page: number;
  /** Already masked: personal codes never reach the screen. */
  snippet: string;
};

/** The row's page of the uploaded document beside the text the recognition read there. */
export function SourcePage({ document, page, snippet }: SourcePageProps) {
  // The answer remembers which page it is for: another page shows as loading until its own answer comes.
  const [shown, setShown] = useState<{ document: Uint8Array; page: number; bytes: Uint8Array | null; error: unknown } | null>(null);
  useEffect(() => {
    let live = true;
    pdfPage(document, page).then(
      (single) => live && setShown({ document, page, bytes: single, error: null }),
      (failure: unknown) => live && setShown({ document, page, bytes: null, error: failure ?? 'failed' }),
    );
    return () => {
      live = false;
    };
  }, [document, page]);
  // The panel opens under the table, often below the fold of the wizard: bring it to the user.
  const panel = useRef<HTMLDivElement>(null);
  useEffect(() => panel.current?.scrollIntoView?.({ block: 'nearest' }), [document, page]);
  const current = shown && shown.document === document && shown.page === page ? shown : null;
  const bytes = current?.bytes ?? null;
  const error = current?.error ?? null;
  return (
    <div ref={panel} className="import-wizard__source">
      <div className="import-wizard__source-page">
        <PdfViewer bytes={bytes} loading={bytes === null && error === null} filename={`pagina ${page}`} error={error ? 'Pagina nu a putut fi afișată' : undefined} />
      </div>
      <div>
        <strong>{`Pagina ${page}`}</strong>
        <p className="import-wizard__snippet">{snippet || '—'}</p>
      </div>
    </div>
  );
}
