import { adminMenu, allOf, always, anyOf, feature, permission, type Gate } from './gates';

export type ModuleGroup = 'principal' | 'administrare' | 'contabilitate';

export const MODULE_GROUPS: readonly ModuleGroup[] = ['principal', 'administrare', 'contabilitate'];

export const GROUP_LABELS: Readonly<Record<ModuleGroup, string>> = {
  principal: 'Principal',
  administrare: 'Administrare',
  contabilitate: 'Contabilitate',
};

/** The icon names of the shell's icon set that the catalogue and the quick actions use. */
export const MODULE_ICON_NAMES = [
  'home', 'activity', 'wallet', 'receipt', 'droplet', 'gauge', 'mail', 'wrench', 'alert', 'folder', 'chart',
  'calendar', 'building', 'book', 'users', 'bank', 'briefcase', 'split', 'trending', 'megaphone', 'grid', 'tree',
  'columns', 'wand', 'droplets', 'banknote', 'sparkles', 'clipboard', 'arrows', 'vote', 'file', 'car', 'gavel',
  'mailAlert', 'fileCheck', 'badge', 'package', 'settings', 'cloud', 'coins', 'bookOpen', 'flame', 'import',
  'search', 'lock', 'history', 'power', 'download',
] as const;

export type ModuleIconName = (typeof MODULE_ICON_NAMES)[number];

/**
 * One module of the application. `access` holds one grade letter per role in the order of `ROLES`:
 * W full, R read, P own apartment only, "-" none.
 */
export interface ModuleEntry {
  id: string;
  /** The menu and palette text. */
  label: string;
  route: string;
  group: ModuleGroup;
  access: string;
  gate?: Gate;
  icon: ModuleIconName;
  /** One sentence shown under the label in the palette; searched too. */
  description: string;
  /** Plain lower-case search words (synonyms the label does not carry). */
  keywords: readonly string[];
  /** Whether its screen exists: an entry that is not ready is drawn disabled and never refuses a route. */
  ready: boolean;
  /** The entry also stands for every path below its route. */
  matchPrefix?: boolean;
  /** Shares its route with the receipts list, which stays the current entry for that path. */
  opensNewReceipt?: boolean;
}

// An entry turns ready (`ready: true`) together with the screen that its route loads.
function entry(fields: Omit<ModuleEntry, 'ready'> & { ready?: boolean }): ModuleEntry {
  return { ready: false, ...fields };
}

