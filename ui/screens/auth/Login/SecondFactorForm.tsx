import { useState, type FormEvent } from 'react';
import { ApiError } from '../../../core/ApiError';
import { apiRequest, isPlainObject } from '../../../core/apiRequest';
import { authErrorMessage } from '../../../core/authErrorMessage';
import { codeDigits, validateCode } from '../../../core/authValidation';
import type { SessionUser } from '../../../core/SessionStore';
import { Button } from '../../../kit/Button';
import { Field } from '../../../kit/Field';
import { IconCheck } from '../../../kit/icons';
import { InlineError } from '../../../kit/InlineError';
import { Input } from '../../../kit/Input';
import { useSingleFlight } from '../_useSingleFlight';

export type SignedInAnswer = { token: string; user: SessionUser };

export type SecondFactorFormProps = {
  tempToken: string;
  onVerified: (answer: SignedInAnswer) => Promise<void>;
  onBack: () => void;
};

function spendsTempToken(error: ApiError): boolean {
  return isPlainObject(error.body) && isPlainObject(error.body.errors) && 'temp_token' in error.body.errors;
}

export function SecondFactorForm({ tempToken, onVerified, onBack }: SecondFactorFormProps) {
  const [code, setCode] = useState('');
  const [codeError, setCodeError] = useState<string | null>(null);
  const [failure, setFailure] = useState<string | null>(null);
  const [spent, setSpent] = useState(false);
  const [busy, run] = useSingleFlight();

  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (spent) return;
    void run(async () => {
      const invalid = validateCode(code);
      setCodeError(invalid);
      if (invalid) return;
      setFailure(null);
      try {
        const answer = await apiRequest<SignedInAnswer>('/auth/verify-2fa', {
          method: 'POST',
          anonymous: true,
          body: { temp_token: tempToken, code },
        });
        await onVerified(answer);
      } catch (error) {
        if (error instanceof ApiError) {
          setFailure(authErrorMessage(error.status, error.body, error.message));
          if (spendsTempToken(error)) setSpent(true);
        } else {
          setFailure('Nu am putut verifica codul.');
        }
      }
    });
  };

  return (
    <form className="auth-form" onSubmit={submit} noValidate>
      <div className="state__icon" aria-hidden="true" style={{ justifySelf: 'start' }}>
        <IconCheck size={22} />
      </div>
      <h2 className="auth-card__title">Verificare în doi pași</h2>
      <p className="auth-card__subtitle">
        Ți-am trimis pe e-mail un cod de 6 cifre. Introdu-l mai jos ca să termini autentificarea.
      </p>
      <Field label="Cod de verificare" error={codeError}>
        <Input
          value={code}
          onChange={(event) => setCode(codeDigits(event.target.value))}
          inputMode="numeric"
          autoComplete="one-time-code"
          placeholder="000000"
          autoFocus
          disabled={spent}
        />
      </Field>
      {failure && <InlineError>{failure}</InlineError>}
      {!spent && (
        <Button type="submit" variant="primary" block loading={busy}>
          {busy ? 'Se verifică…' : 'Verifică'}
        </Button>
      )}
      <Button variant="ghost" block onClick={onBack} disabled={busy}>
        {spent ? 'Autentifică-te din nou' : 'Înapoi la autentificare'}
      </Button>
    </form>
  );
}
