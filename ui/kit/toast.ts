import { createElement, type ReactNode } from 'react';
import { createRoot } from 'react-dom/client';
import { errorMessage } from '../core/errorMessage';
import { ToastStack } from './ToastStack';
import { addToast, hasToastStack, removeToast, type ToastEntry } from './toastStore';

let drawn = false;

// The stack is drawn on first use, so toasts work from any code, inside React or not.
function ensureStack(): void {
  if (drawn || hasToastStack() || typeof document === 'undefined') return;
  drawn = true;
  const container = document.createElement('div');
  container.className = 'toast-host';
  document.body.appendChild(container);
  createRoot(container).render(createElement(ToastStack));
}

function show(entry: ToastEntry): number {
  ensureStack();
  return addToast(entry);
}

function success(title: ReactNode, description?: ReactNode): number {
  return show({ title, description, tone: 'ok' });
}

export const toast = Object.assign(success, {
  show,
  ok: success,
  info: (title: ReactNode, description?: ReactNode) => show({ title, description, tone: 'info' }),
  warn: (title: ReactNode, description?: ReactNode) => show({ title, description, tone: 'warn' }),
  error: (error: unknown, title: ReactNode = 'Acțiunea nu a reușit') =>
    show({ title, description: errorMessage(error), tone: 'error' }),
  dismiss: (id: number) => removeToast(id),
});
