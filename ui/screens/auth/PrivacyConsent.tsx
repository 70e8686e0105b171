import { useState, type MouseEvent } from 'react';
import { Navigate, useNavigate } from 'react-router-dom';
import { apiRequest } from '../../core/apiRequest';
import { AuthState } from '../../core/AuthState';
import { isDesktopHost } from '../../core/isDesktopHost';
import { openExternal } from '../../core/openExternal';
import { PermissionStore } from '../../core/PermissionStore';
import { useAuthState } from '../../core/useAuthState';
import { gdprPolicyUrl, privacyPolicyUrl } from '../../core/webSite';
import { Button } from '../../kit/Button';
import { InlineError } from '../../kit/InlineError';
import { AuthLayout } from './_AuthLayout';
import { accountFailureText } from './_failureText';
import { useSingleFlight } from './_useSingleFlight';

function PolicyLink({ href, children }: { href: string; children: string }) {
  // Inside the desktop program a link would replace the application: it goes to the system browser instead.
  const onClick = (event: MouseEvent) => {
    if (!isDesktopHost()) return;
    event.preventDefault();
    void openExternal(href);
  };
  return (
    <a className="auth-link" href={href} target="_blank" rel="noopener noreferrer" onClick={onClick}>
      {children}
    </a>
  );
}

export function PrivacyConsent() {
  const navigate = useNavigate();
  const auth = useAuthState();
  const [failure, setFailure] = useState<string | null>(null);
  const [busy, run] = useSingleFlight();

  if (!AuthState.isAuthenticated || !auth.user) return <Navigate to="/login" replace />;
  const user = auth.user;

  const accept = () =>
    run(async () => {
      setFailure(null);
      try {
        await apiRequest('/me/accept-privacy', { method: 'POST' });
        AuthState.setUser({ ...user, privacy_accepted: true });
        navigate('/dashboard', { replace: true });
      } catch (error) {
        setFailure(
          accountFailureText(error, 'Nu am putut înregistra acceptul. Încearcă din nou.', 'Nu am putut înregistra acceptul.'),
        );
      }
    });

  const decline = () => {
    PermissionStore.reset();
    AuthState.signOut();
    navigate('/login', { replace: true });
  };

  return (
    <AuthLayout
      title="Politica de confidențialitate"
      subtitle="Am actualizat Politica de confidențialitate și Politica GDPR. Ca să continui în Treplinor, trebuie să le citești și să le accepți."
    >
      <ul className="auth-form" style={{ margin: 0, paddingLeft: 20 }}>
        <li>
          <PolicyLink href={privacyPolicyUrl}>Politica de confidențialitate</PolicyLink>
        </li>
        <li>
          <PolicyLink href={gdprPolicyUrl}>Politica GDPR</PolicyLink>
        </li>
      </ul>
      {failure && <InlineError>{failure}</InlineError>}
      <Button variant="primary" block loading={busy} onClick={() => void accept()}>
        {busy ? 'Se salvează…' : 'Accept politicile'}
      </Button>
      <Button block variant="ghost" onClick={decline} disabled={busy}>
        Nu accept — ieși din cont
      </Button>
    </AuthLayout>
  );
}
