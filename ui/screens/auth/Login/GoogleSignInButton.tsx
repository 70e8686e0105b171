import { isDesktopHost } from '../../../core/isDesktopHost';
import { openExternal } from '../../../core/openExternal';
import { webSignInBrowserUrl, webSignInUrl } from '../../../core/webSite';
import { Button } from '../../../kit/Button';

/** Sign-in through the maker's web site: in the desktop program the system browser hands the session back. */
export function GoogleSignInButton() {
  const desktop = isDesktopHost();
  const start = () => {
    if (desktop) void openExternal(webSignInUrl());
    else window.location.assign(webSignInBrowserUrl());
  };
  return (
    <div className="auth-form" style={{ gap: 6 }}>
      <Button block onClick={start}>
        Continuă cu Google
      </Button>
      {desktop && <p className="auth-muted">Se deschide în browser și te aduce înapoi în aplicație.</p>}
    </div>
  );
}
