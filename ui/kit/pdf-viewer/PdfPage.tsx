import { memo, useEffect, useRef } from 'react';
import { isCancelledDrawing, type PdfDocument } from './pdfEngine';
import { canvasPixelRatio } from './pdfLayout';

type PdfPageProps = {
  pdf: PdfDocument;
  /** 0-based. */
  index: number;
  top: number;
  left: number;
  width: number;
  height: number;
  /** Near the view: hold a drawn canvas; far: hold none. */
  draw: boolean;
  onError: (error: unknown) => void;
};

function releaseCanvas(canvas: Element | null) {
  // Zero-sized, the canvas gives its pixel memory back at once instead of when collected.
  if (canvas instanceof HTMLCanvasElement) {
    canvas.width = 0;
    canvas.height = 0;
  }
}

function PdfPageImpl({ pdf, index, top, left, width, height, draw, onError }: PdfPageProps) {
  const frame = useRef<HTMLDivElement>(null);
  const holder = useRef<HTMLDivElement>(null);

  useEffect(() => {
    const element = holder.current;
    const page = frame.current;
    if (!element || !page) return;
    // A marker of a finished drawing at the current size, for whoever watches the page (tests, figures).
    delete page.dataset.drawn;
    if (!draw) {
      releaseCanvas(element.firstElementChild);
      element.replaceChildren();
      return;
    }
    let cancel: (() => void) | null = null;
    let ended = false;
    (async () => {
      const pdfPage = await pdf.getPage(index + 1);
      if (ended) return;
      const ratio = canvasPixelRatio(width, height, window.devicePixelRatio);
      const base = pdfPage.getViewport({ scale: 1 });
      const viewport = pdfPage.getViewport({ scale: (width / base.width) * ratio });
      // Drawn off-screen and swapped in when done, so the previous drawing stays until then.
      const canvas = document.createElement('canvas');
      canvas.width = Math.floor(viewport.width);
      canvas.height = Math.floor(viewport.height);
      const task = pdfPage.render({ canvas, viewport, background: '#ffffff' });
      cancel = () => task.cancel();
      await task.promise;
      if (ended) return releaseCanvas(canvas);
      releaseCanvas(element.firstElementChild);
      element.replaceChildren(canvas);
      page.dataset.drawn = '';
    })().catch((error: unknown) => {
      if (!ended && !isCancelledDrawing(error)) onError(error);
    });
    return () => {
      ended = true;
      cancel?.();
    };
  }, [pdf, index, width, height, draw, onError]);

  return (
    <div ref={frame} className="pdf__page" data-page={index + 1} style={{ top, left, width, height }}>
      <div ref={holder} className="pdf__canvas" />
    </div>
  );
}

export const PdfPage = memo(PdfPageImpl);
