import { adminMenu, allOf, always, anyOf, feature, permission, type Gate } from './gates';

export type ModuleGroup = 'principal' | 'administrare' | 'contabilitate';

export const MODULE_GROUPS: readonly ModuleGroup[] = ['principal', 'administrare', 'contabilitate'];

export const GROUP_LABELS: Readonly<Record<ModuleGroup, string>> = {
  principal: 'Principal',
  administrare: 'Administrare',
  contabilitate: 'Contabilitate',
};

/**
 * One module of the application. `access` holds one grade letter per role in the order of `ROLES`:
 * W full, R read, P own apartment only, "-" none. The shell adds the rest of its presentation (icon, keywords).
 */
export interface ModuleEntry {
  id: string;
  /** The menu and palette text. */
  label: string;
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
  entry({ id: 'acasa', label: 'Acasă', route: '/dashboard', group: 'principal', access: 'RRRRRRRRP' }),
  entry({ id: 'sanatate-asociatii', label: 'Sănătatea asociațiilor', route: '/associations-health', group: 'principal', access: 'RR-------', gate: adminMenu }),
  entry({ id: 'portal-locatar', label: 'Portal locatar', route: '/resident-home', group: 'principal', access: 'PPPPPPPPP' }),
  entry({ id: 'facturi', label: 'Facturi', route: '/bills', group: 'principal', access: 'WWRRRRRWP' }),
  entry({ id: 'consumuri', label: 'Consumuri', route: '/consumptions', group: 'principal', access: 'WWRRRRRWP' }),
  entry({ id: 'transmite-index', label: 'Transmite indexul', route: '/submit-reading', group: 'principal', access: 'WWPPPPPWP', gate: allOf(feature('meters'), anyOf(feature('resident_meter_submit'), permission('meters.manage'))) }),
  entry({ id: 'mesaje', label: 'Mesaje', route: '/messages', group: 'principal', access: 'WWWWRRWRP' }),
  entry({ id: 'interventii', label: 'Intervenții', route: '/maintenance', group: 'principal', access: 'WWWWRRWRP' }),
  entry({ id: 'urgente', label: 'Urgențe', route: '/emergency-contacts', group: 'principal', access: 'WWRRRRRRR' }),
  entry({ id: 'documente', label: 'Documente', route: '/documents', group: 'principal', access: 'WWWWRRWWR' }),
  entry({ id: 'sondaje', label: 'Sondaje', route: '/polls', group: 'principal', access: 'WWWWRRWRP' }),
  entry({ id: 'calendar', label: 'Calendar', route: '/maintenance-calendar', group: 'administrare', access: 'WWWWRRWRR', gate: allOf(feature('calendar'), permission('maintenance.view')) }),
  entry({ id: 'apartamente', label: 'Apartamente', route: '/admin/apartments', group: 'administrare', access: 'WWRRRRRR-', gate: permission('apartments.manage') }),
  entry({ id: 'carte-imobil', label: 'Carte de imobil', route: '/admin/building-registry', group: 'administrare', access: 'WWRR-R-R-', gate: permission('apartments.view') }),
  entry({ id: 'conducere', label: 'Conducerea asociației', route: '/committee', group: 'administrare', access: 'WWRRRRRRR', gate: permission('apartments.view') }),
  entry({ id: 'subventii-primarie', label: 'Subvenții primărie', route: '/admin/subsidies', group: 'administrare', access: 'WWR-RRRW-', gate: permission('apartments.view') }),
  entry({ id: 'facturi-furnizori', label: 'Facturi furnizori', route: '/admin/providers', group: 'administrare', access: 'WWR-RRRW-', gate: allOf(feature('provider_invoices'), permission('providers.view')) }),
  entry({ id: 'intrare-facturi', label: 'Intrare facturi', route: '/admin/invoice-intake', group: 'administrare', access: 'WWR-RRRW-', gate: allOf(feature('provider_invoices'), permission('providers.view')) }),
  entry({ id: 'repartizare', label: 'Cheltuieli și repartizare', route: '/admin/distribution', group: 'administrare', access: 'WWR-RRRW-', gate: allOf(feature('billing'), permission('bills.generate')) }),
  entry({ id: 'analize', label: 'Analize', route: '/admin/analytics', group: 'principal', access: 'RRR-RRRR-', gate: permission('reports.financial') }),
  entry({ id: 'alerte-anomalii', label: 'Alerte anomalii', route: '/admin/anomaly-alerts', group: 'principal', access: 'WWR-RRRW-', gate: permission('reports.financial') }),
  entry({ id: 'intretinerea-mea', label: 'Întreținerea mea', route: '/my-analytics', group: 'principal', access: 'PPPPPPPPP', gate: always }),
  entry({ id: 'parametri-apartamente', label: 'Parametri apartamente', route: '/admin/apartment-parameters', group: 'administrare', access: 'WWR-RRRW-', gate: allOf(feature('billing'), permission('bills.generate')) }),
  entry({ id: 'grupuri-apartamente', label: 'Tronsoane și grupuri', route: '/admin/apartment-groups', group: 'administrare', access: 'WWR-RRRW-', gate: allOf(feature('billing'), permission('bills.generate')) }),
  entry({ id: 'coloane-tabel', label: 'Coloane tabel întreținere', route: '/admin/expense-columns', group: 'administrare', access: 'WWR-RRRW-', gate: allOf(feature('billing'), permission('bills.generate')) }),
  entry({ id: 'liste-plata', label: 'Liste de plată', route: '/admin/generate-bills', group: 'administrare', access: 'WWR-RRRW-', gate: allOf(feature('billing'), permission('bills.generate')) }),
  entry({ id: 'declarare-persoane', label: 'Declarare persoane', route: '/admin/person-declaration', group: 'administrare', access: 'WW-------', gate: permission('declarations.manage') }),
  entry({ id: 'citiri-contoare', label: 'Citiri contoare', route: '/admin/bulk-readings', group: 'administrare', access: 'WWR-RRRW-', gate: allOf(feature('meters'), anyOf(permission('meters.validate'), permission('meters.manage'))) }),
  entry({ id: 'verificare-citiri', label: 'Verificare citiri', route: '/admin/readings-review', group: 'administrare', access: 'WWR-RRRW-', gate: allOf(feature('meters'), permission('meters.validate')) }),
  entry({ id: 'citiri-distribuitori', label: 'Citiri distribuitori', route: '/admin/distributor-readings', group: 'administrare', access: 'WWR-RRRW-', gate: allOf(feature('distributor_meters'), anyOf(permission('meters.validate'), permission('meters.manage'))) }),
  entry({ id: 'incaseaza-plata', label: 'Încasează plată', route: '/finance/receipts', group: 'administrare', access: 'WW--W--W-', gate: allOf(feature('payments_cash'), anyOf(permission('payments.record_cash'), permission('payments.record_bank'))), opensNewReceipt: true }),
  entry({ id: 'asistent-ai', label: 'Asistent AI', route: '/ai-assistant', group: 'administrare', access: 'RRRRRRRR-', gate: permission('reports.financial') }),
  entry({ id: 'asistent-operator', label: 'Asistent operator', route: '/ai-operator', group: 'administrare', access: 'WW-----W-' }),
  entry({ id: 'lista-datornici', label: 'Listă datornici', route: '/reports-debtors', group: 'administrare', access: 'WWR-RRRW-', gate: allOf(feature('debtors_list'), permission('reports.financial')) }),
  entry({ id: 'penalizari', label: 'Penalizări', route: '/admin/penalties', group: 'administrare', access: 'WWR-RR-W-', gate: allOf(feature('billing'), permission('bills.generate')) }),
  entry({ id: 'reconciliere', label: 'Reconciliere', route: '/admin/reconciliation', group: 'administrare', access: 'WWR-RRRW-', gate: allOf(feature('reconciliation'), permission('payments.record_bank')) }),
  entry({ id: 'sedinte', label: 'Ședințe', route: '/meetings', group: 'administrare', access: 'WWWWWRWRP', gate: allOf(feature('meetings'), permission('meetings.view')), matchPrefix: true }),
  entry({ id: 'consultari-ag', label: 'Consultări AG', route: '/ag-consultations', group: 'administrare', access: 'WWWWWRWRP', gate: allOf(feature('meetings'), permission('meetings.view')) }),
  entry({ id: 'registru-hotarari', label: 'Registru hotărâri', route: '/admin/resolutions', group: 'administrare', access: 'WWWWRRRRR', gate: allOf(feature('meetings'), permission('meetings.view')) }),
  entry({ id: 'modele-documente', label: 'Modele documente', route: '/admin/document-templates', group: 'administrare', access: 'WWRWRRRW-', gate: permission('bills.generate') }),
  entry({ id: 'decontari', label: 'Decontări', route: '/expense-claims', group: 'administrare', access: 'WWR-RR-W-', gate: allOf(feature('expense_claims'), permission('accounting.view')), matchPrefix: true }),
  entry({ id: 'parcari', label: 'Parcări', route: '/parking', group: 'administrare', access: 'WWRRRRRRP', gate: allOf(feature('parking'), permission('common_areas.manage')) }),
  entry({ id: 'plati-furnizori', label: 'Plăți furnizori', route: '/admin/provider-payments', group: 'administrare', access: 'WWR-RRRW-', gate: allOf(feature('provider_payments'), permission('providers.invoices.pay')) }),
  entry({ id: 'executari-silite', label: 'Executări silite', route: '/admin/legal-cases', group: 'administrare', access: 'WWR-RRRW-', gate: allOf(feature('legal'), permission('settings.manage')) }),
  entry({ id: 'somatii-plata', label: 'Somații plată', route: '/admin/payment-demands', group: 'administrare', access: 'WWR-RRRW-', gate: allOf(feature('legal'), permission('settings.manage')) }),
  entry({ id: 'angajamente-plata', label: 'Angajamente plată', route: '/admin/payment-plans', group: 'administrare', access: 'WWR-RRRW-', gate: allOf(feature('legal'), permission('settings.manage')) }),
  entry({ id: 'buget-bvc', label: 'Buget (BVC)', route: '/admin/budget', group: 'administrare', access: 'WWR-RRRW-', gate: permission('reports.financial') }),
  entry({ id: 'membri-roluri', label: 'Membri & roluri', route: '/admin/members', group: 'administrare', access: 'WW-------', gate: allOf(feature('members'), permission('users.manage')) }),
  entry({ id: 'angajati', label: 'Angajați', route: '/admin/employees', group: 'administrare', access: 'WWR-RR-W-', gate: allOf(feature('employees'), permission('employees.view')) }),
  entry({ id: 'registru-inventar', label: 'Registru inventar', route: '/admin/inventory', group: 'administrare', access: 'WWR-RRRR-', gate: allOf(feature('inventory'), permission('settings.manage')) }),
  entry({ id: 'declaratii-fiscale', label: 'Declarații fiscale', route: '/admin/fiscal-declarations', group: 'administrare', access: 'WW-----W-', gate: allOf(feature('fiscal_declarations'), permission('accounting.view')) }),
  entry({ id: 'avizier-online', label: 'Avizier online', route: '/admin/notice-board', group: 'administrare', access: 'WWWWRRWRR', gate: allOf(feature('notice_board'), permission('settings.manage')) }),
  entry({ id: 'setari-asociatie', label: 'Setări asociație', route: '/admin/settings', group: 'administrare', access: 'WW-------', gate: permission('settings.manage') }),
  entry({ id: 'conectare-whatsapp', label: 'Conectare WhatsApp', route: '/admin/whatsapp-connection', group: 'administrare', access: 'WW-------', gate: permission('settings.manage') }),
  entry({ id: 'conectare-gmail', label: 'Conectare Gmail', route: '/admin/gmail-connection', group: 'administrare', access: 'WW-------', gate: permission('settings.manage') }),
  entry({ id: 'registru-casa', label: 'Registru casă', route: '/finance/cash-register', group: 'contabilitate', access: 'WWR-WRRW-' }),
  entry({ id: 'chitante', label: 'Chitanțe', route: '/finance/receipts', group: 'contabilitate', access: 'WWR-WRRW-' }),
  entry({ id: 'registre-banca', label: 'Registre bancă', route: '/finance/bank-accounts', group: 'contabilitate', access: 'WWR-RRRW-' }),
  entry({ id: 'conexiuni-banca', label: 'Conexiuni bancă', route: '/finance/bank-connections', group: 'contabilitate', access: 'WWR-RRRW-', gate: permission('payments.record_bank') }),
  entry({ id: 'fonduri', label: 'Fonduri', route: '/finance/funds', group: 'contabilitate', access: 'WWR-RRRW-', matchPrefix: true }),
  entry({ id: 'venituri', label: 'Venituri', route: '/finance/income', group: 'contabilitate', access: 'WWR-RRRW-' }),
  entry({ id: 'registrul-jurnal', label: 'Registrul jurnal', route: '/finance/journal', group: 'contabilitate', access: 'WWR-RRRW-' }),
  entry({ id: 'repartizare-caldura', label: 'Repartizare căldură', route: '/finance/heat-distribution', group: 'contabilitate', access: 'WWR-RRRW-', gate: feature('heat_distribution') }),
  entry({ id: 'rapoarte-contabile', label: 'Rapoarte contabile', route: '/accounting/reports', group: 'contabilitate', access: 'RRR-RRRR-', gate: allOf(feature('accounting'), permission('reports.financial')) }),
  entry({ id: 'raport-comitet', label: 'Raport pentru comitet', route: '/accounting/committee-report', group: 'contabilitate', access: 'RRR-RRRR-', gate: permission('reports.financial') }),
  entry({ id: 'prognoza-trezorerie', label: 'Prognoză trezorerie', route: '/admin/forecast', group: 'contabilitate', access: 'RRR-RRRR-', gate: permission('accounting.view') }),
  entry({ id: 'costuri-ai', label: 'Costuri AI', route: '/admin/ai-usage', group: 'contabilitate', access: 'RR-------', gate: permission('accounting.view') }),
  entry({ id: 'predare-primire', label: 'Predare-primire gestiune', route: '/admin/handover', group: 'contabilitate', access: 'WWR-RRRW-', gate: permission('accounting.view') }),
  entry({ id: 'benchmark', label: 'Benchmark', route: '/benchmark', group: 'contabilitate', access: 'RRR-RRRR-', gate: permission('accounting.view') }),
  entry({ id: 'carte-tehnica', label: 'Carte tehnică', route: '/carte-tehnica', group: 'administrare', access: 'WWRRRRRR-', gate: permission('apartments.view') }),
  entry({ id: 'cenzor-ai', label: 'Cenzor AI', route: '/admin/ai-audit', group: 'contabilitate', access: 'WW---W---', gate: permission('accounting.view') }),
  entry({ id: 'perioade-contabile', label: 'Perioade contabile', route: '/accounting/periods', group: 'contabilitate', access: 'WWR-RWRR-', gate: allOf(feature('accounting'), anyOf(permission('accounting.close_period'), permission('accounting.audit_period'))) }),
  entry({ id: 'istoric-modificari', label: 'Istoric modificări', route: '/accounting/audit-log', group: 'contabilitate', access: 'RRR-RRR--', gate: allOf(feature('audit_log'), permission('audit.view')) }),
  entry({ id: 'efactura-anaf', label: 'e-Factura ANAF', route: '/accounting/efactura', group: 'contabilitate', access: 'WWR-RR-W-', gate: allOf(feature('efactura'), permission('efactura.view')) }),
  entry({ id: 'conectare-spv', label: 'Conectare SPV', route: '/accounting/efactura-spsv', group: 'contabilitate', access: 'WWR-RR-R-', gate: allOf(feature('efactura'), permission('efactura.view')) }),
  entry({ id: 'emitere-factura', label: 'Emitere factură', route: '/accounting/invoice-issuance', group: 'contabilitate', access: 'WWR-RR-W-', gate: allOf(feature('efactura'), permission('efactura.send')) }),
  entry({ id: 'export-plati-banca', label: 'Export plăți bancă', route: '/accounting/bank-export', group: 'contabilitate', access: 'WW--W--W-', gate: feature('bank_export') }),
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
