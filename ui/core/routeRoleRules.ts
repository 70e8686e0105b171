import type { Role } from './roles';

export interface RouteRoleRule {
  /** Ending in "/": every path starting with it; otherwise the path itself and the paths below it. */
  rules: readonly string[];
  roles: readonly Role[];
}

const LEADERSHIP: readonly Role[] = ['censor', 'accountant', 'committee_member', 'president', 'admin'];

/** Role allow-lists by route, checked in order; the first matching rule decides. */
export const routeRoleRules: readonly RouteRoleRule[] = [
  {
    rules: ['/accounting/bank-export', '/admin/fiscal-declarations', '/admin/distributor-readings'],
    roles: ['accountant', 'president', 'admin'],
  },
  { rules: ['/admin/members'], roles: ['president', 'admin'] },
  { rules: ['/admin/employees'], roles: ['censor', 'accountant', 'president', 'admin'] },
  {
    rules: [
      '/finance/',
      '/accounting/',
      '/admin/apartment-parameters',
      '/admin/apartment-groups',
      '/admin/expense-columns',
      '/admin/generate-bills',
      '/admin/distribution',
      '/admin/analytics',
      '/admin/providers',
      '/admin/provider-payments',
      '/admin/reconciliation',
      '/admin/legal-cases',
      '/admin/payment-demands',
      '/admin/payment-plans',
      '/admin/budget',
      '/admin/inventory',
      '/admin/subsidies',
      '/admin/building-registry',
      '/admin/document-templates',
      '/admin/penalties',
      '/reports-debtors',
      '/committee',
      '/expense-claims',
      '/ai-assistant',
    ],
    roles: LEADERSHIP,
  },
];

function ruleMatches(rule: string, path: string): boolean {
  if (rule.endsWith('/')) return path.startsWith(rule);
  return path === rule || path.startsWith(`${rule}/`);
}

/** The roles allowed on a path by the first matching rule, or null when no rule covers it. */
export function allowedRolesFor(path: string): readonly Role[] | null {
  for (const rule of routeRoleRules) {
    if (rule.rules.some((candidate) => ruleMatches(candidate, path))) return rule.roles;
  }
  return null;
}
