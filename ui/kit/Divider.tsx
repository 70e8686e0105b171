import { cx } from './cx';
import './layout.css';

export function Divider({ vertical = false }: { vertical?: boolean }) {
  return (
    <div
      role="separator"
      aria-orientation={vertical ? 'vertical' : 'horizontal'}
      className={cx('divider', vertical && 'divider--vertical')}
    />
  );
}
