import { useEffect, useMemo, useRef, useState } from 'react';
import type { PDFDocumentLoadingTask } from 'pdfjs-dist';
import { forgetPdfWorker, loadPdfEngine, openPdfBytes, type PdfDocument } from './pdfEngine';
import type { PageSize } from './pdfLayout';

export type PdfBytes = Uint8Array | ArrayBuffer;
export type OpenDocument = { pdf: PdfDocument; sizes: PageSize[]; release: () => void };

// The replaced document's canvases stay on screen until the new pages are drawn over them.
const RELEASE_DELAY_MS = 500;

async function readPageSizes(pdf: PdfDocument): Promise<PageSize[]> {
  return Promise.all(
    Array.from({ length: pdf.numPages }, async (_, i) => {
      const page = await pdf.getPage(i + 1);
      const { width, height } = page.getViewport({ scale: 1 });
      return { width, height };
    }),
  );
}

type Request = { bytes: PdfBytes | null | undefined; attempt: number };
type Outcome = { request: Request; failure: unknown };

/**
 * The document shown for the given bytes. New bytes (or a retry) abandon any opening in progress, so only
 * the newest document ever appears; the one it replaces is released shortly after.
 */
export function usePdfDocument(bytes: PdfBytes | null | undefined, loading: boolean, attempt: number) {
  const [shown, setShown] = useState<OpenDocument | null>(null);
  const request = useMemo<Request>(() => ({ bytes, attempt }), [bytes, attempt]);
  const [outcome, setOutcome] = useState<Outcome | null>(null);

  // Without bytes and with nothing on the way, the shown document goes.
  const dropped = !bytes && !loading;
  const [wasDropped, setWasDropped] = useState(dropped);
  if (dropped !== wasDropped) {
    setWasDropped(dropped);
    if (dropped) setShown(null);
  }

  useEffect(() => {
    if (!request.bytes) return;
    const source = request.bytes;
    let abandoned = false;
    let handedOver = false;
    let task: PDFDocumentLoadingTask | null = null;
    (async () => {
      const pdfjs = await loadPdfEngine();
      if (abandoned) return;
      task = openPdfBytes(pdfjs, source);
      const opened = task;
      const pdf = await opened.promise;
      const sizes = await readPageSizes(pdf);
      if (abandoned) return;
      handedOver = true;
      setShown({ pdf, sizes, release: () => void opened.destroy() });
      setOutcome({ request, failure: null });
    })().catch((failure: unknown) => {
      if (abandoned) return;
      forgetPdfWorker();
      setOutcome({ request, failure: failure ?? new Error('PDF') });
    });
    return () => {
      abandoned = true;
      // An opening that was never shown is nobody's: end it now.
      if (!handedOver) void task?.destroy();
    };
  }, [request]);

  const alive = useRef(true);
  useEffect(() => {
    alive.current = true;
    return () => {
      alive.current = false;
    };
  }, []);
  useEffect(() => {
    if (!shown) return;
    return () => {
      // Replaced: kept a moment for the hand-over. Unmounted: released at once.
      if (alive.current) setTimeout(shown.release, RELEASE_DELAY_MS);
      else shown.release();
    };
  }, [shown]);

  const settled = outcome?.request === request;
  return {
    document: shown,
    opening: Boolean(bytes) && !settled,
    failure: settled ? outcome.failure : null,
  };
}
