import type * as PdfJsModule from 'pdfjs-dist';
import type { PDFDocumentLoadingTask, PDFDocumentProxy } from 'pdfjs-dist';
// The worker is one of the app's own assets: nothing of the engine is ever fetched from the network.
import workerUrl from 'pdfjs-dist/build/pdf.worker.min.mjs?url';

type PdfJs = typeof PdfJsModule;

let engine: Promise<PdfJs> | null = null;

/** The PDF rendering engine, loaded the first time a PDF is shown. */
export function loadPdfEngine(): Promise<PdfJs> {
  if (!engine) {
    engine = import('pdfjs-dist').then((pdfjs) => {
      pdfjs.GlobalWorkerOptions.workerSrc = workerUrl;
      return pdfjs;
    });
    // A failed load (a missing chunk after an update) may succeed on the next attempt.
    engine.catch(() => (engine = null));
  }
  return engine;
}

export type PdfDocument = PDFDocumentProxy;

/** Opens a copy of the bytes (the engine takes over the buffer it is given), never running the PDF's scripts. */
export function openPdfBytes(pdfjs: PdfJs, bytes: Uint8Array | ArrayBuffer): PDFDocumentLoadingTask {
  const data = bytes instanceof Uint8Array ? bytes.slice() : new Uint8Array(bytes.slice(0));
  return pdfjs.getDocument({
    data,
    isEvalSupported: false,
    enableXfa: false,
    verbosity: pdfjs.VerbosityLevel.ERRORS,
  });
}

/** A cancelled drawing is the normal end of a superseded request, not a failure. */
export function isCancelledDrawing(error: unknown): boolean {
  return error instanceof Error && error.name === 'RenderingCancelledException';
}
