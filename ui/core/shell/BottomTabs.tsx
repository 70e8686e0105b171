import { Link, useLocation } from 'react-router-dom';
import type { ModuleEntry } from '../moduleCatalogue';
import { BOTTOM_TABS } from '../quickActions';
import { cx } from '../../kit/cx';
import { ModuleIcon } from './ModuleIcon';

function isUnder(path: string, route: string): boolean {
  return path === route || path.startsWith(`${route}/`);
}

/** The narrow window's main destinations (visible and built ones), then "Mai mult" for the drawer. */
export function BottomTabs({ visible, onMore }: { visible: readonly ModuleEntry[]; onMore: () => void }) {
  const { pathname } = useLocation();
  const tabs = BOTTOM_TABS.flatMap((tab) => {
    const module = visible.find((entry) => entry.id === tab.module);
    return module?.ready ? [{ module, label: tab.label ?? module.label }] : [];
  });
  const activeId = tabs.find((tab) => isUnder(pathname, tab.module.route))?.module.id ?? null;

  return (
    <nav className="shell-tabs" aria-label="Destinații principale">
      {tabs.map(({ module, label }) => (
        <Link key={module.id} to={module.route} className={cx('shell-tab', activeId === module.id && 'is-active')} aria-current={activeId === module.id ? 'page' : undefined}>
          <ModuleIcon name={module.icon} size={20} />
          <span>{label}</span>
        </Link>
      ))}
      <button type="button" className={cx('shell-tab', activeId === null && 'is-active')} aria-current={activeId === null ? 'page' : undefined} onClick={onMore}>
        <ModuleIcon name="more" size={20} />
        <span>Mai mult</span>
      </button>
    </nav>
  );
}
