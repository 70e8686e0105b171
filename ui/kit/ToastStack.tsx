import { useEffect, useSyncExternalStore } from 'react';
import { Toast } from './Toast';
import { getToasts, registerToastStack, removeToast, subscribeToasts } from './toastStore';
import './toast.css';

/** The on-screen list of toasts, newest at the bottom. */
export function ToastStack() {
  const toasts = useSyncExternalStore(subscribeToasts, getToasts, getToasts);
  useEffect(registerToastStack, []);
  return (
    <div className="toast-stack" aria-live="polite" aria-label="Notificări">
      {toasts.map((item) => (
        <Toast key={item.id} toast={item} onClose={() => removeToast(item.id)} />
      ))}
    </div>
  );
}
