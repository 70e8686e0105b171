import { adminMenu, allOf, always, anyOf, feature, permission, type Gate } from './gates';

export type ModuleGroup = 'principal' | 'administrare' | 'contabilitate';

export const MODULE_GROUPS: readonly ModuleGroup[] = ['principal', 'administrare', 'contabilitate'];

/**
 * One module of the application. `access` holds one grade letter per role in the order of `ROLES`:
 * W full, R read, P own apartment only, "-" none. The shell adds its presentation (label, icon, keywords).
 */
export interface ModuleEntry {
  id: string;
  route: string;
  group: ModuleGroup;
  access: string;
  gate?: Gate;
  /** An entry that is not ready is drawn disabled and never refuses a route. */
  ready: boolean;
  /** The entry also stands for every path below its route. */
  matchPrefix?: boolean;
  /** Shares its route with the receipts list, which stays the current entry for that path. */
  opensNewReceipt?: boolean;
}

function entry(fields: Omit<ModuleEntry, 'ready'> & { ready?: boolean }): ModuleEntry {
  return { ready: true, ...fields };
}

/** Every module in menu order; the order also breaks ties in search. */
export const moduleCatalogue: readonly ModuleEntry[] = [
  entry({ id: 'acasa', route: '/dashboard', group: 'principal', access: 'RRRRRRRRP' }),
  entry({ id: 'sanatate-asociatii', route: '/associations-health', group: 'principal', access: 'RR-------', gate: adminMenu }),
  entry({ id: 'portal-locatar', route: '/resident-home', group: 'principal', access: 'PPPPPPPPP' }),
  entry({ id: 'facturi', route: '/bills', group: 'principal', access: 'WWRRRRRWP' }),
  entry({ id: 'consumuri', route: '/consumptions', group: 'principal', access: 'WWRRRRRWP' }),
  entry({ id: 'transmite-index', route: '/submit-reading', group: 'principal', access: 'WWPPPPPWP', gate: allOf(feature('meters'), anyOf(feature('resident_meter_submit'), permission('meters.manage'))) }),
  entry({ id: 'mesaje', route: '/messages', group: 'principal', access: 'WWWWRRWRP' }),
  entry({ id: 'interventii', route: '/maintenance', group: 'principal', access: 'WWWWRRWRP' }),
  entry({ id: 'urgente', route: '/emergency-contacts', group: 'principal', access: 'WWRRRRRRR' }),
  entry({ id: 'documente', route: '/documents', group: 'principal', access: 'WWWWRRWWR' }),
  entry({ id: 'sondaje', route: '/polls', group: 'principal', access: 'WWWWRRWRP' }),
  entry({ id: 'calendar', route: '/maintenance-calendar', group: 'administrare', access: 'WWWWRRWRR', gate: allOf(feature('calendar'), permission('maintenance.view')) }),
  entry({ id: 'apartamente', route: '/admin/apartments', group: 'administrare', access: 'WWRRRRRR-', gate: permission('apartments.manage') }),
  entry({ id: 'carte-imobil', route: '/admin/building-registry', group: 'administrare', access: 'WWRR-R-R-', gate: permission('apartments.view') }),
  entry({ id: 'conducere', route: '/committee', group: 'administrare', access: 'WWRRRRRRR', gate: permission('apartments.view') }),
  entry({ id: 'subventii-primarie', route: '/admin/subsidies', group: 'administrare', access: 'WWR-RRRW-', gate: permission('apartments.view') }),
  entry({ id: 'facturi-furnizori', route: '/admin/providers', group: 'administrare', access: 'WWR-RRRW-', gate: allOf(feature('provider_invoices'), permission('providers.view')) }),
  entry({ id: 'intrare-facturi', route: '/admin/invoice-intake', group: 'administrare', access: 'WWR-RRRW-', gate: allOf(feature('provider_invoices'), permission('providers.view')) }),
  entry({ id: 'repartizare', route: '/admin/distribution', group: 'administrare', access: 'WWR-RRRW-', gate: allOf(feature('billing'), permission('bills.generate')) }),
  entry({ id: 'analize', route: '/admin/analytics', group: 'principal', access: 'RRR-RRRR-', gate: permission('reports.financial') }),
  entry({ id: 'alerte-anomalii', route: '/admin/anomaly-alerts', group: 'principal', access: 'WWR-RRRW-', gate: permission('reports.financial') }),
  entry({ id: 'intretinerea-mea', route: '/my-analytics', group: 'principal', access: 'PPPPPPPPP', gate: always }),
  entry({ id: 'parametri-apartamente', route: '/admin/apartment-parameters', group: 'administrare', access: 'WWR-RRRW-', gate: allOf(feature('billing'), permission('bills.generate')) }),
  entry({ id: 'grupuri-apartamente', route: '/admin/apartment-groups', group: 'administrare', access: 'WWR-RRRW-', gate: allOf(feature('billing'), permission('bills.generate')) }),
  entry({ id: 'coloane-tabel', route: '/admin/expense-columns', group: 'administrare', access: 'WWR-RRRW-', gate: allOf(feature('billing'), permission('bills.generate')) }),
  entry({ id: 'liste-plata', route: '/admin/generate-bills', group: 'administrare', access: 'WWR-RRRW-', gate: allOf(feature('billing'), permission('bills.generate')) }),
  entry({ id: 'declarare-persoane', route: '/admin/person-declaration', group: 'administrare', access: 'WW-------', gate: permission('declarations.manage') }),
  entry({ id: 'citiri-contoare', route: '/admin/bulk-readings', group: 'administrare', access: 'WWR-RRRW-', gate: allOf(feature('meters'), anyOf(permission('meters.validate'), permission('meters.manage'))) }),
  entry({ id: 'verificare-citiri', route: '/admin/readings-review', group: 'administrare', access: 'WWR-RRRW-', gate: allOf(feature('meters'), permission('meters.validate')) }),
  entry({ id: 'citiri-distribuitori', route: '/admin/distributor-readings', group: 'administrare', access: 'WWR-RRRW-', gate: allOf(feature('distributor_meters'), anyOf(permission('meters.validate'), permission('meters.manage'))) }),
  entry({ id: 'incaseaza-plata', route: '/finance/receipts', group: 'administrare', access: 'WW--W--W-', gate: allOf(feature('payments_cash'), anyOf(permission('payments.record_cash'), permission('payments.record_bank'))), opensNewReceipt: true }),
  entry({ id: 'asistent-ai', route: '/ai-assistant', group: 'administrare', access: 'RRRRRRRR-', gate: permission('reports.financial') }),
  entry({ id: 'asistent-operator', route: '/ai-operator', group: 'administrare', access: 'WW-----W-' }),
  entry({ id: 'lista-datornici', route: '/reports-debtors', group: 'administrare', access: 'WWR-RRRW-', gate: allOf(feature('debtors_list'), permission('reports.financial')) }),
  entry({ id: 'penalizari', route: '/admin/penalties', group: 'administrare', access: 'WWR-RR-W-', gate: allOf(feature('billing'), permission('bills.generate')) }),
  entry({ id: 'reconciliere', route: '/admin/reconciliation', group: 'administrare', access: 'WWR-RRRW-', gate: allOf(feature('reconciliation'), permission('payments.record_bank')) }),
  entry({ id: 'sedinte', route: '/meetings', group: 'administrare', access: 'WWWWWRWRP', gate: allOf(feature('meetings'), permission('meetings.view')), matchPrefix: true }),
  entry({ id: 'consultari-ag', route: '/ag-consultations', group: 'administrare', access: 'WWWWWRWRP', gate: allOf(feature('meetings'), permission('meetings.view')) }),
  entry({ id: 'registru-hotarari', route: '/admin/resolutions', group: 'administrare', access: 'WWWWRRRRR', gate: allOf(feature('meetings'), permission('meetings.view')) }),
  entry({ id: 'modele-documente', route: '/admin/document-templates', group: 'administrare', access: 'WWRWRRRW-', gate: permission('bills.generate') }),
  entry({ id: 'decontari', route: '/expense-claims', group: 'administrare', access: 'WWR-RR-W-', gate: allOf(feature('expense_claims'), permission('accounting.view')), matchPrefix: true }),
  entry({ id: 'parcari', route: '/parking', group: 'administrare', access: 'WWRRRRRRP', gate: allOf(feature('parking'), permission('common_areas.manage')) }),
  entry({ id: 'plati-furnizori', route: '/admin/provider-payments', group: 'administrare', access: 'WWR-RRRW-', gate: allOf(feature('provider_payments'), permission('providers.invoices.pay')) }),
  entry({ id: 'executari-silite', route: '/admin/legal-cases', group: 'administrare', access: 'WWR-RRRW-', gate: allOf(feature('legal'), permission('settings.manage')) }),
  entry({ id: 'somatii-plata', route: '/admin/payment-demands', group: 'administrare', access: 'WWR-RRRW-', gate: allOf(feature('legal'), permission('settings.manage')) }),
  entry({ id: 'angajamente-plata', route: '/admin/payment-plans', group: 'administrare', access: 'WWR-RRRW-', gate: allOf(feature('legal'), permission('settings.manage')) }),
  entry({ id: 'buget-bvc', route: '/admin/budget', group: 'administrare', access: 'WWR-RRRW-', gate: permission('reports.financial') }),
  entry({ id: 'membri-roluri', route: '/admin/members', group: 'administrare', access: 'WW-------', gate: allOf(feature('members'), permission('users.manage')) }),
  entry({ id: 'angajati', route: '/admin/employees', group: 'administrare', access: 'WWR-RR-W-', gate: allOf(feature('employees'), permission('employees.view')) }),
  entry({ id: 'registru-inventar', route: '/admin/inventory', group: 'administrare', access: 'WWR-RRRR-', gate: allOf(feature('inventory'), permission('settings.manage')) }),
  entry({ id: 'declaratii-fiscale', route: '/admin/fiscal-declarations', group: 'administrare', access: 'WW-----W-', gate: allOf(feature('fiscal_declarations'), permission('accounting.view')) }),
  entry({ id: 'avizier-online', route: '/admin/notice-board', group: 'administrare', access: 'WWWWRRWRR', gate: allOf(feature('notice_board'), permission('settings.manage')) }),
  entry({ id: 'setari-asociatie', route: '/admin/settings', group: 'administrare', access: 'WW-------', gate: permission('settings.manage') }),
  entry({ id: 'conectare-whatsapp', route: '/admin/whatsapp-connection', group: 'administrare', access: 'WW-------', gate: permission('settings.manage') }),
  entry({ id: 'conectare-gmail', route: '/admin/gmail-connection', group: 'administrare', access: 'WW-------', gate: permission('settings.manage') }),
  entry({ id: 'registru-casa', route: '/finance/cash-register', group: 'contabilitate', access: 'WWR-WRRW-' }),
  entry({ id: 'chitante', route: '/finance/receipts', group: 'contabilitate', access: 'WWR-WRRW-' }),
  entry({ id: 'registre-banca', route: '/finance/bank-accounts', group: 'contabilitate', access: 'WWR-RRRW-' }),
  entry({ id: 'conexiuni-banca', route: '/finance/bank-connections', group: 'contabilitate', access: 'WWR-RRRW-', gate: permission('payments.record_bank') }),
  entry({ id: 'fonduri', route: '/finance/funds', group: 'contabilitate', access: 'WWR-RRRW-', matchPrefix: true }),
  entry({ id: 'venituri', route: '/finance/income', group: 'contabilitate', access: 'WWR-RRRW-' }),
  entry({ id: 'registrul-jurnal', route: '/finance/journal', group: 'contabilitate', access: 'WWR-RRRW-' }),
  entry({ id: 'repartizare-caldura', route: '/finance/heat-distribution', group: 'contabilitate', access: 'WWR-RRRW-', gate: feature('heat_distribution') }),
  entry({ id: 'rapoarte-contabile', route: '/accounting/reports', group: 'contabilitate', access: 'RRR-RRRR-', gate: allOf(feature('accounting'), permission('reports.financial')) }),
  entry({ id: 'raport-comitet', route: '/accounting/committee-report', group: 'contabilitate', access: 'RRR-RRRR-', gate: permission('reports.financial') }),
  entry({ id: 'prognoza-trezorerie', route: '/admin/forecast', group: 'contabilitate', access: 'RRR-RRRR-', gate: permission('accounting.view') }),
  entry({ id: 'costuri-ai', route: '/admin/ai-usage', group: 'contabilitate', access: 'RR-------', gate: permission('accounting.view') }),
  entry({ id: 'predare-primire', route: '/admin/handover', group: 'contabilitate', access: 'WWR-RRRW-', gate: permission('accounting.view') }),
  entry({ id: 'benchmark', route: '/benchmark', group: 'contabilitate', access: 'RRR-RRRR-', gate: permission('accounting.view') }),
  entry({ id: 'carte-tehnica', route: '/carte-tehnica', group: 'administrare', access: 'WWRRRRRR-', gate: permission('apartments.view') }),
  entry({ id: 'cenzor-ai', route: '/admin/ai-audit', group: 'contabilitate', access: 'WW---W---', gate: permission('accounting.view') }),
  entry({ id: 'perioade-contabile', route: '/accounting/periods', group: 'contabilitate', access: 'WWR-RWRR-', gate: allOf(feature('accounting'), anyOf(permission('accounting.close_period'), permission('accounting.audit_period'))) }),
  entry({ id: 'istoric-modificari', route: '/accounting/audit-log', group: 'contabilitate', access: 'RRR-RRR--', gate: allOf(feature('audit_log'), permission('audit.view')) }),
  entry({ id: 'efactura-anaf', route: '/accounting/efactura', group: 'contabilitate', access: 'WWR-RR-W-', gate: allOf(feature('efactura'), permission('efactura.view')) }),
  entry({ id: 'conectare-spv', route: '/accounting/efactura-spsv', group: 'contabilitate', access: 'WWR-RR-R-', gate: allOf(feature('efactura'), permission('efactura.view')) }),
  entry({ id: 'emitere-factura', route: '/accounting/invoice-issuance', group: 'contabilitate', access: 'WWR-RR-W-', gate: allOf(feature('efactura'), permission('efactura.send')) }),
  entry({ id: 'export-plati-banca', route: '/accounting/bank-export', group: 'contabilitate', access: 'WW--W--W-', gate: feature('bank_export') }),
];

/** The catalogue entry that a path belongs to, or null. */
export function moduleForRoute(path: string, catalogue: readonly ModuleEntry[] = moduleCatalogue): ModuleEntry | null {
  const exact = catalogue.filter((candidate) => candidate.route === path);
  if (exact.length > 0) return exact.find((candidate) => !candidate.opensNewReceipt) ?? exact[0] ?? null;
  let best: ModuleEntry | null = null;
  for (const candidate of catalogue) {
    if (!candidate.matchPrefix || !path.startsWith(`${candidate.route}/`)) continue;
    if (!best || candidate.route.length > best.route.length) best = candidate;
  }
  return best;
}
