import { Link } from 'react-router-dom';
import { moduleHref, type ModuleEntry } from '../moduleCatalogue';
import { ModuleIcon } from './ModuleIcon';

export interface MenuItemProps {
  module: ModuleEntry;
  current: boolean;
  collapsed: boolean;
  onChoose: () => void;
}

/** One menu entry: a link to a built screen, or a disabled row tagged "curând". */
export function MenuItem({ module, current, collapsed, onChoose }: MenuItemProps) {
  const tooltip = collapsed ? module.label : module.description;
  const body = (
    <>
      <ModuleIcon name={module.icon} />
      <span className="shell-item__label">{module.label}</span>
      {!module.ready && !collapsed && <span className="shell-item__soon">curând</span>}
    </>
  );
  if (!module.ready) {
    return (
      <button type="button" className="shell-item" disabled title={tooltip} aria-label={collapsed ? module.label : undefined} data-module={module.id}>
        {body}
      </button>
    );
  }
  return (
    <Link
      to={moduleHref(module)}
      className="shell-item"
      title={tooltip}
      aria-label={collapsed ? module.label : undefined}
      aria-current={current ? 'page' : undefined}
      data-module={module.id}
      onClick={onChoose}
    >
      {body}
    </Link>
  );
}
