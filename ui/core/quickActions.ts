import type { ModuleIconName } from './moduleCatalogue';

/** A palette shortcut to a task; shown only while the module it belongs to is visible. */
export interface QuickAction {
  id: string;
  label: string;
  route: string;
  icon: ModuleIconName;
  description: string;
  keywords: readonly string[];
  /** The catalogue entry whose visibility decides the action's. */
  module: string;
}

export const quickActions: readonly QuickAction[] = [
  {
    id: 'genereaza-lista',
    label: 'Generează lista de plată',
    route: '/admin/generate-bills',
    icon: 'wand',
    description: 'Generezi lista lunară de întreținere și o publici la avizier.',
    keywords: ['genereaza', 'lista', 'intretinere', 'avizier', 'luna'],
    module: 'liste-plata',
  },
  {
    id: 'incaseaza-plata',
    label: 'Încasează plată',
    route: '/finance/receipts?incaseaza=1',
    icon: 'banknote',
    description: 'Încasezi rapid o plată de la un apartament, cash sau prin bancă.',
    keywords: ['incaseaza', 'plata', 'cash', 'numerar', 'chitanta'],
    module: 'incaseaza-plata',
  },
  {
    id: 'transmite-index',
    label: 'Transmite indexul',
    route: '/submit-reading',
    icon: 'gauge',
    description: 'Transmiți indexul contoarelor apartamentului, scris sau din poză.',
    keywords: ['transmite', 'index', 'autocitire', 'contor'],
    module: 'transmite-index',
  },
  {
    id: 'adauga-factura-furnizor',
    label: 'Adaugă factură furnizor',
    route: '/admin/providers',
    icon: 'briefcase',
    description: 'Înregistrezi o factură de la un furnizor.',
    keywords: ['adauga', 'factura', 'furnizor', 'cheltuiala'],
    module: 'facturi-furnizori',
  },
  {
    id: 'introdu-citiri',
    label: 'Introdu citiri contoare',
    route: '/admin/bulk-readings',
    icon: 'gauge',
    description: 'Introduci și validezi citirile contoarelor pe apartamente.',
    keywords: ['introdu', 'citiri', 'contor', 'index', 'validare'],
    module: 'citiri-contoare',
  },
  {
    id: 'emite-chitanta',
    label: 'Emite chitanță',
    route: '/finance/receipts',
    icon: 'receipt',
    description: 'Emiți o chitanță pentru o încasare de la locatari.',
    keywords: ['emite', 'chitanta', 'incasare', 'bon'],
    module: 'chitante',
  },
  {
    id: 'repartizeaza-cheltuieli',
    label: 'Repartizează cheltuieli',
    route: '/admin/distribution',
    icon: 'split',
    description: 'Împarți facturile pe coloane, arii și metode.',
    keywords: ['repartizeaza', 'distribuie', 'coloane', 'arii', 'cheltuieli'],
    module: 'repartizare',
  },
];

/** The palette's "Sugestii", in this order. */
export const SUGGESTED_MODULES: readonly string[] = [
  'liste-plata',
  'incaseaza-plata',
  'facturi-furnizori',
  'citiri-contoare',
  'chitante',
  'asistent-ai',
];

/** The bottom tab bar of narrow windows, in this order; a tab may carry a shorter label than its module. */
export const BOTTOM_TABS: readonly { module: string; label?: string }[] = [
  { module: 'acasa' },
  { module: 'facturi' },
  { module: 'incaseaza-plata', label: 'Încasează' },
  { module: 'mesaje' },
];
