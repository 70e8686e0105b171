import { useLocation } from 'react-router-dom';
import { headerTitle, isDemoSlug } from '../shellLabels';
import { useAuthState } from '../useAuthState';
import { Badge } from '../../kit/Badge';
import { IconBuilding } from '../../kit/icons';

/** The line above the page: association, a demo badge, then where the user is. */
export function ShellHeader() {
  const auth = useAuthState();
  const { pathname, search } = useLocation();
  const tenant = auth.tenants.find((entry) => String(entry.id) === auth.tenantId) ?? null;
  const { group, title, period } = headerTitle(pathname, search);

  return (
    <header className="shell-header" aria-label="Antetul paginii">
      <IconBuilding size={16} />
      <span className="shell-header__tenant">{tenant?.name ?? 'Alege asociația'}</span>
      {isDemoSlug(tenant?.slug) && <Badge tone="warn">demo</Badge>}
      {title && (
        <>
          <span aria-hidden="true">·</span>
          {group && (
            <>
              <span className="shell-header__group">{group}</span>
              <span aria-hidden="true">›</span>
            </>
          )}
          <span className="shell-header__title">{title}</span>
        </>
      )}
      {period && <span className="shell-header__period">{period}</span>}
    </header>
  );
}
