import { useState, type FormEvent } from 'react';
import { Link, useNavigate } from 'react-router-dom';
import { apiRequest } from '../../core/apiRequest';
import { validateEmail } from '../../core/authValidation';
import { serviceFieldError } from '../../core/serviceFieldErrors';
import { Button } from '../../kit/Button';
import { Field } from '../../kit/Field';
import { InlineError } from '../../kit/InlineError';
import { InlineNote } from '../../kit/InlineNote';
import { Input } from '../../kit/Input';
import { AuthLayout } from './_AuthLayout';
import { accountFailureText } from './_failureText';
import { useSingleFlight } from './_useSingleFlight';

export function ForgotPassword() {
  const navigate = useNavigate();
  const [email, setEmail] = useState('');
  const [emailError, setEmailError] = useState<string | null>(null);
  const [failure, setFailure] = useState<string | null>(null);
  const [sent, setSent] = useState(false);
  const [busy, run] = useSingleFlight();

  const submit = (event: FormEvent) => {
    event.preventDefault();
    void run(async () => {
      const invalid = validateEmail(email);
      setEmailError(invalid);
      if (invalid) return;
      setFailure(null);
      try {
        await apiRequest('/auth/forgot-password', { method: 'POST', anonymous: true, body: { email: email.trim() } });
        setSent(true);
      } catch (error) {
        setEmailError(serviceFieldError(error, 'email'));
        setFailure(accountFailureText(error, 'Nu am putut trimite cererea. Încearcă din nou.', 'Nu am putut trimite cererea.'));
      }
    });
  };

  if (sent) {
    return (
      <AuthLayout
        title="Verifică-ți e-mailul"
        subtitle="Dacă adresa introdusă are un cont Treplinor, îți trimitem un link pentru resetarea parolei. Linkul e valabil 60 de minute."
      >
        <InlineNote>
          Nu vezi mesajul? Uită-te și în Spam sau Promoții. Dacă în câteva minute tot nu a ajuns, verifică adresa și cere
          un link nou.
        </InlineNote>
        <Button variant="primary" block onClick={() => navigate('/login')}>
          Înapoi la autentificare
        </Button>
        <Button
          block
          onClick={() => {
            setEmail('');
            setSent(false);
          }}
        >
          Folosește altă adresă
        </Button>
      </AuthLayout>
    );
  }

  return (
    <AuthLayout
      title="Ai uitat parola?"
      subtitle="Scrie adresa de e-mail a contului și îți trimitem un link ca să setezi o parolă nouă."
    >
      <form className="auth-form" onSubmit={submit} noValidate>
        <Field label="E-mail" error={emailError}>
          <Input
            type="email"
            value={email}
            onChange={(event) => setEmail(event.target.value)}
            placeholder="nume@exemplu.ro"
            autoComplete="email"
            autoFocus
          />
        </Field>
        {failure && <InlineError>{failure}</InlineError>}
        <Button type="submit" variant="primary" block loading={busy}>
          {busy ? 'Se trimite…' : 'Trimite linkul de resetare'}
        </Button>
        <Link className="auth-link" to="/login">
          ← Înapoi la autentificare
        </Link>
      </form>
    </AuthLayout>
  );
}
