import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState, type KeyboardEvent, type ReactNode } from 'react';
import { errorMessage } from '../core/errorMessage';
import { ErrorState } from './ErrorState';
import { PdfPage } from './pdf-viewer/PdfPage';
import { PdfToolbar } from './pdf-viewer/PdfToolbar';
import { PdfSkeleton } from './pdf-viewer/PdfSkeleton';
import {
  clampZoom,
  currentPage,
  fitScale,
  pagesToDraw,
  sameSet,
  stackPages,
  zoomPercent,
  type PageSize,
} from './pdf-viewer/pdfLayout';
import { usePdfDocument } from './pdf-viewer/usePdfDocument';
import { useElementSize } from './useElementSize';
import './pdf-viewer/pdf-viewer.css';

export type PdfViewerProps = {
  /** The PDF, or nothing. */
  bytes?: Uint8Array | ArrayBuffer | null;
  /** The caller is producing new bytes. */
  loading?: boolean;
  filename?: string;
  /** The caller's own failure, shown instead of the document: a text is its title. */
  error?: unknown;
  errorDescription?: ReactNode;
  onRetry?: () => void;
};

const ZOOM_IN = 1.25;
const ZOOM_OUT = 0.8;
const PAGE_SCROLL = 0.9;
const NO_PAGES: PageSize[] = [];
const NOTHING_DRAWN: ReadonlySet<number> = new Set();

export function PdfViewer({ bytes, loading = false, filename, error, errorDescription, onRetry }: PdfViewerProps) {
  const [attempt, setAttempt] = useState(0);
  const { document, opening, failure } = usePdfDocument(bytes, loading, attempt);
  const [drawFailure, setDrawFailure] = useState<unknown>(null);
  const scrollRef = useRef<HTMLDivElement>(null);
  const viewport = useElementSize(scrollRef);
  const [zoom, setZoom] = useState(1);
  const [scrollTop, setScrollTop] = useState(0);

  const sizes = document?.sizes ?? NO_PAGES;
  const scale = fitScale(viewport.width, sizes) * zoom;
  const stack = useMemo(() => stackPages(sizes, scale), [sizes, scale]);
  const contentWidth = Math.max(viewport.width, stack.width);

  // Keep the reader at the same fraction of the document when its height changes (zoom, resize).
  const fraction = useRef(0);
  const lastTotal = useRef(0);
  useLayoutEffect(() => {
    const element = scrollRef.current;
    if (!element || stack.total === lastTotal.current) return;
    // The scroll event that follows brings the page indicator and the drawn pages along.
    if (lastTotal.current > 0) element.scrollTop = fraction.current * stack.total;
    lastTotal.current = stack.total;
  }, [stack.total]);

  const frame = useRef(0);
  const onScroll = () => {
    const element = scrollRef.current;
    if (!element) return;
    fraction.current = stack.total > 0 ? element.scrollTop / stack.total : 0;
    if (frame.current) return;
    frame.current = requestAnimationFrame(() => {
      frame.current = 0;
      setScrollTop(element.scrollTop);
    });
  };
  useEffect(() => () => cancelAnimationFrame(frame.current), []);

  // Which pages hold a canvas depends on which held one before, so it is state derived while rendering.
  const [drawing, setDrawing] = useState({ stack, scrollTop, height: viewport.height, pages: NOTHING_DRAWN });
  if (drawing.stack !== stack || drawing.scrollTop !== scrollTop || drawing.height !== viewport.height) {
    const next = viewport.height > 0 ? pagesToDraw(drawing.pages, stack, scrollTop, scrollTop + viewport.height) : drawing.pages;
    setDrawing({ stack, scrollTop, height: viewport.height, pages: sameSet(drawing.pages, next) ? drawing.pages : next });
  }
  const drawn = drawing.pages;

  const changeZoom = useCallback((factor: number | null) => {
    setZoom((value) => (factor === null ? 1 : clampZoom(value * factor)));
  }, []);

  useEffect(() => {
    const element = scrollRef.current;
    if (!element) return;
    const onWheel = (event: WheelEvent) => {
      if (!event.ctrlKey && !event.metaKey) return;
      event.preventDefault();
      changeZoom(Math.exp(-0.01 * event.deltaY));
    };
    element.addEventListener('wheel', onWheel, { passive: false });
    return () => element.removeEventListener('wheel', onWheel);
  }, [changeZoom]);

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    const element = scrollRef.current;
    if (!element) return;
    const mod = event.ctrlKey || event.metaKey;
    let handled = true;
    if (mod && (event.key === '+' || event.key === '=')) changeZoom(ZOOM_IN);
    else if (mod && (event.key === '-' || event.key === '_')) changeZoom(ZOOM_OUT);
    else if (mod && event.key === '0') changeZoom(null);
    else if (mod || event.altKey) handled = false;
    else if (event.key === 'PageDown') element.scrollTop += element.clientHeight * PAGE_SCROLL;
    else if (event.key === 'PageUp') element.scrollTop -= element.clientHeight * PAGE_SCROLL;
    else if (event.key === 'Home') element.scrollTop = 0;
    else if (event.key === 'End') element.scrollTop = element.scrollHeight;
    else handled = false;
    if (handled) event.preventDefault();
  };

  const retry = () => {
    setDrawFailure(null);
    setAttempt((value) => value + 1);
  };

  let body: ReactNode;
  if (error) {
    body = (
      <ErrorState
        compact
        title={typeof error === 'string' ? error : 'Nu am putut afișa PDF-ul'}
        description={errorDescription ?? (typeof error === 'string' ? undefined : errorMessage(error))}
        onRetry={onRetry}
      />
    );
  } else if (failure || drawFailure) {
    body = (
      <ErrorState
        compact
        title="Nu am putut afișa PDF-ul"
        description="Documentul nu a putut fi desenat pe ecran. Încearcă din nou."
        onRetry={retry}
      />
    );
  } else if (document) {
    body = (
      <div className="pdf__content" style={{ height: stack.total, width: contentWidth }}>
        {sizes.map((_, index) => {
          const width = stack.widths[index] ?? 0;
          return (
            <PdfPage
              key={index}
              pdf={document.pdf}
              index={index}
              top={stack.tops[index] ?? 0}
              left={Math.max(16, (contentWidth - width) / 2)}
              width={width}
              height={stack.heights[index] ?? 0}
              draw={drawn.has(index)}
              onError={setDrawFailure}
            />
          );
        })}
      </div>
    );
  } else {
    body = <PdfSkeleton />;
  }

  const shown = document && !error && !failure && !drawFailure;
  return (
    <div className="pdf" onKeyDown={onKeyDown}>
      <PdfToolbar
        page={shown ? currentPage(stack.tops, scrollTop, viewport.height) : 0}
        pageCount={shown ? sizes.length : 0}
        percent={shown ? zoomPercent(scale) : null}
        busy={loading || (opening && document !== null)}
        onZoomOut={() => changeZoom(ZOOM_OUT)}
        onZoomIn={() => changeZoom(ZOOM_IN)}
        onReset={() => changeZoom(null)}
      />
      <div
        ref={scrollRef}
        role="region"
        tabIndex={0}
        aria-label={filename ? `Previzualizare ${filename}` : 'Previzualizare PDF'}
        className="pdf__scroll"
        onScroll={onScroll}
        onPointerDown={() => scrollRef.current?.focus({ preventScroll: true })}
      >
        {body}
      </div>
    </div>
  );
}
