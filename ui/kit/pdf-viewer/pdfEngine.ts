import type * as PdfJsModule from 'pdfjs-dist';
import type { PDFDocumentLoadingTask, PDFDocumentProxy } from 'pdfjs-dist';
// The worker is one of the app's own assets: nothing of the engine is ever fetched from the network.
import workerUrl from 'pdfjs-dist/build/pdf.worker.min.mjs?url';

type PdfJs = typeof PdfJsModule;

let engine: Promise<PdfJs> | null = null;
let worker: Worker | null = null;

// One worker serves every document; it starts together with the engine's main part rather than after it.
function sharedWorker(): Worker {
  worker ??= new Worker(workerUrl, { type: 'module' });
  return worker;
}

/** The PDF rendering engine, loaded the first time a PDF is shown. */
export function loadPdfEngine(): Promise<PdfJs> {
  sharedWorker();
  if (!engine) {
    engine = import('pdfjs-dist');
    // A failed load (a missing chunk after an update) may succeed on the next attempt.
    engine.catch(() => (engine = null));
  }
  return engine;
}

/**
 * After a failed opening the next one gets a fresh worker, in case the old one is what failed. The old worker
 * is not ended: documents still shown may be using it.
 */
export function forgetPdfWorker(): void {
  worker = null;
}

export type PdfDocument = PDFDocumentProxy;

/** Opens a copy of the bytes (the engine takes over the buffer it is given), never running the PDF's scripts. */
export function openPdfBytes(pdfjs: PdfJs, bytes: Uint8Array | ArrayBuffer): PDFDocumentLoadingTask {
  const data = bytes instanceof Uint8Array ? bytes.slice() : new Uint8Array(bytes.slice(0));
  return pdfjs.getDocument({
    data,
    worker: pdfjs.PDFWorker.create({ port: sharedWorker() }),
    isEvalSupported: false,
    enableXfa: false,
    verbosity: pdfjs.VerbosityLevel.ERRORS,
  });
}

/** A cancelled drawing is the normal end of a superseded request, not a failure. */
export function isCancelledDrawing(error: unknown): boolean {
  return error instanceof Error && error.name === 'RenderingCancelledException';
}
