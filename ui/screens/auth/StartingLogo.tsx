import './_auth.css';

/** The only thing shown while start-up restores the session. */
export function StartingLogo() {
  return (
    <main className="auth-center" aria-busy="true">
      <img src="/logo.svg" alt="Treplinor" style={{ height: 56 }} />
    </main>
  );
}
