import type { ButtonHTMLAttributes, Ref } from 'react';
import { cx } from './cx';
import { renderIcon, type IconInput } from './icons';
import { Spinner } from './Spinner';
import type { ButtonVariant } from './Button';
import './controls.css';

export type IconButtonProps = Omit<ButtonHTMLAttributes<HTMLButtonElement>, 'children'> & {
  label: string;
  icon: IconInput;
  variant?: ButtonVariant;
  size?: 'sm' | 'md';
  /** When given, the button is a toggle with its pressed state announced. */
  active?: boolean;
  loading?: boolean;
  ref?: Ref<HTMLButtonElement>;
};

export function IconButton({
  label,
  icon,
  variant = 'ghost',
  size = 'md',
  active,
  loading = false,
  disabled,
  type = 'button',
  className,
  ...rest
}: IconButtonProps) {
  return (
    <button
      {...rest}
      type={type}
      title={label}
      aria-label={label}
      aria-pressed={active}
      aria-busy={loading || undefined}
      disabled={disabled || loading}
      className={cx(
        'btn',
        `btn--${variant}`,
        'icon-btn',
        size === 'sm' ? 'icon-btn--sm' : 'icon-btn--md',
        active && 'is-active',
        className,
      )}
    >
      {loading ? <Spinner size={14} /> : renderIcon(icon, size === 'sm' ? 14 : 16)}
    </button>
  );
}
