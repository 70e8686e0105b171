import { Badge } from '../../../kit/Badge';
import { Button } from '../../../kit/Button';
import { Panel } from '../../../kit/Panel';
import { renderIcon, type IconName } from '../../../kit/icons';
import { toneColor, type Tone } from '../../../kit/tone';
import type { PreGenerationCheck } from '../../../domain/bills/generationChecks';

const TONE_ICON: Readonly<Record<Tone, IconName>> = { ok: 'check', warn: 'warning', danger: 'x', neutral: 'info', info: 'info', brand: 'info' };

export function ChecksPanel({ checks, onReadings }: { checks: readonly PreGenerationCheck[]; onReadings: () => void }) {
  return (
    <Panel title="Înainte de generare" subtitle="Ce verifică un administrator înainte să apese butonul.">
      <ul className="generate-bills-checks" aria-label="Verificări înainte de generare">
        {checks.map((check) => (
          <li key={check.key} className={`generate-bills-check generate-bills-check--${check.tone}`}>
            <span className="generate-bills-check__mark" style={{ color: toneColor(check.tone) }} aria-hidden="true">
              {renderIcon(TONE_ICON[check.tone], 16)}
            </span>
            <div className="generate-bills-check__text">
              <div className="generate-bills-check__title">
                <span>{check.title}</span>
                {check.blocks && <Badge tone="danger">Blochează</Badge>}
              </div>
              <p className="generate-bills-check__detail">{check.detail}</p>
              {check.actions.length > 0 && (
                <div className="generate-bills-check__actions">
                  {check.actions.map((action) =>
                    action.kind === 'readings' ? (
                      <Button key="readings" size="sm" variant="ghost" onClick={onReadings}>
                        Introdu citirea
                      </Button>
                    ) : (
                      // The conventions sheet is not part of this screen yet; the action shows where it will be.
                      <Button key="convention" size="sm" variant="ghost" disabled title="Foaia de convenții nu este încă disponibilă.">
                        Setează convenție
                      </Button>
                    ),
                  )}
                </div>
              )}
            </div>
          </li>
        ))}
      </ul>
    </Panel>
  );
}
