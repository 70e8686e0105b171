import { describe, expect, it } from 'vitest';
import { moduleCatalogue } from './moduleCatalogue';
import { paletteCandidates, paletteGroupSections, paletteStartSections, scoreItem, searchPalette } from './paletteSearch';

const everything = paletteCandidates(moduleCatalogue);
const labels = (query: string) => searchPalette(everything, query).map((item) => item.label);
const byId = (id: string) => {
  const item = everything.modules.find((candidate) => candidate.id === id);
  if (!item) throw new Error(id);
  return item;
};

describe('palette scoring', () => {
  it.each<[string, string, number | null]>([
    ['label prefix', 'chit', 0],
    ['label prefix, folded and trimmed', '  ÎNCASEAZĂ ', 0],
    ['inside the label', 'plată', 1],
    ['a keyword', 'numerar', 2],
    ['the description', 'bancă', 3],
    ['two words, each somewhere: the worst counts', 'plata bon', 2],
    ['two words, one missing', 'plata zzz', null],
    ['one unknown word', 'xyz', null],
  ])('%s', (_case, query, score) => {
    const item = query.includes('chit') || query.includes('bon') ? byId('chitante') : byId('incaseaza-plata');
    expect(scoreItem(item, query)).toBe(score);
  });

  it('"plati banca" finds "Export plăți bancă" by the all-words rule', () => {
    expect(scoreItem(byId('export-plati-banca'), 'plati banca')).toBe(1);
    expect(labels('plati banca')).toContain('Export plăți bancă');
  });

  it('orders by score first, then catalogue order with the quick actions after the modules', () => {
    // Label prefix, then an action's label, then modules' keywords in catalogue order.
    expect(labels('lista')).toEqual(['Listă datornici', 'Generează lista de plată', 'Coloane tabel întreținere', 'Liste de plată']);
    // Equal scores (keywords): modules in catalogue order, then the action.
    expect(labels('cash')).toEqual(['Încasează plată', 'Chitanțe', 'Prognoză trezorerie', 'Încasează plată']);
    expect(searchPalette(everything, 'cash').map((item) => item.kind)).toEqual(['module', 'module', 'module', 'action']);
  });
});

describe('palette candidates and sections', () => {
  // Readiness is set here, so the cases do not change as screens get built.
  const some = moduleCatalogue
    .filter((module) => ['acasa', 'chitante', 'liste-plata', 'asistent-ai', 'fonduri'].includes(module.id))
    .map((module) => ({ ...module, ready: false }));
  const candidates = paletteCandidates(some);

  it('offers only the quick actions of visible modules, and not ready while their screen is missing', () => {
    expect(candidates.actions.map((item) => item.id)).toEqual(['genereaza-lista', 'emite-chitanta']);
    expect(candidates.actions.every((item) => !item.ready)).toBe(true);
    const built = paletteCandidates(some.map((module) => ({ ...module, ready: module.id === 'chitante' })));
    expect(built.actions.map((item) => item.ready)).toEqual([false, true]);
  });

  it('leaves recent modules out of the suggestions and drops empty sections', () => {
    const sections = paletteStartSections(candidates, some.filter((module) => module.id === 'chitante'));
    expect(sections.map((section) => [section.title, section.items.map((item) => item.id)])).toEqual([
      ['Recente', ['chitante']],
      ['Sugestii', ['liste-plata', 'asistent-ai']],
      ['Acțiuni rapide', ['genereaza-lista', 'emite-chitanta']],
    ]);
    expect(paletteStartSections(paletteCandidates([]), []).length).toBe(0);
  });

  it('lists every candidate under its group in the all-modules view', () => {
    expect(paletteGroupSections(candidates).map((section) => [section.title, section.items.length])).toEqual([
      ['Principal', 1],
      ['Administrare', 2],
      ['Contabilitate', 2],
    ]);
  });
});
