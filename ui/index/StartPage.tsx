/** The neutral first screen: the logo and the product's name. */
export function StartPage() {
  return (
    <main style={{ display: 'grid', placeItems: 'center', minHeight: '100vh' }}>
      <div style={{ display: 'grid', justifyItems: 'center', gap: 16 }}>
        <img src="/logo-icon.svg" width={64} height={64} alt="" />
        <h1 style={{ margin: 0, fontSize: 28, fontWeight: 700, color: 'var(--text, #1a1a2e)' }}>Treplinor</h1>
      </div>
    </main>
  );
}
