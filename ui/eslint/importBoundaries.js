// Imports only go downward: ui/core and ui/kit never import from ui/screens, and a screen module never
// imports another screen module. A screen module is screens/<group>/<Name> (a file or a folder); a group may
// keep shared pieces in modules whose names start with "_".
import path from 'node:path';

const UI_ROOT = path.resolve(import.meta.dirname, '..');

function area(file) {
  const relative = path.relative(UI_ROOT, file).split(path.sep);
  return relative[0] === '..' ? null : relative;
}

function screenModule(parts) {
  if (parts[0] !== 'screens' || parts.length < 3) return null;
  return { group: parts[1], name: parts[2].replace(/\.[^.]+$/, '') };
}

function violation(fromParts, toParts) {
  if (toParts[0] !== 'screens') return null;
  if (fromParts[0] === 'core' || fromParts[0] === 'kit') return 'shared';
  const from = screenModule(fromParts);
  const to = screenModule(toParts);
  if (!from || !to) return null;
  if (from.group === to.group && (from.name === to.name || to.name.startsWith('_'))) return null;
  return 'screen';
}

export const importBoundaries = {
  meta: {
    type: 'problem',
    messages: {
      shared: 'ui/{{from}} is shared below the screens and must not import from ui/screens.',
      screen: 'A screen must not import another screen; move the shared piece into ui/core or ui/kit.',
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
      if (kind) context.report({ node: source, messageId: kind, data: { from: fromParts[0] } });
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
