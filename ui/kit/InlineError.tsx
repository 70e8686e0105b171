import type { ReactNode } from 'react';
import { errorMessage } from '../core/errorMessage';
import { IconWarning } from './icons';
import { toneStyle } from './tone';
import './states.css';

export type InlineErrorProps = { error?: unknown; children?: ReactNode };

export function InlineError({ error, children }: InlineErrorProps) {
  return (
    <div className="note" role="alert" style={toneStyle('danger')}>
      <IconWarning size={15} className="note__icon" />
      <div>{children ?? errorMessage(error)}</div>
    </div>
  );
}
