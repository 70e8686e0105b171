import { useMemo, useState } from 'react';
import { Button } from '../../../kit/Button';
import { EmptyState } from '../../../kit/EmptyState';
import { ErrorState } from '../../../kit/ErrorState';
import { FilterBar } from '../../../kit/FilterBar';
import { Input } from '../../../kit/Input';
import { Page } from '../../../kit/Page';
import { PageHeader } from '../../../kit/PageHeader';
import { SearchField } from '../../../kit/SearchField';
import { Select } from '../../../kit/Select';
import { StatCard } from '../../../kit/StatCard';
import { useResource } from '../../../kit/screen/useResource';
import { toast } from '../../../kit/toast';
import { foldText } from '../../../core/text';
import { useModuleAccess } from '../../../core/useModuleAccess';
import { declarePersons, loadDeclarationUnits } from '../../../domain/declarations/declarationCalls';
import { typedPersons, type DeclarationUnit } from '../../../domain/declarations/declarationUnits';
import { ImportWizard } from './ImportWizard';
import './personDeclarations.css';

const ALL = '';

export function PersonDeclarations() {
  const { canWrite } = useModuleAccess('declarare-persoane');
  const units = useResource<DeclarationUnit[]>(({ signal }) => loadDeclarationUnits(signal), []);
  const [typed, setTyped] = useState<Record<number, string>>({});
  const [search, setSearch] = useState('');
  const [building, setBuilding] = useState(ALL);
  const [saving, setSaving] = useState(false);
  const [importing, setImporting] = useState(false);

  const all = useMemo(() => units.data ?? [], [units.data]);
  const buildings = useMemo(() => [...new Set(all.map((u) => u.building))], [all]);
  const shown = all.filter((u) => (building === ALL || u.building === building) && u.search.includes(foldText(search.trim())));
  const changed = all.filter((u) => {
    const text = (typed[u.id] ?? '').trim();
    return text !== '' && text !== String(u.persons);
  });
  const valueOf = (u: DeclarationUnit) => {
    const text = typed[u.id];
    const value = text === undefined || text.trim() === '' ? u.persons : typedPersons(text);
    return value ?? 0;
  };

  const save = async () => {
    if (changed.length === 0) {
      toast.info('Nu există modificări', 'Schimbă numărul de persoane înainte să salvezi.');
      return;
    }
    if (changed.some((u) => typedPersons(typed[u.id] ?? '') === null)) {
      toast.warn('Corectează valorile', 'Numărul de persoane trebuie să fie un întreg între 0 și 50.');
      return;
    }
    setSaving(true);
    let saved = 0;
    let failed = 0;
    for (const unit of changed) {
      try {
        await units.write(() => declarePersons(unit.id, typedPersons(typed[unit.id] ?? '') ?? 0));
        saved += 1;
      } catch (error) {
        failed += 1;
        toast.error(error, `Declarația pentru ap. ${unit.number} nu a fost salvată`);
      }
    }
    setSaving(false);
    if (failed === 0) toast(`${saved} declarații salvate.`);
    else toast.warn(`${saved} declarații salvate, ${failed} erori.`);
    setTyped({});
    units.reload();
  };

  if (units.error) return <ErrorState title="Nu am putut încărca apartamentele" error={units.error} onRetry={units.restart} />;
  return (
    <Page>
      <PageHeader
        title="Declarare persoane"
        subtitle="Actualizează numărul de persoane pentru fiecare apartament."
        actions={
          canWrite && (
            <>
              <Button onClick={() => setImporting(true)}>Importă persoane</Button>
              <Button variant="primary" loading={saving} onClick={() => void save()}>
                Salvează declarațiile
              </Button>
            </>
          )
        }
      />
      <div className="declarations-figures">
        <StatCard label="Apartamente" value={all.length} loading={!units.data} />
        <StatCard label="Persoane afișate" value={shown.reduce((sum, u) => sum + valueOf(u), 0)} loading={!units.data} />
        <StatCard label="Modificări" value={changed.length} hint={`${changed.length} de salvat`} tone={changed.length > 0 ? 'warn' : 'neutral'} />
      </div>
      <FilterBar trailing={<span className="declarations-count">{`${shown.length} din ${all.length} afișate`}</span>}>
        <SearchField value={search} onInput={setSearch} placeholder="Caută apartament sau proprietar" />
        <Select
          options={[{ value: ALL, label: 'Toate blocurile' }, ...buildings.map((b) => ({ value: b, label: b }))]}
          value={building}
          onChange={setBuilding}
          aria-label="Bloc"
        />
      </FilterBar>
      {units.data && all.length === 0 ? (
        <EmptyState title="Nu există apartamente active" description="Lista de apartamente este necesară pentru declararea persoanelor." />
      ) : units.data && shown.length === 0 ? (
        <EmptyState title="Niciun apartament nu se potrivește" />
      ) : (
        <div className="declarations-grid-host">
          <table className="declarations-grid">
            <thead>
              <tr>
                <th>Apartament</th>
                <th>Proprietar</th>
                <th>Bloc</th>
                <th>Scară</th>
                <th className="declarations-grid__number">Curent</th>
                <th className="declarations-grid__number">Persoane declarate</th>
              </tr>
            </thead>
            <tbody>
              {shown.map((unit) => {
                const text = typed[unit.id] ?? '';
                const invalid = text.trim() !== '' && typedPersons(text) === null;
                return (
                  <tr key={unit.id}>
                    <td>{unit.number}</td>
                    <td>{unit.owner}</td>
                    <td>{unit.building}</td>
                    <td>{unit.staircase}</td>
                    <td className="declarations-grid__number">{unit.persons}</td>
                    <td className="declarations-grid__number">
                      <Input
                        size="sm"
                        numeric
                        inputMode="numeric"
                        aria-label={`Persoane declarate ap. ${unit.number}`}
                        placeholder={String(unit.persons)}
                        value={text}
                        invalid={invalid}
                        disabled={!canWrite}
                        onChange={(event) => setTyped({ ...typed, [unit.id]: event.target.value })}
                      />
                    </td>
                  </tr>
                );
              })}
            </tbody>
            <tfoot>
              <tr>
                <td colSpan={4}>Total</td>
                <td className="declarations-grid__number">{shown.reduce((sum, u) => sum + u.persons, 0)}</td>
                <td className="declarations-grid__number">{shown.reduce((sum, u) => sum + valueOf(u), 0)}</td>
              </tr>
            </tfoot>
          </table>
        </div>
      )}
      {importing && (
        <ImportWizard
          units={all}
          onClose={() => setImporting(false)}
          onApplied={() => {
            setTyped({});
            units.reload();
          }}
        />
      )}
    </Page>
  );
}
