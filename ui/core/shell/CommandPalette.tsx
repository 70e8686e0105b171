import { useEffect, useId, useMemo, useRef, useState, type KeyboardEvent } from 'react';
import { createPortal } from 'react-dom';
import { GROUP_LABELS, type ModuleEntry, type ModuleGroup } from '../moduleCatalogue';
import { paletteControl, usePaletteOpen } from '../paletteControl';
import {
  paletteCandidates,
  paletteGroupSections,
  paletteStartSections,
  searchPalette,
  type PaletteItem,
  type PaletteSection,
} from '../paletteSearch';
import { PermissionStore } from '../PermissionStore';
import { Badge } from '../../kit/Badge';
import { cx } from '../../kit/cx';
import { Kbd } from '../../kit/Kbd';
import type { Tone } from '../../kit/tone';
import { useEscapeLayer } from '../../kit/overlay/useEscapeLayer';
import { useOverlayFocus } from '../../kit/overlay/useOverlayFocus';
import { useScrollLock } from '../../kit/overlay/useScrollLock';
import { ModuleIcon } from './ModuleIcon';
import './palette.css';

const GROUP_TONES: Readonly<Record<ModuleGroup, Tone>> = { principal: 'brand', administrare: 'info', contabilitate: 'ok' };

export interface CommandPaletteProps {
  /** The visible modules without those the association hides from this user. */
  modules: readonly ModuleEntry[];
  recent: readonly ModuleEntry[];
  /** The shell's choice of an entry (navigates when its screen exists). */
  onChooseModule: (module: ModuleEntry) => void;
  onChooseRoute: (route: string) => void;
}

/** Finds any module or quick action by typing; one instance for the whole run. */
export function CommandPalette(props: CommandPaletteProps) {
  const open = usePaletteOpen();
  return open ? <PaletteDialog {...props} /> : null;
}

