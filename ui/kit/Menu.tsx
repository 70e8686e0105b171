import {
  cloneElement,
  useCallback,
  useEffect,
  useId,
  useLayoutEffect,
  useRef,
  useState,
  type KeyboardEvent,
  type ReactElement,
  type ReactNode,
} from 'react';
import { createPortal, flushSync } from 'react-dom';
import { Button } from './Button';
import { cx } from './cx';
import { renderIcon, type IconInput } from './icons';
import { placeMenu, MENU_MAX_HEIGHT, type MenuPlacement } from './menuPlacement';
import { focusableIn } from './overlay/focusable';
import { useEscapeLayer } from './overlay/useEscapeLayer';
import './overlay.css';

export type MenuItem = {
  label?: ReactNode;
  icon?: IconInput;
  shortcut?: ReactNode;
  danger?: boolean;
  disabled?: boolean;
  separator?: boolean;
  onSelect?: () => void;
};

type TriggerProps = {
  'aria-haspopup'?: 'menu';
  'aria-expanded'?: boolean;
  'aria-controls'?: string;
};

export type MenuProps = {
  items: MenuItem[];
  /** A button element; the menu adds its popup attributes to it. */
  trigger?: ReactElement<TriggerProps>;
  label?: string;
  align?: 'start' | 'end';
  width?: number;
};

const selectable = (item: MenuItem) => !item.separator && !item.disabled;

export function Menu({ items, trigger, label = 'Acțiuni', align = 'start', width = 220 }: MenuProps) {
  const [open, setOpen] = useState(false);
  const [highlight, setHighlight] = useState(-1);
  const [placement, setPlacement] = useState<MenuPlacement | null>(null);
  const triggerRef = useRef<HTMLSpanElement>(null);
  const listRef = useRef<HTMLDivElement>(null);
  const listId = useId();

  const close = useCallback((returnFocus: boolean) => {
    setOpen(false);
    const wrapper = triggerRef.current;
    if (returnFocus && wrapper) focusableIn(wrapper)[0]?.focus({ preventScroll: true });
  }, []);

  useEscapeLayer(open, () => close(true));

  const place = useCallback(() => {
    const rect = triggerRef.current?.getBoundingClientRect();
    if (!rect) return;
    setPlacement(placeMenu(rect, items.length, width, align, { width: window.innerWidth, height: window.innerHeight }));
  }, [items.length, width, align]);

  useLayoutEffect(() => {
    if (!open) return;
    place();
    listRef.current?.focus({ preventScroll: true });
    window.addEventListener('resize', place);
    return () => window.removeEventListener('resize', place);
  }, [open, place]);

  useEffect(() => {
    if (!open) return;
    const onPress = (event: globalThis.MouseEvent) => {
      const target = event.target as Node;
      if (listRef.current?.contains(target) || triggerRef.current?.contains(target)) return;
      close(false);
    };
    document.addEventListener('mousedown', onPress);
    return () => document.removeEventListener('mousedown', onPress);
  }, [open, close]);

  const toggle = () => {
    if (open) {
      close(false);
    } else {
      setHighlight(-1);
      setOpen(true);
    }
  };

  const choose = (index: number) => {
    const item = items[index];
    if (!item || !selectable(item)) return;
    // Closed and focus back on the trigger before the action, so a dialog it opens returns there.
    flushSync(() => close(true));
    item.onSelect?.();
  };

  const step = (from: number, direction: 1 | -1): number => {
    const count = items.length;
    for (let i = 1; i <= count; i += 1) {
      const index = (((from + direction * i) % count) + count) % count;
      const item = items[index];
      if (item && selectable(item)) return index;
    }
    return -1;
  };

  const onListKeyDown = (event: KeyboardEvent) => {
    switch (event.key) {
      case 'ArrowDown':
        event.preventDefault();
        setHighlight((h) => step(h, 1));
        break;
      case 'ArrowUp':
        event.preventDefault();
        setHighlight((h) => step(h < 0 ? 0 : h, -1));
        break;
      case 'Enter':
      case ' ':
        event.preventDefault();
        if (highlight >= 0) choose(highlight);
        break;
      case 'Tab':
        close(true);
        break;
    }
  };

  const ariaProps = {
    'aria-haspopup': 'menu' as const,
    'aria-expanded': open,
    'aria-controls': open ? listId : undefined,
  };
  return (
    <>
      {/* The wrapper measures the trigger and takes its clicks, whatever element the trigger is. */}
      <span ref={triggerRef} className="menu__trigger" onClick={toggle}>
        {trigger ? cloneElement(trigger, ariaProps) : <Button {...ariaProps} iconRight="chevron-down">{label}</Button>}
      </span>
      {open &&
        createPortal(
          <div
            ref={listRef}
            id={listId}
            role="menu"
            aria-label={label}
            tabIndex={-1}
            aria-activedescendant={highlight >= 0 ? `${listId}-${highlight}` : undefined}
            className={cx('menu', placement?.upward && 'menu--up')}
            style={{
              width,
              maxHeight: MENU_MAX_HEIGHT,
              left: placement?.left,
              top: placement?.top,
              bottom: placement?.bottom,
              visibility: placement ? undefined : 'hidden',
            }}
            onKeyDown={onListKeyDown}
          >
            {items.map((item, index) =>
              item.separator ? (
                <div key={index} role="separator" className="menu__separator" />
              ) : (
                <div
                  key={index}
                  id={`${listId}-${index}`}
                  role="menuitem"
                  aria-disabled={item.disabled || undefined}
                  className={cx(
                    'menu__item',
                    item.danger && 'is-danger',
                    item.disabled && 'is-disabled',
                    index === highlight && 'is-highlighted',
                  )}
                  onMouseEnter={() => selectable(item) && setHighlight(index)}
                  onClick={() => choose(index)}
                >
                  <span className="menu__icon">{item.icon != null && renderIcon(item.icon, 15)}</span>
                  <span className="menu__label">{item.label}</span>
                  {item.shortcut != null && <span className="menu__shortcut">{item.shortcut}</span>}
                </div>
              ),
            )}
          </div>,
          document.body,
        )}
    </>
  );
}
