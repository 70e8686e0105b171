import { readFileSync } from 'node:fs';
import path from 'node:path';
import { describe, expect, it } from 'vitest';
import type { GateContext } from './gates';
import { moduleCatalogue, readModuleTable } from './moduleCatalogue';
import { ROLES } from './roles';

interface TableFile {
  roles: string[];
  modules: Record<string, unknown>[];
}

// Read from disk, apart from the catalogue's own import, as the service's test reads it.
const tableFile = JSON.parse(readFileSync(path.resolve(import.meta.dirname, '../../modules/modules.json'), 'utf8')) as TableFile;

describe('the catalogue is built from the shared module table', () => {
  it('holds every entry of the file, in its order, with the same fields', () => {
    expect(moduleCatalogue.map((entry) => entry.id)).toEqual(tableFile.modules.map((module) => module.id));
    moduleCatalogue.forEach((entry, index) => {
      const { gate, ...fields } = tableFile.modules[index] ?? {};
      const { gate: built, ...entryFields } = entry;
      expect(entryFields).toEqual(fields);
      expect(typeof built).toBe(gate === undefined ? 'undefined' : 'function');
    });
  });

  const context = (keys: string[], features: Record<string, boolean> = {}, canSeeAdminMenu = false): GateContext => ({
    can: (key) => keys.includes(key),
    feat: (key) => features[key] ?? true,
    canSeeAdminMenu,
    role: null,
    isPlatformAdmin: false,
  });

  it.each<[string, string, GateContext, boolean]>([
    ['either key of an alternative opens', 'perioade-contabile', context(['accounting.close_period']), true],
    ['the other key opens too', 'perioade-contabile', context(['accounting.audit_period']), true],
    ['neither key keeps it shut', 'perioade-contabile', context(['accounting.view']), false],
    ['the outer switch still decides', 'perioade-contabile', context(['accounting.close_period'], { accounting: false }), false],
    ['a switch as an alternative opens without a key', 'transmite-index', context([], { resident_meter_submit: true }), true],
    ['with the switch off the key is needed', 'transmite-index', context([], { resident_meter_submit: false }), false],
    ['a feature and a key are both needed', 'liste-plata', context(['bills.generate'], { billing: false }), false],
    ['a lone permission', 'setari-asociatie', context(['settings.manage']), true],
    ['the admin menu', 'sanatate-asociatii', context([], {}, true), true],
    ['no admin menu', 'sanatate-asociatii', context(['settings.manage']), false],
    ['always open', 'intretinerea-mea', context([]), true],
  ])('%s (%s)', (_, id, gateContext, expected) => {
    const gate = moduleCatalogue.find((entry) => entry.id === id)?.gate;
    expect(gate?.(gateContext)).toBe(expected);
  });
});

describe('a malformed module table fails at load', () => {
  const valid = () => ({
    roles: [...ROLES],
    modules: [
      {
        id: 'un-modul', label: 'Un modul', route: '/un-modul', group: 'administrare', access: 'WWR-RRRW-',
        gate: { allOf: [{ feature: 'billing' }, { anyOf: [{ permission: 'meters.validate' }, 'adminMenu'] }] },
        icon: 'home', description: 'Un modul de probă.', keywords: ['proba'], ready: false, matchPrefix: true,
      },
    ],
  });

  it('reads a well-formed table', () => {
    expect(readModuleTable(valid()).modules).toEqual(valid().modules);
  });

  it.each<[string, (module: Record<string, unknown>, table: ReturnType<typeof valid>) => void, RegExp]>([
    ['an unknown icon', (m) => Object.assign(m, { icon: 'rocket' }), /icon: unknown icon "rocket"/],
    ['an unknown group', (m) => Object.assign(m, { group: 'diverse' }), /group: unknown group/],
    ['a grade one letter short', (m) => Object.assign(m, { access: 'WWR-RRRW' }), /access: expected 9 letters/],
    ['a grade with an unknown letter', (m) => Object.assign(m, { access: 'WWR-RRRWX' }), /access:/],
    ['an unknown gate form', (m) => Object.assign(m, { gate: { noneOf: [] } }), /gate: unknown gate form "noneOf"/],
    ['an unknown gate name', (m) => Object.assign(m, { gate: 'everyone' }), /gate: a gate is/],
    ['a gate with two keys', (m) => Object.assign(m, { gate: { feature: 'billing', permission: 'bills.generate' } }), /exactly one key/],
    ['an unknown permission deep in a gate', (m) => Object.assign(m, { gate: { allOf: [{ anyOf: [{ permission: 'meters.read' }] }] } }), /gate\.allOf\[0\]\.anyOf\[0\]: unknown permission key "meters.read"/],
    ['an unknown feature switch', (m) => Object.assign(m, { gate: { feature: 'biling' } }), /unknown feature switch "biling"/],
    ['an empty alternative', (m) => Object.assign(m, { gate: { anyOf: [] } }), /anyOf takes a non-empty list/],
    ['an unknown field', (m) => Object.assign(m, { hidden: true }), /unknown field "hidden"/],
    ['a missing field', (m) => delete m.ready, /missing field "ready"/],
    ['a route without its slash', (m) => Object.assign(m, { route: 'un-modul' }), /route: a route starts with/],
    ['an id twice', (_, t) => t.modules.push(...valid().modules), /modules\[1\]\.id: "un-modul" appears twice/],
    ['roles in another order', (_, t) => t.roles.reverse(), /roles must be admin, president/],
  ])('%s', (_, spoil, message) => {
    const table = valid();
    const [module] = table.modules;
    if (!module) throw new Error('the fixture has a module');
    spoil(module, table);
    expect(() => readModuleTable(table)).toThrow(message);
  });
});
