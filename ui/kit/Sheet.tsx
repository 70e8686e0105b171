import { useRef, type KeyboardEvent, type ReactNode } from 'react';
import { createPortal } from 'react-dom';
import { IconButton } from './IconButton';
import { useEscapeLayer } from './overlay/useEscapeLayer';
import { useOverlayFocus } from './overlay/useOverlayFocus';
import { useScrollLock } from './overlay/useScrollLock';
import './overlay.css';

export type SheetProps = {
  open: boolean;
  onClose: () => void;
  title?: ReactNode;
  subtitle?: ReactNode;
  actions?: ReactNode;
  footer?: ReactNode;
  width?: number;
  children?: ReactNode;
};

/** Side panel for details and editors; non-modal, so Tab may leave it. */
export function Sheet({ open, onClose, title, subtitle, actions, footer, width = 480, children }: SheetProps) {
  const panelRef = useRef<HTMLElement>(null);
  useEscapeLayer(open, onClose);
  useScrollLock(open);
  useOverlayFocus(open, panelRef, false);

  if (!open) return null;

  // A new line typed in a text area must not trigger the screen's Enter handlers.
  const keepEnterInside = (event: KeyboardEvent) => {
    if (event.key === 'Enter' && event.target instanceof HTMLTextAreaElement) event.stopPropagation();
  };
  const name = typeof title === 'string' || typeof title === 'number' ? String(title) : 'Detalii';

  return createPortal(
    <div className="overlay overlay--sheet">
      <div className="backdrop backdrop--sheet" aria-hidden="true" onClick={onClose} />
      <aside
        ref={panelRef}
        role="dialog"
        aria-modal="false"
        aria-label={name}
        tabIndex={-1}
        className="sheet"
        style={{ width }}
        onKeyDown={keepEnterInside}
      >
        <div className="sheet__handle" aria-hidden="true" />
        <header className="sheet__header">
          <div className="sheet__heading">
            {title != null && <h2 className="sheet__title">{title}</h2>}
            {subtitle != null && <p className="sheet__subtitle">{subtitle}</p>}
          </div>
          {actions != null && <div className="sheet__actions">{actions}</div>}
          <IconButton label="Închide" icon="x" onClick={onClose} />
        </header>
        <div className="sheet__body">{children}</div>
        {footer != null && <footer className="sheet__footer">{footer}</footer>}
      </aside>
    </div>,
    document.body,
  );
}
