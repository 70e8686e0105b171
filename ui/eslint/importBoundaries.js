// Imports only go downward: ui/kit and ui/core (shared services and components) sit below ui/domain (the calls,
// types and rules of each business entity), which sits below ui/screens, which sits below ui/index (the entry
// and the route table). A screen module never imports another screen module. A screen module is
// screens/<group>/<Name> (a file or a folder); a group may keep shared pieces in modules whose names start with "_".
import path from 'node:path';

const UI_ROOT = path.resolve(import.meta.dirname, '..');

// The layer of each top folder; a folder that is not listed is not checked.
const LAYERS = { kit: 0, core: 0, domain: 1, screens: 2, index: 3 };

function area(file) {
  const relative = path.relative(UI_ROOT, file).split(path.sep);
  return relative[0] === '..' ? null : relative;
}

function screenModule(parts) {
  if (parts[0] !== 'screens' || parts.length < 3) return null;
  return { group: parts[1], name: parts[2].replace(/\.[^.]+$/, '') };
}

function violation(fromParts, toParts) {
  const from = LAYERS[fromParts[0]];
  const to = LAYERS[toParts[0]];
  if (from === undefined || to === undefined) return null;
  if (to > from) return from === 0 ? 'shared' : 'upward';
  const fromScreen = screenModule(fromParts);
  const toScreen = screenModule(toParts);
  if (!fromScreen || !toScreen) return null;
  if (fromScreen.group === toScreen.group && (fromScreen.name === toScreen.name || toScreen.name.startsWith('_'))) return null;
  return 'screen';
}

export const importBoundaries = {
  meta: {
    type: 'problem',
    messages: {
      shared: 'ui/{{from}} is shared below the business domains and the screens and must not import from ui/{{to}}.',
      upward: 'ui/{{from}} must not import from ui/{{to}}: imports only go down (core and kit, domain, screens, index).',
      screen: 'A screen must not import another screen; move the shared piece into ui/domain, ui/core or ui/kit.',
    },
    schema: [],
  },
  create(context) {
    const fromParts = area(context.filename);
    if (!fromParts) return {};
    const check = (node) => {
      const source = node.source;
      if (!source || source.type !== 'Literal' || typeof source.value !== 'string') return;
      if (!source.value.startsWith('.')) return;
      const toParts = area(path.resolve(path.dirname(context.filename), source.value));
      const kind = toParts && violation(fromParts, toParts);
      if (kind) context.report({ node: source, messageId: kind, data: { from: fromParts[0], to: toParts[0] } });
    };
    return {
      ImportDeclaration: check,
      ImportExpression: check,
      ExportNamedDeclaration: check,
      ExportAllDeclaration: check,
    };
  },
};

export const boundariesPlugin = { rules: { 'import-boundaries': importBoundaries } };
