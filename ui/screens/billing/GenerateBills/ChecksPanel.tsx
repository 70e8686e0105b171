import { Badge } from '../../../kit/Badge';
import { Button } from '../../../kit/Button';
import { Panel } from '../../../kit/Panel';
import { renderIcon, type IconName } from '../../../kit/icons';
import { toneColor, type Tone } from '../../../kit/tone';
import type { CheckAction, PreGenerationCheck } from '../../../domain/bills/generationChecks';

type ConventionAction = Extract<CheckAction, { kind: 'convention' }>;

const TONE_ICON: Readonly<Record<Tone, IconName>> = { ok: 'check', warn: 'warning', danger: 'x', neutral: 'info', info: 'info', brand: 'info' };

type ChecksPanelProps = {
  checks: readonly PreGenerationCheck[];
  onReadings: () => void;
  /** Absent for users who may not write conventions. */
  onConvention?: (action: ConventionAction) => void;
};

export function ChecksPanel({ checks, onReadings, onConvention }: ChecksPanelProps) {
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
                      <Button key="convention" size="sm" variant="ghost" disabled={!onConvention} onClick={() => onConvention?.(action)}>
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
