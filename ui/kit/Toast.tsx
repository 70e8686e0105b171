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
    <div className="k-toast" role={toast.tone === 'error' ? 'alert' : 'status'} style={toneStyle(TONES[toast.tone])}>
      <span className="k-toast__icon" aria-hidden="true">
        <Icon size={16} />
      </span>
      <div className="k-toast__text">
        <div className="k-toast__title">{toast.title}</div>
        {toast.description != null && toast.description !== '' && (
          <div className="k-toast__description">{toast.description}</div>
        )}
      </div>
      {toast.action && (
        <Button
          size="sm"
          variant="ghost"
          className="k-toast__action"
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