function PaletteDialog({ modules, recent, onChooseModule, onChooseRoute }: CommandPaletteProps) {
  const [query, setQuery] = useState('');
  const [showAll, setShowAll] = useState(false);
  const panelRef = useRef<HTMLDivElement>(null);
  const fieldRef = useRef<HTMLInputElement>(null);
  const listRef = useRef<HTMLDivElement>(null);
  const listId = useId();
  useEscapeLayer(true, paletteControl.close);
  useScrollLock(true);
  useOverlayFocus(true, panelRef, false);

  useEffect(() => {
    void PermissionStore.ensure();
  }, []);

  const candidates = useMemo(() => paletteCandidates(modules), [modules]);
  const searching = query.trim() !== '';
  const sections: PaletteSection[] = useMemo(() => {
    if (searching) {
      const found = searchPalette(candidates, query);
      return found.length > 0 ? [{ title: '', items: found }] : [];
    }
    return showAll ? paletteGroupSections(candidates) : paletteStartSections(candidates, recent);
  }, [candidates, query, recent, searching, showAll]);
  const rows = useMemo(() => sections.flatMap((section) => section.items), [sections]);
  const selectable = useMemo(() => rows.flatMap((item, index) => (item.ready ? [index] : [])), [rows]);

  // A new list selects its first choosable row.
  const [selection, setSelection] = useState<{ rows: PaletteItem[]; index: number | null } | null>(null);
  const selected = selection?.rows === rows ? selection.index : (selectable[0] ?? null);
  const setSelected = (index: number | null) => setSelection({ rows, index });
  useEffect(() => {
    if (selected === null) return;
    listRef.current?.querySelector(`[data-row="${selected}"]`)?.scrollIntoView?.({ block: 'nearest' });
  }, [selected]);

  const activate = (item: PaletteItem) => {
    if (!item.ready) return;
    paletteControl.close();
    if (item.kind === 'action' || !item.module) onChooseRoute(item.route);
    else onChooseModule(item.module);
  };

  const move = (to: 'next' | 'previous' | 'first' | 'last') => {
    if (selectable.length === 0) return;
    const position = selected === null ? -1 : selectable.indexOf(selected);
    const next =
      to === 'first' ? 0 : to === 'last' ? selectable.length - 1 : to === 'next' ? Math.min(position + 1, selectable.length - 1) : Math.max(position - 1, 0);
    setSelected(selectable[next] ?? null);
  };

  const onKeyDown = (event: KeyboardEvent) => {
    const keys: Record<string, () => void> = {
      ArrowDown: () => move('next'),
      ArrowUp: () => move('previous'),
      Home: () => move('first'),
      End: () => move('last'),
      Enter: () => {
        const item = selected === null ? undefined : rows[selected];
        if (item) activate(item);
      },
      Tab: () => fieldRef.current?.focus(),
    };
    const action = keys[event.key];
    if (!action) return;
    event.preventDefault();
    action();
  };

  let rowIndex = 0;
  const count = rows.length;

  return createPortal(
    <div className="overlay overlay--center shell-palette-overlay">
      <div className="backdrop backdrop--dialog" aria-hidden="true" onMouseDown={paletteControl.close} />
      <div ref={panelRef} role="dialog" aria-modal="true" aria-label="Caută o funcție din meniu" className="shell-palette" onKeyDown={onKeyDown}>
        <div className="shell-palette__field">
          <ModuleIcon name="search" size={18} />
          <input
            ref={fieldRef}
            role="combobox"
            aria-expanded="true"
            aria-controls={listId}
            aria-activedescendant={selected === null ? undefined : `${listId}-${selected}`}
            aria-label="Caută funcții"
            placeholder="Caută funcții: liste, chitanțe, d112…"
            autoComplete="off"
            spellCheck={false}
            value={query}
            onChange={(event) => setQuery(event.target.value)}
          />
        </div>
        <div ref={listRef} className="shell-palette__list" role="listbox" id={listId} aria-label="Rezultate">
          {count === 0 && searching && (
            <div className="shell-palette__empty">
              <p>Niciun rezultat pentru „{query.trim()}”</p>
              <p className="shell-palette__hint">Căutarea trece și prin descrieri și sinonime — încearcă alt cuvânt.</p>
            </div>
          )}
          {sections.map((section) => (
            <div key={section.title || 'results'} role="group" aria-label={section.title || undefined}>
              {section.title && <div className="shell-palette__section">{section.title}</div>}
              {section.items.map((item) => {
                const index = rowIndex++;
                return (
                  <div
                    key={`${item.kind}-${item.id}`}
                    id={`${listId}-${index}`}
                    data-row={index}
                    role="option"
                    aria-selected={selected === index}
                    aria-disabled={!item.ready || undefined}
                    className={cx('shell-palette__row', selected === index && 'is-selected', !item.ready && 'is-disabled')}
                    onMouseMove={() => item.ready && selected !== index && setSelected(index)}
                    onClick={() => activate(item)}
                  >
                    <ModuleIcon name={item.icon} size={18} />
                    <span className="shell-palette__text">
                      <span className="shell-palette__label">
                        {item.label}
                        {!item.ready && <span className="shell-palette__soon">în curând</span>}
                      </span>
                      <span className="shell-palette__description">{item.description}</span>
                    </span>
                    {item.group ? <Badge tone={GROUP_TONES[item.group]}>{GROUP_LABELS[item.group]}</Badge> : <Badge tone="warn">Acțiune</Badge>}
                  </div>
                );
              })}
            </div>
          ))}
          {!searching && (
            <button type="button" className="shell-palette__switch" onClick={() => setShowAll((value) => !value)}>
              {showAll ? 'Înapoi la sugestii' : 'Vezi toate funcțiile'}
            </button>
          )}
        </div>
        <footer className="shell-palette__foot">
          <span><Kbd>↑↓</Kbd> navighezi</span>
          <span><Kbd>Enter</Kbd> deschizi</span>
          <span><Kbd>Esc</Kbd> închizi</span>
          <span className="shell-palette__count">
            {count} {count === 1 ? 'rezultat' : 'rezultate'}
          </span>
        </footer>
      </div>
    </div>,
    document.body,
  );
}
