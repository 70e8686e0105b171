import { useEffect, useState, type FormEvent, type ReactNode } from 'react';
import { Link, useNavigate, useParams, useSearchParams } from 'react-router-dom';
import { ApiError } from '../../core/ApiError';
import { apiRequest } from '../../core/apiRequest';
import { AuthState } from '../../core/AuthState';
import { isResetToken } from '../../core/authTokens';
import { hasErrors, isValidEmail, MIN_PASSWORD_LENGTH, validatePasswordForm, type PasswordFormErrors } from '../../core/authValidation';
import { serviceFieldError } from '../../core/serviceFieldErrors';
import { SessionStore } from '../../core/SessionStore';
import { Button } from '../../kit/Button';
import { Field } from '../../kit/Field';
import { InlineError } from '../../kit/InlineError';
import { Input } from '../../kit/Input';
import { AuthLayout } from './_AuthLayout';
import { accountFailureText } from './_failureText';
import { useSingleFlight } from './_useSingleFlight';

const NO_ERRORS: PasswordFormErrors = { email: null, password: null, confirmation: null };
const EXPIRED_WORDS = /invalid|expirat|expired/i;

/** A 422 about a dead link gets the way to ask for a new one. */
function withExpiryHelp(error: unknown, text: string): ReactNode {
  if (!(error instanceof ApiError) || error.status !== 422 || !EXPIRED_WORDS.test(text)) return text;
  return (
    <>
      {text} Verifică dacă adresa este cea la care ai primit linkul. Linkurile de resetare sunt valabile 60 de minute, iar
      cele de bun venit 7 zile; dacă al tău a expirat,{' '}
      <Link className="auth-link" to="/forgot-password">
        cere un link nou
      </Link>
      .
    </>
  );
}

export function ResetPassword() {
  const navigate = useNavigate();
  const { token: pathToken } = useParams();
  const [params] = useSearchParams();
  // Read once: the token leaves the address as soon as the page opens.
  const [link] = useState(() => {
    const token = pathToken ?? params.get('token');
    const email = params.get('email') ?? '';
    return { token: isResetToken(token) ? token : null, email: isValidEmail(email) ? email.trim() : '' };
  });
  const [email, setEmail] = useState(link.email);
  const [password, setPassword] = useState('');
  const [confirmation, setConfirmation] = useState('');
  const [errors, setErrors] = useState<PasswordFormErrors>(NO_ERRORS);
  const [failure, setFailure] = useState<ReactNode>(null);
  const [busy, run] = useSingleFlight();

  useEffect(() => {
    if (pathToken !== undefined || params.size > 0) navigate('/reset-password', { replace: true });
    // Runs once, for the address the page was opened with.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  if (link.token === null) {
    return (
      <AuthLayout
        title="Link incomplet"
        subtitle="Linkul de resetare a parolei nu este complet sau a fost modificat. Deschide-l din nou din e-mail sau cere unul nou."
      >
        <Button variant="primary" block onClick={() => navigate('/forgot-password')}>
          Cere un link nou
        </Button>
        <Button block onClick={() => navigate('/login')}>
          Înapoi la autentificare
        </Button>
      </AuthLayout>
    );
  }
  const token = link.token;

  const submit = (event: FormEvent) => {
    event.preventDefault();
    void run(async () => {
      const found = validatePasswordForm(email, password, confirmation);
      setErrors(found);
      if (hasErrors(found)) return;
      setFailure(null);
      try {
        await apiRequest('/auth/reset-password', {
          method: 'POST',
          anonymous: true,
          body: { token, email: email.trim(), password, password_confirmation: confirmation },
        });
        if (SessionStore.token !== null) {
          SessionStore.clear();
          AuthState.clear();
        }
        navigate('/login?reset=1', { replace: true });
      } catch (error) {
        setErrors({
          email: serviceFieldError(error, 'email'),
          password: serviceFieldError(error, 'password'),
          confirmation: serviceFieldError(error, 'password_confirmation'),
        });
        const text = accountFailureText(error, 'Nu am putut seta parola. Încearcă din nou.', 'Nu am putut seta parola.');
        setFailure(withExpiryHelp(error, text));
      }
    });
  };

  return (
    <AuthLayout
      title="Setează parola"
      subtitle="Alege o parolă nouă pentru contul tău Treplinor. Confirmă și adresa de e-mail a contului."
    >
      <form className="auth-form" onSubmit={submit} noValidate>
        <Field label="E-mail" error={errors.email}>
          <Input type="email" value={email} onChange={(event) => setEmail(event.target.value)} autoComplete="username" />
        </Field>
        <Field label="Parola nouă" error={errors.password} hint={`Cel puțin ${MIN_PASSWORD_LENGTH} caractere.`}>
          <Input
            type="password"
            value={password}
            onChange={(event) => setPassword(event.target.value)}
            autoComplete="new-password"
          />
        </Field>
        <Field label="Confirmă parola" error={errors.confirmation}>
          <Input
            type="password"
            value={confirmation}
            onChange={(event) => setConfirmation(event.target.value)}
            autoComplete="new-password"
          />
        </Field>
        {failure && <InlineError>{failure}</InlineError>}
        <Button type="submit" variant="primary" block loading={busy}>
          {busy ? 'Se salvează…' : 'Salvează parola'}
        </Button>
      </form>
    </AuthLayout>
  );
}
