import { useLocation, useNavigate } from 'react-router-dom';
import { normalizeRole } from '../roles';
import { filterTenants, ROLE_LABELS } from '../switcherLabels';
import { sameId } from '../tenancyTypes';
import { switchTenant } from '../tenantSwitch';
import { useAuthState } from '../useAuthState';
import { IconBuilding } from '../../kit/icons';
import { SwitcherPopover } from './SwitcherPopover';

function roleLabel(role: unknown): string | undefined {
  const normalized = normalizeRole(role);
  return normalized === null ? undefined : (ROLE_LABELS[normalized] ?? normalized);
}

export function TenantSwitcher() {
  const auth = useAuthState();
  const navigate = useNavigate();
  const location = useLocation();
  const current = auth.tenants.find((tenant) => sameId(tenant.id, auth.tenantId));
  const total = auth.tenants.length;

  return (
    <SwitcherPopover
      buttonLabel={
        <>
          <IconBuilding size={16} /> <span className="switcher__label">{current?.name ?? 'Alege asociația'}</span>
        </>
      }
      buttonTitle="Asociația"
      showChevron={total > 1}
      placeholder="Caută asociația…"
      options={(query) =>
        filterTenants(auth.tenants, query).map((tenant) => ({
          id: String(tenant.id),
          label: tenant.name,
          detail: roleLabel(tenant.role),
          current: sameId(tenant.id, auth.tenantId),
        }))
      }
      empty={() => (total === 0 ? 'Nicio asociație disponibilă.' : 'Nicio asociație nu se potrivește.')}
      footer={(shown) => (total > 6 ? `${shown} din ${total} asociații · Enter alege prima` : null)}
      onPick={(id) =>
        switchTenant(id, () => navigate(location.pathname + location.search, { replace: true }))
      }
    />
  );
}
