import type { ModuleIconName } from '../moduleCatalogue';

/** The catalogue's icon names plus the few the shell's own buttons draw. */
export type ShellIconName = ModuleIconName | 'sun' | 'moon' | 'menu' | 'more' | 'sidebar';

// Stroke drawings on a 24-unit grid, one path list per icon name.
const DRAWINGS: Readonly<Record<ShellIconName, readonly string[]>> = {
  sun: ['M12 16a4 4 0 1 0 0-8 4 4 0 0 0 0 8z', 'M12 2v2M12 20v2M4.9 4.9l1.4 1.4M17.7 17.7l1.4 1.4M2 12h2M20 12h2M4.9 19.1l1.4-1.4M17.7 6.3l1.4-1.4'],
  moon: ['M20 14.5A8 8 0 1 1 9.5 4a6.5 6.5 0 0 0 10.5 10.5z'],
  menu: ['M4 6h16M4 12h16M4 18h16'],
  more: ['M5 12h.01M12 12h.01M19 12h.01'],
  sidebar: ['M4 4h16v16H4z', 'M9 4v16'],
  home: ['M3 11 12 4l9 7', 'M5 10v10h5v-6h4v6h5V10'],
  activity: ['M3 12h4l3-8 4 16 3-8h4'],
  wallet: ['M4 7h15a1 1 0 0 1 1 1v11a1 1 0 0 1-1 1H5a1 1 0 0 1-1-1V6a2 2 0 0 1 2-2h11', 'M16 13.5h.01'],
  receipt: ['M6 3h12v18l-3-2-3 2-3-2-3 2z', 'M9 8h6M9 12h6M9 16h3'],
  droplet: ['M12 3s6 6.5 6 11a6 6 0 0 1-12 0c0-4.5 6-11 6-11z'],
  gauge: ['M4 16a8 8 0 1 1 16 0', 'M12 16l4-5', 'M4 20h16'],
  mail: ['M3 6h18v12H3z', 'm3 7 9 6 9-6'],
  wrench: ['M14.5 4a4.5 4.5 0 0 0-4.2 6.1L4 16.4 7.6 20l6.3-6.3A4.5 4.5 0 0 0 20 9.5l-3 1-2.5-2.5 1-3a4.5 4.5 0 0 0-1-1'],
  alert: ['M12 4 2.5 20h19z', 'M12 10v4M12 17h.01'],
  folder: ['M3 6a1 1 0 0 1 1-1h5l2 2h9a1 1 0 0 1 1 1v10a1 1 0 0 1-1 1H4a1 1 0 0 1-1-1z'],
  chart: ['M4 4v16h16', 'M8 16v-4M12 16V8M16 16v-6'],
  calendar: ['M4 6h16v14H4z', 'M4 10h16M8 3v4M16 3v4'],
  building: ['M5 21V4h10v17', 'M15 9h4v12', 'M3 21h18', 'M8 8h4M8 12h4M8 16h4'],
  book: ['M5 4h11a2 2 0 0 1 2 2v14H7a2 2 0 0 1-2-2z', 'M5 18a2 2 0 0 1 2-2h11'],
  users: ['M9 11a3.5 3.5 0 1 0 0-7 3.5 3.5 0 0 0 0 7z', 'M2.5 20a6.5 6.5 0 0 1 13 0', 'M16 4.5a3.5 3.5 0 0 1 0 6.5', 'M18 14a6 6 0 0 1 3.5 6'],
  bank: ['M3 9 12 4l9 5', 'M5 9v9M9.5 9v9M14.5 9v9M19 9v9', 'M3 20h18'],
  briefcase: ['M3 8h18v12H3z', 'M8 8V5h8v3', 'M3 13h18'],
  split: ['M12 20v-8', 'M12 12 5 5M12 12l7-7', 'M5 9V5h4M19 9V5h-4'],
  trending: ['M3 17l6-6 4 4 8-8', 'M15 7h6v6'],
  megaphone: ['M4 10v4h3l8 5V5L7 10z', 'M18 9a4 4 0 0 1 0 6'],
  grid: ['M4 4h7v7H4zM13 4h7v7h-7zM4 13h7v7H4zM13 13h7v7h-7z'],
  tree: ['M12 3v6', 'M5 15v-3h14v3', 'M12 9v6', 'M3 15h4v5H3zM10 15h4v5h-4zM17 15h4v5h-4z'],
  columns: ['M4 4h16v16H4z', 'M9.5 4v16M14.5 4v16'],
  wand: ['M4 20 15 9', 'M17 3v4M15 5h4M19 10v2M18 11h2M11 3v2M10 4h2'],
  droplets: ['M8 4s4 4.5 4 7.5a4 4 0 0 1-8 0C4 8.5 8 4 8 4z', 'M16 9s4 4.5 4 7.5a4 4 0 0 1-8 0'],
  banknote: ['M3 7h18v10H3z', 'M12 14.5a2.5 2.5 0 1 0 0-5 2.5 2.5 0 0 0 0 5z', 'M6 10v.01M18 14v.01'],
  sparkles: ['M12 3l1.8 5.2L19 10l-5.2 1.8L12 17l-1.8-5.2L5 10l5.2-1.8z', 'M19 16v4M17 18h4'],
  clipboard: ['M8 4h8v3H8z', 'M8 5H6v16h12V5h-2', 'M9 11h6M9 15h4'],
  arrows: ['M4 8h14l-3-3', 'M20 16H6l3 3'],
  vote: ['M4 14h16v6H4z', 'M8 14V5h8v9', 'm10 9 1.5 1.5L14 8'],
  file: ['M6 3h8l4 4v14H6z', 'M14 3v4h4'],
  car: ['M5 16V11l2-5h10l2 5v5', 'M3 16h18v3H3z', 'M7.5 13h.01M16.5 13h.01'],
  gavel: ['m13 5 6 6', 'm10 8 6 6', 'm11.5 6.5 4-4 6 6-4 4', 'M13 11 4 20', 'M3 21h8'],
  mailAlert: ['M3 6h13v12H3z', 'm3 7 6.5 5L16 7', 'M20 6v7M20 16.5v.01'],
  fileCheck: ['M6 3h8l4 4v14H6z', 'M14 3v4h4', 'm9 14 2 2 4-4'],
  badge: ['M5 4h14v16H5z', 'M12 12a2.5 2.5 0 1 0 0-5 2.5 2.5 0 0 0 0 5z', 'M8 17a4 4 0 0 1 8 0'],
  package: ['M12 3 4 7v10l8 4 8-4V7z', 'M4 7l8 4 8-4M12 11v10'],
  settings: ['M12 15a3 3 0 1 0 0-6 3 3 0 0 0 0 6z', 'M12 2v3M12 19v3M4.9 4.9 7 7M17 17l2.1 2.1M2 12h3M19 12h3M4.9 19.1 7 17M17 7l2.1-2.1'],
  cloud: ['M7 18a4 4 0 0 1-.6-8A6 6 0 0 1 18 9a4.5 4.5 0 0 1-.5 9z'],
  coins: ['M9 10a5 2.5 0 1 0 0-5 5 2.5 0 0 0 0 5z', 'M4 7.5v4c0 1.4 2.2 2.5 5 2.5s5-1.1 5-2.5v-4', 'M10 16.5c.9.3 2 .5 3 .5 2.8 0 5-1.1 5-2.5v-4', 'M14 10c2.4.2 4 1 4 2'],
  bookOpen: ['M3 5h6a3 3 0 0 1 3 3v12a2.5 2.5 0 0 0-2.5-2.5H3z', 'M21 5h-6a3 3 0 0 0-3 3v12a2.5 2.5 0 0 1 2.5-2.5H21z'],
  flame: ['M12 3s5 4.5 5 10a5 5 0 0 1-10 0c0-2.5 1.5-4 1.5-4s.5 2 2 2.5C10.5 8 12 3 12 3z'],
  import: ['M12 3v12', 'm7 10 5 5 5-5', 'M4 15v5h16v-5'],
  search: ['M11 18a7 7 0 1 0 0-14 7 7 0 0 0 0 14z', 'm20 20-3.5-3.5'],
  lock: ['M5 11h14v10H5z', 'M8 11V7a4 4 0 0 1 8 0v4'],
  history: ['M3 12a9 9 0 1 0 3-6.7L3 8', 'M3 3v5h5', 'M12 7v5l3 2'],
  power: ['M12 3v9', 'M6.3 6.3a8 8 0 1 0 11.4 0'],
  download: ['M12 4v11', 'm7 10 5 5 5-5', 'M5 20h14'],
};

/** An icon of the navigation shell by its catalogue name. */
export function ModuleIcon({ name, size = 18 }: { name: ShellIconName; size?: number }) {
  return (
    <svg
      width={size}
      height={size}
      viewBox="0 0 24 24"
      fill="none"
      stroke="currentColor"
      strokeWidth={1.8}
      strokeLinecap="round"
      strokeLinejoin="round"
      aria-hidden="true"
      focusable="false"
      data-icon={name}
    >
      {DRAWINGS[name].map((path) => (
        <path key={path} d={path} />
      ))}
    </svg>
  );
}
