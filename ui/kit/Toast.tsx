import { Button } from './Button';
import { IconButton } from './IconButton';
import { IconCheck, IconInfo, IconWarning } from './icons';
import { toneStyle, type Tone } from './tone';
import type { ToastItem, ToastTone } from './toastStore';
import './toast.css';

const TONES: Record<ToastTone, Tone> = { ok: 'ok', error: 'danger', warn: 'warn', info: 'info' };

export type ToastProps = { toast: ToastItem; onClose: () => void };

export function Toast({ toast, onClose }: ToastProps) {
  const Icon = toast.tone === 'ok' ? IconCheck : toast.tone === 'info' ? IconInfo : IconWarning;
  return (
    <div className="toast" role={toast.tone === 'error' ? 'alert' : 'status'} style={toneStyle(TONES[toast.tone])}>
      <span className="toast__icon" aria-hidden="true">
        <Icon size={16} />
      </span>
      <div className="toast__text">
        <div className="toast__title">{toast.title}</div>
        {toast.description != null && toast.description !== '' && (
          <div className="toast__description">{toast.description}</div>
        )}
      </div>
      {toast.action && (
        <Button
          size="sm"
          variant="ghost"
          className="toast__action"
          onClick={() => {
            toast.action?.onClick();
            onClose();
          }}
        >
          {toast.action.label}
        </Button>
      )}
      <IconButton label="Închide" icon="x" size="sm" onClick={onClose} />
    </div>
  );
}
