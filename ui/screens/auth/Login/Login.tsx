import { useEffect, useRef, useState, type FormEvent } from 'react';
import { Link, useNavigate, useSearchParams } from 'react-router-dom';
import { ApiError } from '../../../core/ApiError';
import { defaultApiBase } from '../../../core/apiBase';
import { apiRequest } from '../../../core/apiRequest';
import { validateEmail, validatePasswordPresent } from '../../../core/authValidation';
import { serviceFieldError } from '../../../core/serviceFieldErrors';
import { SessionStore } from '../../../core/SessionStore';
import { finishSignIn } from '../../../core/signInFlow';
import { ThemeStore } from '../../../core/ThemeStore';
import { useTheme } from '../../../core/useTheme';
import { isDemoEmail } from '../../../core/webSite';
import { Button } from '../../../kit/Button';
import { Field } from '../../../kit/Field';
import { InlineError } from '../../../kit/InlineError';
import { InlineNote } from '../../../kit/InlineNote';
import { Input } from '../../../kit/Input';
import { AuthLayout } from '../_AuthLayout';
import { useSingleFlight } from '../_useSingleFlight';
import { ApiAddressField } from './ApiAddressField';
import { GoogleSignInButton } from './GoogleSignInButton';
import { LoginSidePanel } from './LoginSidePanel';
import { SecondFactorForm, type SignedInAnswer } from './SecondFactorForm';

type LoginAnswer = SignedInAnswer | { requires_2fa: true; temp_token: string };

interface Credentials {
  email: string;
  password: string;
}

/** A demo link fills the form once; the query (with its password) leaves the address at once. */
function demoCredentials(params: URLSearchParams): Credentials | null {
  const email = params.get('email') ?? '';
  if (params.get('demo') !== 'true' || !isDemoEmail(email)) return null;
  return { email, password: params.get('password') ?? '' };
}

function isShortcutForApiField(event: KeyboardEvent): boolean {
  return (event.ctrlKey || event.metaKey) && !event.shiftKey && !event.altKey && event.key.toLowerCase() === 's';
}

export function Login() {
  const navigate = useNavigate();
  const [params] = useSearchParams();
  const theme = useTheme();
  const [initial] = useState(() => ({ reset: params.get('reset') === '1', demo: demoCredentials(params) }));
  const [email, setEmail] = useState(initial.demo?.email ?? '');
  const [password, setPassword] = useState(initial.demo?.password ?? '');
  const [showPassword, setShowPassword] = useState(false);
  const [errors, setErrors] = useState<{ email: string | null; password: string | null }>({ email: null, password: null });
  const [failure, setFailure] = useState<string | null>(null);
  const [apiFieldShown, setApiFieldShown] = useState(false);
  const [apiBase, setApiBase] = useState(() => SessionStore.base);
  const [tempToken, setTempToken] = useState<string | null>(null);
  const [busy, run] = useSingleFlight();
  const demoSubmitted = useRef(false);

  const finish = async (answer: SignedInAnswer) => {
    SessionStore.token = answer.token;
    SessionStore.user = answer.user;
    await finishSignIn(answer.user);
    navigate('/dashboard', { replace: true });
  };

  const signIn = (credentials: Credentials) =>
    run(async () => {
      const emailError = validateEmail(credentials.email);
      const passwordError = validatePasswordPresent(credentials.password);
      setErrors({ email: emailError, password: passwordError });
      if (emailError || passwordError) return;
      setFailure(null);
      const typedBase = apiBase.trim();
      if (typedBase !== '') SessionStore.base = typedBase;
      try {
        const answer = await apiRequest<LoginAnswer>('/auth/login', {
          method: 'POST',
          anonymous: true,
          body: { email: credentials.email.trim(), password: credentials.password, device_name: 'desktop' },
        });
        if ('requires_2fa' in answer && answer.requires_2fa) {
          setTempToken(answer.temp_token);
          return;
        }
        await finish(answer as SignedInAnswer);
      } catch (error) {
        setErrors({ email: serviceFieldError(error, 'email'), password: serviceFieldError(error, 'password') });
        setFailure(error instanceof ApiError ? error.message : 'Nu am putut face conectarea.');
      }
    });

  useEffect(() => {
    if (initial.reset || initial.demo) navigate('/login', { replace: true });
    if (initial.demo && !demoSubmitted.current) {
      demoSubmitted.current = true;
      void signIn(initial.demo);
    }
    // Runs once, for the address the page was opened with.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (!isShortcutForApiField(event)) return;
      event.preventDefault();
      setApiFieldShown((shown) => !shown);
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, []);

  const resetApiBase = () => {
    const base = defaultApiBase();
    setApiBase(base);
    SessionStore.base = base;
  };

  const backFromCode = () => {
    setTempToken(null);
    setPassword('');
  };

  const submit = (event: FormEvent) => {
    event.preventDefault();
    void signIn({ email, password });
  };

  return (
    <AuthLayout title="Autentificare" subtitle="Intră în contul tău de administrator." side={<LoginSidePanel />}>
      {initial.reset && <InlineNote>Parola a fost schimbată. Autentifică-te cu parola nouă.</InlineNote>}
      {tempToken !== null ? (
        <SecondFactorForm tempToken={tempToken} onVerified={finish} onBack={backFromCode} />
      ) : (
        <form className="auth-form" onSubmit={submit} noValidate>
          {apiFieldShown && <ApiAddressField value={apiBase} onChange={setApiBase} onReset={resetApiBase} />}
          <Field label="Email" error={errors.email}>
            <Input
              type="email"
              value={email}
              onChange={(event) => setEmail(event.target.value)}
              autoComplete="username"
              autoFocus
            />
          </Field>
          <Field label="Parolă" error={errors.password}>
            <Input
              type={showPassword ? 'text' : 'password'}
              value={password}
              onChange={(event) => setPassword(event.target.value)}
              autoComplete="current-password"
              suffix={
                <button
                  type="button"
                  className="auth-link"
                  onClick={() => setShowPassword((shown) => !shown)}
                  aria-pressed={showPassword}
                >
                  {showPassword ? 'Ascunde parola' : 'Arată parola'}
                </button>
              }
            />
          </Field>
          <div className="auth-row">
            <Link className="auth-link" to="/forgot-password">
              Am uitat parola
            </Link>
          </div>
          {failure && <InlineError>{failure}</InlineError>}
          <Button type="submit" variant="primary" block loading={busy}>
            {busy ? 'Se conectează…' : 'Autentificare'}
          </Button>
          <GoogleSignInButton />
          {/* "Creează cont" comes back with the registration page; until then it would lead nowhere. */}
          <div>
            <Button variant="ghost" size="sm" onClick={() => ThemeStore.toggle()}>
              {theme.isDark ? '☀︎ Temă luminoasă' : '☾ Temă întunecată'}
            </Button>
          </div>
        </form>
      )}
    </AuthLayout>
  );
}
