import { useTheme } from '../core/useTheme';

/** The neutral first screen: the logo and the product's name. */
export function StartPage() {
  const { isDark } = useTheme();
  return (
    <main className="start-page" style={{ display: 'grid', placeItems: 'center', minHeight: '100vh', gap: 16 }}>
      <div style={{ display: 'grid', justifyItems: 'center', gap: 12 }}>
        <img src={isDark ? '/logo-dark.svg' : '/logo.svg'} width={210} height={48} alt="" />
        <h1 style={{ margin: 0, fontSize: 24, fontWeight: 600, color: 'var(--text, #1a1a2e)' }}>Treplinor</h1>
      </div>
    </main>
  );
}
