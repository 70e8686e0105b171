const SELLING_POINTS = [
  'Liste de plată și facturi automate',
  'Citiri contoare și consumuri în timp real',
  'Contabilitate și rapoarte conforme',
  'Comunicare directă cu locatarii',
];

export function LoginSidePanel() {
  return (
    <aside className="auth-side" aria-hidden="true">
      <h2 className="auth-side__title">
        Administrarea asociației,
        <br />
        fără hârtii și bătăi de cap.
      </h2>
      <p>Aceleași date ca în aplicația web, într-o fereastră care pornește instant.</p>
      <ul className="auth-side__list">
        {SELLING_POINTS.map((line) => (
          <li key={line}>{line}</li>
        ))}
      </ul>
    </aside>
  );
}