/** Every module in menu order; the order also breaks ties in search. */
export const moduleCatalogue: readonly ModuleEntry[] = [
  entry({
    id: 'acasa', label: 'Acasă', route: '/dashboard', group: 'principal', access: 'RRRRRRRRP',
    icon: 'home',
    description: 'Panoul general cu situația asociației și scurtături rapide.',
    keywords: ['dashboard', 'panou', 'home', 'sumar', 'principal'],
  }),
  entry({
    id: 'sanatate-asociatii', label: 'Sănătatea asociațiilor', route: '/associations-health', group: 'principal', access: 'RR-------', gate: adminMenu,
    icon: 'activity',
    description: 'Starea tuturor asociațiilor administrate, cu semnalele care cer atenție.',
    keywords: ['sanatate', 'asociatii', 'stare', 'portofoliu', 'monitorizare'],
  }),
  entry({
    id: 'portal-locatar', label: 'Portal locatar', route: '/resident-home', group: 'principal', access: 'PPPPPPPPP',
    icon: 'wallet',
    description: 'Portalul tău: plătești online, transmiți indexul și faci sesizări, rapid.',
    keywords: ['locatar', 'plata', 'portal', 'self-service', 'transmite index'],
  }),
  entry({
    id: 'facturi', label: 'Facturi', route: '/bills', group: 'principal', access: 'WWRRRRRWP',
    icon: 'receipt',
    description: 'Facturile de întreținere ale apartamentului și starea plăților.',
    keywords: ['intretinere', 'plata', 'restante', 'facturi', 'sold'],
  }),
  entry({
    id: 'consumuri', label: 'Consumuri', route: '/consumptions', group: 'principal', access: 'WWRRRRRWP',
    icon: 'droplet',
    description: 'Consumurile de apă, gaz și căldură pe apartamente și luni.',
    keywords: ['consum', 'apa', 'gaz', 'caldura', 'istoric', 'conventie'],
  }),
  entry({
    id: 'transmite-index', label: 'Transmite indexul', route: '/submit-reading', group: 'principal', access: 'WWPPPPPWP', gate: allOf(feature('meters'), anyOf(feature('resident_meter_submit'), permission('meters.manage'))),
    icon: 'gauge',
    description: 'Transmiți indexul contoarelor apartamentului (scris sau din poză) și propui o convenție de consum.',
    keywords: ['index', 'autocitire', 'contor', 'apa', 'gaz', 'poza', 'ocr', 'transmite', 'convenție', 'convenție consum'],
  }),
  entry({
    id: 'mesaje', label: 'Mesaje', route: '/messages', group: 'principal', access: 'WWWWRRWRP',
    icon: 'mail',
    description: 'Mesaje și anunțuri între administrație și locatari.',
    keywords: ['anunturi', 'chat', 'comunicare', 'inbox'],
  }),
  entry({
    id: 'interventii', label: 'Intervenții', route: '/maintenance', group: 'principal', access: 'WWWWRRWRP',
    icon: 'wrench',
    description: 'Sesizări de defecte și lucrări de întreținere, cu starea fiecăreia.',
    keywords: ['sesizare', 'defect', 'reparatie', 'mentenanta', 'lucrare'],
  }),
  entry({
    id: 'urgente', label: 'Urgențe', route: '/emergency-contacts', group: 'principal', access: 'WWRRRRRRR',
    icon: 'alert',
    description: 'Numerele de urgență ale blocului: instalator, electrician, furnizori.',
    keywords: ['urgenta', 'telefon', 'contact', 'avarie', 'instalator'],
  }),
  entry({
    id: 'documente', label: 'Documente', route: '/documents', group: 'principal', access: 'WWWWRRWWR',
    icon: 'folder',
    description: 'Arhiva de documente a asociației: contracte, procese-verbale, regulamente.',
    keywords: ['arhiva', 'contract', 'proces verbal', 'regulament', 'fisiere'],
  }),
  entry({
    id: 'sondaje', label: 'Sondaje', route: '/polls', group: 'principal', access: 'WWWWRRWRP',
    icon: 'chart',
    description: 'Sondaje rapide printre locatari, cu rezultatele lor.',
    keywords: ['sondaj', 'vot', 'opinie', 'intrebare', 'rezultate'],
  }),
  entry({
    id: 'calendar', label: 'Calendar', route: '/maintenance-calendar', group: 'administrare', access: 'WWWWRRWRR', gate: allOf(feature('calendar'), permission('maintenance.view')),
    icon: 'calendar',
    description: 'Calendarul lucrărilor, reviziilor și termenelor din bloc.',
    keywords: ['calendar', 'programare', 'revizie', 'termen', 'eveniment'],
  }),
  entry({
    id: 'apartamente', ready: true, label: 'Apartamente', route: '/admin/apartments', group: 'administrare', access: 'WWRRRRRR-', gate: permission('apartments.manage'),
    icon: 'building',
    description: 'Registrul apartamentelor cu proprietari, persoane, suprafețe și cote.',
    keywords: ['apartament', 'proprietar', 'cota', 'suprafata', 'persoane', 'registru'],
  }),
  entry({
    id: 'carte-imobil', label: 'Carte de imobil', route: '/admin/building-registry', group: 'administrare', access: 'WWRR-R-R-', gate: permission('apartments.view'),
    icon: 'book',
    description: 'Cartea de imobil: cine locuiește în fiecare apartament și de când.',
    keywords: ['carte imobil', 'evidenta', 'locatari', 'mutari', 'domiciliu'],
  }),
  entry({
    id: 'conducere', label: 'Conducerea asociației', route: '/committee', group: 'administrare', access: 'WWRRRRRRR', gate: permission('apartments.view'),
    icon: 'users',
    description: 'Președintele, comitetul și cenzorul asociației, cu mandatele lor.',
    keywords: ['comitet', 'presedinte', 'cenzor', 'mandat', 'conducere'],
  }),
  entry({
    id: 'subventii-primarie', label: 'Subvenții primărie', route: '/admin/subsidies', group: 'administrare', access: 'WWR-RRRW-', gate: permission('apartments.view'),
    icon: 'bank',
    description: 'Ajutoarele de încălzire de la primărie și decontarea lor pe apartamente.',
    keywords: ['subventie', 'primarie', 'ajutor incalzire', 'decont', 'sprijin'],
  }),
  entry({
    id: 'facturi-furnizori', label: 'Facturi furnizori', route: '/admin/providers', group: 'administrare', access: 'WWR-RRRW-', gate: allOf(feature('provider_invoices'), permission('providers.view')),
    icon: 'briefcase',
    description: 'Facturile primite de la furnizori, scadențele și plata lor.',
    keywords: ['furnizor', 'factura', 'cheltuiala', 'scadenta', 'achizitie'],
  }),
  entry({
    id: 'intrare-facturi', label: 'Intrare facturi', route: '/admin/invoice-intake', group: 'administrare', access: 'WWR-RRRW-', gate: allOf(feature('provider_invoices'), permission('providers.view')),
    icon: 'import',
    description: 'Încarci multe facturi de furnizori deodată și le verifici înainte de înregistrare.',
    keywords: ['import', 'facturi', 'incarcare', 'lot', 'scanare'],
  }),
  entry({
    id: 'repartizare', label: 'Cheltuieli și repartizare', route: '/admin/distribution', group: 'administrare', access: 'WWR-RRRW-', gate: allOf(feature('billing'), permission('bills.generate')),
    icon: 'split',
    description: 'Împarți cheltuielile lunii pe coloane, arii și apartamente.',
    keywords: ['repartizare', 'cheltuieli', 'distribuire', 'coloane', 'arii'],
  }),
  entry({
    id: 'analize', label: 'Analize', route: '/admin/analytics', group: 'principal', access: 'RRR-RRRR-', gate: permission('reports.financial'),
    icon: 'trending',
    description: 'Grafice cu evoluția cheltuielilor, încasărilor și restanțelor.',
    keywords: ['analiza', 'grafic', 'statistica', 'evolutie', 'tendinte'],
  }),
  entry({
    id: 'alerte-anomalii', label: 'Alerte anomalii', route: '/admin/anomaly-alerts', group: 'principal', access: 'WWR-RRRW-', gate: permission('reports.financial'),
    icon: 'megaphone',
    description: 'Semnalează consumuri și sume neobișnuite față de lunile trecute.',
    keywords: ['alerta', 'anomalie', 'neobisnuit', 'verificare', 'consum'],
  }),
  entry({
    id: 'intretinerea-mea', label: 'Întreținerea mea', route: '/my-analytics', group: 'principal', access: 'PPPPPPPPP', gate: always,
    icon: 'coins',
    description: 'Cum a evoluat întreținerea apartamentului tău de la o lună la alta.',
    keywords: ['intretinere', 'evolutie', 'apartament', 'grafic', 'cheltuieli'],
  }),
  entry({
    id: 'parametri-apartamente', label: 'Parametri apartamente', route: '/admin/apartment-parameters', group: 'administrare', access: 'WWR-RRRW-', gate: allOf(feature('billing'), permission('bills.generate')),
    icon: 'grid',
    description: 'Parametrii fiecărui apartament folosiți la repartizare: persoane, suprafețe, cote.',
    keywords: ['parametri', 'persoane', 'suprafata', 'cota', 'repartizare'],
  }),
  entry({
    id: 'grupuri-apartamente', label: 'Tronsoane și grupuri', route: '/admin/apartment-groups', group: 'administrare', access: 'WWR-RRRW-', gate: allOf(feature('billing'), permission('bills.generate')),
    icon: 'tree',
    description: 'Tronsoanele, scările și grupurile de apartamente pentru repartizare.',
    keywords: ['tronson', 'scara', 'grup', 'arie', 'repartizare'],
  }),
  entry({
    id: 'coloane-tabel', ready: true, label: 'Coloane tabel întreținere', route: '/admin/expense-columns', group: 'administrare', access: 'WWR-RRRW-', gate: allOf(feature('billing'), permission('bills.generate')),
    icon: 'columns',
    description: 'Coloanele listei de întreținere și ordinea lor.',
    keywords: ['coloane', 'lista', 'cheltuieli', 'categorii', 'tabel'],
  }),
  entry({
    id: 'liste-plata', label: 'Liste de plată', route: '/admin/generate-bills', group: 'administrare', access: 'WWR-RRRW-', gate: allOf(feature('billing'), permission('bills.generate')),
    icon: 'wand',
    description: 'Generezi lista lunară de întreținere și o publici la avizier.',
    keywords: ['intretinere', 'cote', 'avizier', 'generare', 'lista lunara', 'liste'],
  }),
  entry({
    id: 'declarare-persoane', label: 'Declarare persoane', route: '/admin/person-declaration', group: 'administrare', access: 'WW-------', gate: permission('declarations.manage'),
    icon: 'clipboard',
    description: 'Persoanele declarate pe fiecare apartament, cu importul declarațiilor.',
    keywords: ['persoane', 'declaratie', 'locatari', 'numar persoane', 'import'],
  }),
  entry({
    id: 'citiri-contoare', label: 'Citiri contoare', route: '/admin/bulk-readings', group: 'administrare', access: 'WWR-RRRW-', gate: allOf(feature('meters'), anyOf(permission('meters.validate'), permission('meters.manage'))),
    icon: 'droplets',
    description: 'Introduci și validezi citirile contoarelor pe apartamente.',
    keywords: ['citiri', 'contor', 'index', 'apa', 'validare'],
  }),
  entry({
    id: 'verificare-citiri', label: 'Verificare citiri', route: '/admin/readings-review', group: 'administrare', access: 'WWR-RRRW-', gate: allOf(feature('meters'), permission('meters.validate')),
    icon: 'search',
    description: 'Verifici citirile trimise de locatari și le accepți sau le respingi.',
    keywords: ['verificare', 'citiri', 'aprobare', 'respingere', 'autocitire'],
  }),
  entry({
    id: 'citiri-distribuitori', label: 'Citiri distribuitori', route: '/admin/distributor-readings', group: 'administrare', access: 'WWR-RRRW-', gate: allOf(feature('distributor_meters'), anyOf(permission('meters.validate'), permission('meters.manage'))),
    icon: 'gauge',
    description: 'Citirile distribuitorilor de apă și gaz comparate cu cele din bloc.',
    keywords: ['distribuitor', 'citiri', 'diferente', 'apometru', 'contor general'],
  }),
  entry({
    id: 'incaseaza-plata', label: 'Încasează plată', route: '/finance/receipts', group: 'administrare', access: 'WW--W--W-', gate: allOf(feature('payments_cash'), anyOf(permission('payments.record_cash'), permission('payments.record_bank'))), opensNewReceipt: true,
    icon: 'banknote',
    description: 'Încasezi rapid o plată de la un apartament, cash sau prin bancă.',
    keywords: ['incasare', 'plata', 'cash', 'numerar', 'chitanta', 'incaseaza'],
  }),
  entry({
    id: 'asistent-ai', label: 'Asistent AI', route: '/ai-assistant', group: 'administrare', access: 'RRRRRRRR-', gate: permission('reports.financial'),
    icon: 'sparkles',
    description: 'Pui întrebări despre datele asociației și primești răspunsuri instant.',
    keywords: ['ai', 'chatbot', 'asistent', 'intrebari', 'inteligenta artificiala'],
  }),
  entry({
    id: 'asistent-operator', label: 'Asistent operator', route: '/ai-operator', group: 'administrare', access: 'WW-----W-',
    icon: 'sparkles',
    description: 'Asistentul care pregătește operațiuni pe care tu doar le confirmi.',
    keywords: ['operator', 'ai', 'automatizare', 'asistent', 'actiuni'],
  }),
  entry({
    id: 'lista-datornici', label: 'Listă datornici', route: '/reports-debtors', group: 'administrare', access: 'WWR-RRRW-', gate: allOf(feature('debtors_list'), permission('reports.financial')),
    icon: 'alert',
    description: 'Apartamentele cu restanțe, sumele și vechimea lor.',
    keywords: ['datornici', 'restante', 'datorii', 'neplata', 'afisare'],
  }),
  entry({
    id: 'penalizari', label: 'Penalizări', route: '/admin/penalties', group: 'administrare', access: 'WWR-RR-W-', gate: allOf(feature('billing'), permission('bills.generate')),
    icon: 'trending',
    description: 'Penalizările de întârziere calculate pe restanțe.',
    keywords: ['penalitati', 'intarziere', 'dobanda', 'restante', 'calcul'],
  }),
  entry({
    id: 'reconciliere', label: 'Reconciliere', route: '/admin/reconciliation', group: 'administrare', access: 'WWR-RRRW-', gate: allOf(feature('reconciliation'), permission('payments.record_bank')),
    icon: 'arrows',
    description: 'Potrivești plățile din extrasul bancar cu facturile apartamentelor.',
    keywords: ['reconciliere', 'extras', 'banca', 'potrivire', 'transfer'],
  }),
  entry({
    id: 'sedinte', label: 'Ședințe', route: '/meetings', group: 'administrare', access: 'WWWWWRWRP', gate: allOf(feature('meetings'), permission('meetings.view')), matchPrefix: true,
    icon: 'users',
    description: 'Organizezi adunări generale și ședințe de comitet.',
    keywords: ['adunare generala', 'ag', 'comitet', 'convocator', 'sedinta'],
  }),
  entry({
    id: 'consultari-ag', label: 'Consultări AG', route: '/ag-consultations', group: 'administrare', access: 'WWWWWRWRP', gate: allOf(feature('meetings'), permission('meetings.view')),
    icon: 'vote',
    description: 'Consultări scrise ale proprietarilor în locul adunării generale.',
    keywords: ['consultare', 'vot', 'ag', 'proprietari', 'hotarare'],
  }),
  entry({
    id: 'registru-hotarari', label: 'Registru hotărâri', route: '/admin/resolutions', group: 'administrare', access: 'WWWWRRRRR', gate: allOf(feature('meetings'), permission('meetings.view')),
    icon: 'bookOpen',
    description: 'Registrul hotărârilor adunării generale și ale comitetului.',
    keywords: ['hotarari', 'registru', 'decizii', 'adunare', 'comitet'],
  }),
  entry({
    id: 'modele-documente', label: 'Modele documente', route: '/admin/document-templates', group: 'administrare', access: 'WWRWRRRW-', gate: permission('bills.generate'),
    icon: 'file',
    description: 'Modele de documente și formulare legale gata de completat.',
    keywords: ['model', 'formular', 'sablon', 'document', 'legal'],
  }),
  entry({
    id: 'decontari', label: 'Decontări', route: '/expense-claims', group: 'administrare', access: 'WWR-RR-W-', gate: allOf(feature('expense_claims'), permission('accounting.view')), matchPrefix: true,
    icon: 'receipt',
    description: 'Decontul cheltuielilor făcute de membrii comitetului sau de angajați.',
    keywords: ['decont', 'cheltuieli', 'bonuri', 'rambursare', 'avans'],
  }),
  entry({
    id: 'parcari', label: 'Parcări', route: '/parking', group: 'administrare', access: 'WWRRRRRRP', gate: allOf(feature('parking'), permission('common_areas.manage')),
    icon: 'car',
    description: 'Locurile de parcare, cui sunt închiriate și taxele lor.',
    keywords: ['parcare', 'loc', 'masina', 'inchiriere', 'taxa'],
  }),
  entry({
    id: 'plati-furnizori', label: 'Plăți furnizori', route: '/admin/provider-payments', group: 'administrare', access: 'WWR-RRRW-', gate: allOf(feature('provider_payments'), permission('providers.invoices.pay')),
    icon: 'banknote',
    description: 'Plătești facturile furnizorilor și urmărești ce a rămas de plătit.',
    keywords: ['plata', 'furnizor', 'ordin plata', 'scadenta', 'banca'],
  }),
  entry({
    id: 'executari-silite', label: 'Executări silite', route: '/admin/legal-cases', group: 'administrare', access: 'WWR-RRRW-', gate: allOf(feature('legal'), permission('settings.manage')),
    icon: 'gavel',
    description: 'Dosarele de recuperare a datoriilor în instanță și la executor.',
    keywords: ['executare', 'instanta', 'executor', 'dosar', 'recuperare'],
  }),
  entry({
    id: 'somatii-plata', label: 'Somații plată', route: '/admin/payment-demands', group: 'administrare', access: 'WWR-RRRW-', gate: allOf(feature('legal'), permission('settings.manage')),
    icon: 'mailAlert',
    description: 'Somațiile de plată trimise apartamentelor cu restanțe.',
    keywords: ['somatie', 'notificare', 'restante', 'datorii', 'avertisment'],
  }),
  entry({
    id: 'angajamente-plata', label: 'Angajamente plată', route: '/admin/payment-plans', group: 'administrare', access: 'WWR-RRRW-', gate: allOf(feature('legal'), permission('settings.manage')),
    icon: 'fileCheck',
    description: 'Planuri de plată eșalonată pentru apartamentele cu datorii.',
    keywords: ['esalonare', 'plan plata', 'angajament', 'rate', 'datorii'],
  }),
  entry({
    id: 'buget-bvc', label: 'Buget (BVC)', route: '/admin/budget', group: 'administrare', access: 'WWR-RRRW-', gate: permission('reports.financial'),
    icon: 'chart',
    description: 'Bugetul de venituri și cheltuieli al anului, comparat cu realizările.',
    keywords: ['buget', 'bvc', 'venituri', 'cheltuieli', 'an'],
  }),
  entry({
    id: 'membri-roluri', label: 'Membri & roluri', route: '/admin/members', group: 'administrare', access: 'WW-------', gate: allOf(feature('members'), permission('users.manage')),
    icon: 'users',
    description: 'Cine are acces la asociație și cu ce rol; trimiți invitații.',
    keywords: ['membri', 'roluri', 'acces', 'invitatie', 'utilizatori'],
  }),
  entry({
    id: 'angajati', label: 'Angajați', route: '/admin/employees', group: 'administrare', access: 'WWR-RR-W-', gate: allOf(feature('employees'), permission('employees.view')),
    icon: 'badge',
    description: 'Angajații asociației, pontajul și statul de plată.',
    keywords: ['angajati', 'salarii', 'pontaj', 'stat plata', 'personal'],
  }),
  entry({
    id: 'registru-inventar', label: 'Registru inventar', route: '/admin/inventory', group: 'administrare', access: 'WWR-RRRR-', gate: allOf(feature('inventory'), permission('settings.manage')),
    icon: 'package',
    description: 'Bunurile asociației și inventarul lor anual.',
    keywords: ['inventar', 'bunuri', 'obiecte', 'mijloace fixe', 'registru'],
  }),
  entry({
    id: 'declaratii-fiscale', label: 'Declarații fiscale', route: '/admin/fiscal-declarations', group: 'administrare', access: 'WW-----W-', gate: allOf(feature('fiscal_declarations'), permission('accounting.view')),
    icon: 'fileCheck',
    description: 'Declarațiile fiscale ale asociației și depunerea lor la ANAF.',
    keywords: ['declaratii', 'anaf', 'd112', 'fiscal', 'impozit'],
  }),
  entry({
    id: 'avizier-online', label: 'Avizier online', route: '/admin/notice-board', group: 'administrare', access: 'WWWWRRWRR', gate: allOf(feature('notice_board'), permission('settings.manage')),
    icon: 'megaphone',
    description: 'Anunțurile afișate la avizierul online al blocului.',
    keywords: ['avizier', 'anunt', 'afisare', 'informare', 'locatari'],
  }),
  entry({
    id: 'setari-asociatie', label: 'Setări asociație', route: '/admin/settings', group: 'administrare', access: 'WW-------', gate: permission('settings.manage'),
    icon: 'settings',
    description: 'Datele asociației, plata online și regulile de calcul.',
    keywords: ['setari', 'configurare', 'asociatie', 'date', 'plata online'],
  }),
  entry({
    id: 'conectare-whatsapp', label: 'Conectare WhatsApp', route: '/admin/whatsapp-connection', group: 'administrare', access: 'WW-------', gate: permission('settings.manage'),
    icon: 'mail',
    description: 'Legi un cont WhatsApp pentru mesajele trimise locatarilor.',
    keywords: ['whatsapp', 'mesaje', 'conectare', 'notificari', 'telefon'],
  }),
  entry({
    id: 'conectare-gmail', label: 'Conectare Gmail', route: '/admin/gmail-connection', group: 'administrare', access: 'WW-------', gate: permission('settings.manage'),
    icon: 'mail',
    description: 'Legi un cont Gmail pentru e-mailurile trimise din aplicație.',
    keywords: ['gmail', 'email', 'conectare', 'posta', 'notificari'],
  }),
  entry({
    id: 'registru-casa', label: 'Registru casă', route: '/finance/cash-register', group: 'contabilitate', access: 'WWR-WRRW-',
    icon: 'wallet',
    description: 'Registrul de casă: încasările și plățile în numerar, zi de zi.',
    keywords: ['casa', 'numerar', 'registru', 'sold', 'zilnic'],
  }),
  entry({
    id: 'chitante', label: 'Chitanțe', route: '/finance/receipts', group: 'contabilitate', access: 'WWR-WRRW-',
    icon: 'receipt',
    description: 'Emiți și consulți chitanțele pentru încasările de la locatari.',
    keywords: ['incasari', 'chitanta', 'bon', 'plata cash'],
  }),
  entry({
    id: 'registre-banca', label: 'Registre bancă', route: '/finance/bank-accounts', group: 'contabilitate', access: 'WWR-RRRW-',
    icon: 'bank',
    description: 'Conturile bancare ale asociației și mișcările din ele.',
    keywords: ['banca', 'cont', 'iban', 'extras', 'sold'],
  }),
  entry({
    id: 'conexiuni-banca', label: 'Conexiuni bancă', route: '/finance/bank-connections', group: 'contabilitate', access: 'WWR-RRRW-', gate: permission('payments.record_bank'),
    icon: 'power',
    description: 'Legi conturile bancare ca extrasele să vină singure.',
    keywords: ['conexiune', 'banca', 'extras automat', 'sincronizare', 'open banking'],
  }),
  entry({
    id: 'fonduri', label: 'Fonduri', route: '/finance/funds', group: 'contabilitate', access: 'WWR-RRRW-', matchPrefix: true,
    icon: 'coins',
    description: 'Fondul de reparații, de rulment și celelalte fonduri ale asociației.',
    keywords: ['fond', 'reparatii', 'rulment', 'sold', 'colectare'],
  }),
  entry({
    id: 'venituri', label: 'Venituri', route: '/finance/income', group: 'contabilitate', access: 'WWR-RRRW-',
    icon: 'trending',
    description: 'Veniturile asociației din afara întreținerii: chirii, reclame, dobânzi.',
    keywords: ['venituri', 'chirie', 'reclama', 'incasari', 'alte venituri'],
  }),
  entry({
    id: 'registrul-jurnal', label: 'Registrul jurnal', route: '/finance/journal', group: 'contabilitate', access: 'WWR-RRRW-',
    icon: 'bookOpen',
    description: 'Registrul-jurnal cu toate înregistrările contabile ale lunii.',
    keywords: ['jurnal', 'contabilitate', 'inregistrari', 'balanta', 'registru'],
  }),
  entry({
    id: 'repartizare-caldura', label: 'Repartizare căldură', route: '/finance/heat-distribution', group: 'contabilitate', access: 'WWR-RRRW-', gate: feature('heat_distribution'),
    icon: 'flame',
    description: 'Împarți costul căldurii pe apartamente după repartitoare.',
    keywords: ['caldura', 'repartitoare', 'incalzire', 'gigacalorii', 'repartizare'],
  }),
  entry({
    id: 'rapoarte-contabile', label: 'Rapoarte contabile', route: '/accounting/reports', group: 'contabilitate', access: 'RRR-RRRR-', gate: allOf(feature('accounting'), permission('reports.financial')),
    icon: 'chart',
    description: 'Rapoartele contabile lunare și anuale, gata de descărcat.',
    keywords: ['rapoarte', 'balanta', 'bilant', 'situatii', 'contabilitate'],
  }),
  entry({
    id: 'raport-comitet', label: 'Raport pentru comitet', route: '/accounting/committee-report', group: 'contabilitate', access: 'RRR-RRRR-', gate: permission('reports.financial'),
    icon: 'clipboard',
    description: 'Raportul lunar pentru comitet, cu încasări, cheltuieli și restanțe.',
    keywords: ['raport', 'comitet', 'sinteza', 'lunar', 'prezentare'],
  }),
  entry({
    id: 'prognoza-trezorerie', label: 'Prognoză trezorerie', route: '/admin/forecast', group: 'contabilitate', access: 'RRR-RRRR-', gate: permission('accounting.view'),
    icon: 'trending',
    description: 'Cât va fi în cont în lunile următoare, după încasări și plăți.',
    keywords: ['prognoza', 'trezorerie', 'cash flow', 'lichiditate', 'previziune'],
  }),
  entry({
    id: 'costuri-ai', label: 'Costuri AI', route: '/admin/ai-usage', group: 'contabilitate', access: 'RR-------', gate: permission('accounting.view'),
    icon: 'coins',
    description: 'Cât costă folosirea asistenților AI în asociație.',
    keywords: ['costuri', 'ai', 'consum', 'tokeni', 'factura'],
  }),
  entry({
    id: 'predare-primire', label: 'Predare-primire gestiune', route: '/admin/handover', group: 'contabilitate', access: 'WWR-RRRW-', gate: permission('accounting.view'),
    icon: 'arrows',
    description: 'Predarea gestiunii către un nou administrator, cu procesul-verbal.',
    keywords: ['predare', 'primire', 'gestiune', 'administrator', 'proces verbal'],
  }),
  entry({
    id: 'benchmark', label: 'Benchmark', route: '/benchmark', group: 'contabilitate', access: 'RRR-RRRR-', gate: permission('accounting.view'),
    icon: 'chart',
    description: 'Compari cheltuielile asociației cu ale altor blocuri asemănătoare.',
    keywords: ['benchmark', 'comparatie', 'medie', 'blocuri', 'cheltuieli'],
  }),
  entry({
    id: 'carte-tehnica', label: 'Carte tehnică', route: '/carte-tehnica', group: 'administrare', access: 'WWRRRRRR-', gate: permission('apartments.view'),
    icon: 'book',
    description: 'Cartea tehnică a clădirii: echipamente, revizii și garanții.',
    keywords: ['carte tehnica', 'echipamente', 'revizie', 'garantie', 'lift'],
  }),
  entry({
    id: 'cenzor-ai', label: 'Cenzor AI', route: '/admin/ai-audit', group: 'contabilitate', access: 'WW---W---', gate: permission('accounting.view'),
    icon: 'search',
    description: 'Verificare automată a contabilității, în ajutorul cenzorului.',
    keywords: ['cenzor', 'audit', 'verificare', 'ai', 'control'],
  }),
  entry({
    id: 'perioade-contabile', label: 'Perioade contabile', route: '/accounting/periods', group: 'contabilitate', access: 'WWR-RWRR-', gate: allOf(feature('accounting'), anyOf(permission('accounting.close_period'), permission('accounting.audit_period'))),
    icon: 'lock',
    description: 'Închizi și redeschizi lunile contabile.',
    keywords: ['perioada', 'inchidere', 'luna', 'contabilitate', 'blocare'],
  }),
  entry({
    id: 'istoric-modificari', label: 'Istoric modificări', route: '/accounting/audit-log', group: 'contabilitate', access: 'RRR-RRR--', gate: allOf(feature('audit_log'), permission('audit.view')),
    icon: 'history',
    description: 'Cine a modificat ce și când în datele asociației.',
    keywords: ['istoric', 'modificari', 'jurnal', 'audit', 'activitate'],
  }),
  entry({
    id: 'efactura-anaf', label: 'e-Factura ANAF', route: '/accounting/efactura', group: 'contabilitate', access: 'WWR-RR-W-', gate: allOf(feature('efactura'), permission('efactura.view')),
    icon: 'cloud',
    description: 'Facturile primite și trimise prin e-Factura ANAF.',
    keywords: ['efactura', 'anaf', 'spv', 'factura electronica', 'xml'],
  }),
  entry({
    id: 'conectare-spv', label: 'Conectare SPV', route: '/accounting/efactura-spsv', group: 'contabilitate', access: 'WWR-RR-R-', gate: allOf(feature('efactura'), permission('efactura.view')),
    icon: 'lock',
    description: 'Legi asociația de Spațiul Privat Virtual ANAF pentru e-Factura.',
    keywords: ['spv', 'anaf', 'conectare', 'token', 'certificat'],
  }),
  entry({
    id: 'emitere-factura', label: 'Emitere factură', route: '/accounting/invoice-issuance', group: 'contabilitate', access: 'WWR-RR-W-', gate: allOf(feature('efactura'), permission('efactura.send')),
    icon: 'file',
    description: 'Emiți facturi din partea asociației și le trimiți în e-Factura.',
    keywords: ['emitere', 'factura', 'client', 'efactura', 'serie'],
  }),
  entry({
    id: 'export-plati-banca', label: 'Export plăți bancă', route: '/accounting/bank-export', group: 'contabilitate', access: 'WW--W--W-', gate: feature('bank_export'),
    icon: 'download',
    description: 'Fișierul de plăți pentru banca asociației, gata de încărcat.',
    keywords: ['export', 'plati', 'banca', 'fisier', 'ordine plata'],
  }),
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
