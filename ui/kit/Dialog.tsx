import { useId, useRef, type FormEvent, type ReactNode } from 'react';
import { createPortal } from 'react-dom';
import { IconButton } from './IconButton';
import { IconCheck, IconWarning } from './icons';
import { toneStyle, type Tone } from './tone';
import { useEscapeLayer } from './overlay/useEscapeLayer';
import { useOverlayFocus } from './overlay/useOverlayFocus';
import { useScrollLock } from './overlay/useScrollLock';
import './overlay.css';

export type DialogProps = {
  open: boolean;
  /** Without it the dialog cannot be dismissed: no close button, and Escape stops at it. */
  onClose?: () => void;
  /** Announced as an alert dialog: it interrupts the user with something that needs an answer. */
  alert?: boolean;
  title?: ReactNode;
  description?: ReactNode;
  tone?: Tone;
  footer?: ReactNode;
  /** Turns body and footer into one form; Enter in a field or a submit button calls it. */
  onSubmit?: () => void;
  width?: number;
  children?: ReactNode;
};

export function Dialog({
  open,
  onClose,
  alert = false,
  title,
  description,
  tone = 'neutral',
  footer,
  onSubmit,
  width = 460,
  children,
}: DialogProps) {
  const panelRef = useRef<HTMLDivElement>(null);
  const titleId = useId();
  const descriptionId = useId();
  useEscapeLayer(open, () => onClose?.());
  useScrollLock(open);
  const trapTab = useOverlayFocus(open, panelRef, true);

  if (!open) return null;

  const submit = (event: FormEvent) => {
    event.preventDefault();
    // A dialog opened from inside another dialog's form must not submit that one too.
    event.stopPropagation();
    onSubmit?.();
  };

  const content = (
    <>
      <div className="dialog__body">
        {description != null && (
          <p className="dialog__description" id={descriptionId}>
            {description}
          </p>
        )}
        {children}
      </div>
      {footer != null && <div className="dialog__footer">{footer}</div>}
    </>
  );

  return createPortal(
    <div className="overlay overlay--center">
      <div className="backdrop backdrop--dialog" aria-hidden="true" />
      <div
        ref={panelRef}
        role={alert ? 'alertdialog' : 'dialog'}
        aria-modal="true"
        aria-labelledby={title != null ? titleId : undefined}
        aria-describedby={description != null ? descriptionId : undefined}
        tabIndex={-1}
        className="dialog"
        style={{ width }}
        onKeyDown={trapTab}
      >
        <header className="dialog__header">
          {tone !== 'neutral' && (
            <span className="dialog__tone" style={toneStyle(tone)} aria-hidden="true">
              {tone === 'ok' ? <IconCheck size={18} /> : <IconWarning size={18} />}
            </span>
          )}
          <h2 className="dialog__title" id={titleId}>
            {title}
          </h2>
          {onClose && <IconButton label="Închide" icon="x" size="sm" onClick={onClose} />}
        </header>
        {onSubmit ? (
          <form className="dialog__form" onSubmit={submit} noValidate>
            {content}
          </form>
        ) : (
          content
        )}
      </div>
    </div>,
    document.body,
  );
}
