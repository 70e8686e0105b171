import type { ReactNode } from 'react';
import { errorMessage } from '../core/errorMessage';
import { Button } from './Button';
import { cx } from './cx';
import { IconWarning } from './icons';
import './states.css';

export type ErrorStateProps = {
  title?: ReactNode;
  description?: ReactNode;
  error?: unknown;
  help?: ReactNode;
  action?: ReactNode;
  onRetry?: () => void;
  retryLabel?: string;
  compact?: boolean;
};

export function ErrorState({
  title = 'Nu am putut încărca datele',
  description,
  error,
  help,
  action,
  onRetry,
  retryLabel = 'Încearcă din nou',
  compact,
}: ErrorStateProps) {
  const text = description ?? errorMessage(error);
  return (
    <div className={cx('state', compact && 'state--compact')} role="alert">
      <div className="state__icon state__icon--danger" aria-hidden="true">
        <IconWarning size={compact ? 18 : 22} />
      </div>
      <div className="state__title">{title}</div>
      <div className="state__description">{text}</div>
      {help != null && <div className="state__help">{help}</div>}
      {(action != null || onRetry) && (
        <div className="state__actions">
          {action}
          {onRetry && (
            <Button variant="primary" icon="refresh" onClick={onRetry}>
              {retryLabel}
            </Button>
          )}
        </div>
      )}
    </div>
  );
}
