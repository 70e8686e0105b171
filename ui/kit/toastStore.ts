import type { ReactNode } from 'react';

export type ToastTone = 'ok' | 'info' | 'warn' | 'error';

export type ToastEntry = {
  title: ReactNode;
  description?: ReactNode;
  tone?: ToastTone;
  /** Milliseconds on screen; 0 keeps the toast until it is closed. */
  duration?: number;
  action?: { label: string; onClick: () => void };
};

export type ToastItem = ToastEntry & { id: number; tone: ToastTone };

export const TOAST_LIMIT = 4;
export const ERROR_DURATION = 6000;
export const DEFAULT_DURATION = 3600;

let items: ToastItem[] = [];
let nextId = 1;
const timers = new Map<number, ReturnType<typeof setTimeout>>();
const listeners = new Set<() => void>();

function emit(): void {
  listeners.forEach((listener) => listener());
}

function forget(id: number): void {
  clearTimeout(timers.get(id));
  timers.delete(id);
}

export function addToast(entry: ToastEntry): number {
  const id = nextId++;
  const tone = entry.tone ?? 'ok';
  const kept = items.slice(-(TOAST_LIMIT - 1));
  items.slice(0, items.length - kept.length).forEach((dropped) => forget(dropped.id));
  items = [...kept, { ...entry, id, tone }];
  const duration = entry.duration ?? (tone === 'error' ? ERROR_DURATION : DEFAULT_DURATION);
  if (duration > 0 && Number.isFinite(duration)) timers.set(id, setTimeout(() => removeToast(id), duration));
  emit();
  return id;
}

export function removeToast(id: number): void {
  forget(id);
  const next = items.filter((item) => item.id !== id);
  if (next.length === items.length) return;
  items = next;
  emit();
}

export function clearToasts(): void {
  items.forEach((item) => forget(item.id));
  items = [];
  emit();
}

export function getToasts(): ToastItem[] {
  return items;
}

export function subscribeToasts(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

// How many ToastStack components are on the page; the first toast draws one when there is none.
let mountedStacks = 0;

export function registerToastStack(): () => void {
  mountedStacks += 1;
  return () => {
    mountedStacks -= 1;
  };
}

export function hasToastStack(): boolean {
  return mountedStacks > 0;
}
