import type { ReactNode } from 'react';
import { Button } from './Button';
import { cx } from './cx';
import { renderIcon, type IconInput } from './icons';
import './states.css';

export type EmptyStateProps = {
  icon?: IconInput;
  title: ReactNode;
  description?: ReactNode;
  action?: ReactNode;
  secondaryAction?: ReactNode;
  primaryAction?: { label: ReactNode; icon?: IconInput; onClick: () => void };
  compact?: boolean;
};

export function EmptyState({ icon, title, description, action, secondaryAction, primaryAction, compact }: EmptyStateProps) {
  const hasActions = action != null || secondaryAction != null || primaryAction != null;
  return (
    <div className={cx('state', compact && 'state--compact')}>
      {icon != null && (
        <div className="state__icon" aria-hidden="true">
          {renderIcon(icon, compact ? 18 : 22)}
        </div>
      )}
      <div className="state__title">{title}</div>
      {description != null && <div className="state__description">{description}</div>}
      {hasActions && (
        <div className="state__actions">
          {secondaryAction}
          {action}
          {primaryAction && (
            <Button variant="primary" icon={primaryAction.icon} onClick={primaryAction.onClick}>
              {primaryAction.label}
            </Button>
          )}
        </div>
      )}
    </div>
  );
}
