import type { ReactNode } from 'react';
import { Card } from './Card';
import { renderIcon, type IconInput } from './icons';
import { Skeleton } from './Skeleton';
import { toneColor, type Tone } from './tone';
import './layout.css';

export type StatCardProps = {
  label: ReactNode;
  icon?: IconInput;
  value?: ReactNode;
  unit?: ReactNode;
  tone?: Tone;
  loading?: boolean;
  hint?: ReactNode;
  delta?: { label: ReactNode; tone?: Tone };
  onClick?: () => void;
};

export function StatCard({ label, icon, value, unit, tone = 'neutral', loading, hint, delta, onClick }: StatCardProps) {
  return (
    <Card onClick={onClick}>
      <div className="stat">
        <div className="stat__label">
          {icon != null && <span style={{ color: toneColor(tone) }}>{renderIcon(icon, 15)}</span>}
          {label}
        </div>
        {loading ? (
          <Skeleton w="60%" h={22} />
        ) : (
          <div className="stat__value" style={tone !== 'neutral' ? { color: toneColor(tone) } : undefined}>
            {value}
            {unit != null && <span className="stat__unit"> {unit}</span>}
          </div>
        )}
        {(delta != null || hint != null) && (
          <div className="stat__foot">
            {delta != null && <span style={{ color: toneColor(delta.tone) }}>{delta.label}</span>}
            {hint != null && <span>{hint}</span>}
          </div>
        )}
      </div>
    </Card>
  );
}
