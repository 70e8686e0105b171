import type { ComponentType, ReactNode, SVGProps } from 'react';

export type IconProps = Omit<SVGProps<SVGSVGElement>, 'ref'> & { size?: number };

/** One stroke icon on a 24-unit grid; decorative unless given a title by its user. */
function makeIcon(name: string, shapes: ReactNode): ComponentType<IconProps> {
  function Icon({ size = 16, strokeWidth = 1.8, ...rest }: IconProps) {
    return (
      <svg
        width={size}
        height={size}
        viewBox="0 0 24 24"
        fill="none"
        stroke="currentColor"
        strokeWidth={strokeWidth}
        strokeLinecap="round"
        strokeLinejoin="round"
        aria-hidden="true"
        focusable="false"
        data-icon={name}
        {...rest}
      >
        {shapes}
      </svg>
    );
  }
  Icon.displayName = `Icon(${name})`;
  return Icon;
}

export const IconSearch = makeIcon(
  'search',
  <>
    <circle cx="11" cy="11" r="7" />
    <path d="m20 20-3.5-3.5" />
  </>,
);
export const IconFilter = makeIcon('filter', <path d="M3 5h18l-7 8.5V19l-4 2v-7.5z" />);
export const IconPlus = makeIcon('plus', <path d="M12 5v14M5 12h14" />);
export const IconMinus = makeIcon('minus', <path d="M5 12h14" />);
export const IconBold = makeIcon('bold', <path d="M7 5h6a3.5 3.5 0 0 1 0 7H7zM7 12h7a3.5 3.5 0 0 1 0 7H7z" />);
export const IconEdit = makeIcon(
  'edit',
  <>
    <path d="M4 20h4L19 9a2.8 2.8 0 0 0-4-4L4 16z" />
    <path d="m13.5 6.5 4 4" />
  </>,
);
export const IconTrash = makeIcon(
  'trash',
  <>
    <path d="M4 7h16M10 11v6M14 11v6" />
    <path d="M6 7l1 13h10l1-13M9 7V4h6v3" />
  </>,
);
export const IconDownload = makeIcon('download', <path d="M12 4v11m-5-5 5 5 5-5M5 20h14" />);
export const IconUpload = makeIcon('upload', <path d="M12 16V5M7 10l5-5 5 5M5 20h14" />);
export const IconCheck = makeIcon('check', <path d="m5 12.5 4.5 4.5L19 7" />);
export const IconX = makeIcon('x', <path d="M6 6l12 12M18 6 6 18" />);
export const IconChevronDown = makeIcon('chevron-down', <path d="m6 9 6 6 6-6" />);
export const IconChevronUp = makeIcon('chevron-up', <path d="m6 15 6-6 6 6" />);
export const IconChevronLeft = makeIcon('chevron-left', <path d="m15 6-6 6 6 6" />);
export const IconChevronRight = makeIcon('chevron-right', <path d="m9 6 6 6-6 6" />);
export const IconChevronsUpDown = makeIcon('chevrons-up-down', <path d="m7 9 5-5 5 5M7 15l5 5 5-5" />);
export const IconCalendar = makeIcon(
  'calendar',
  <>
    <rect x="3.5" y="5" width="17" height="15" rx="2" />
    <path d="M3.5 10h17M8 3v4M16 3v4" />
  </>,
);
export const IconMoney = makeIcon(
  'money',
  <>
    <rect x="2.5" y="6" width="19" height="12" rx="2" />
    <circle cx="12" cy="12" r="2.5" />
    <path d="M6 9.5v5M18 9.5v5" />
  </>,
);
export const IconBuilding = makeIcon(
  'building',
  <>
    <path d="M5 21V4h10v17M15 9h4v12M3 21h18" />
    <path d="M8.5 8h3M8.5 12h3M8.5 16h3" />
  </>,
);
export const IconApartment = makeIcon(
  'apartment',
  <>
    <path d="M4 11 12 4l8 7" />
    <path d="M6 9.5V20h12V9.5" />
    <path d="M10 20v-5h4v5" />
  </>,
);
export const IconMeter = makeIcon(
  'meter',
  <>
    <circle cx="12" cy="13" r="8" />
    <path d="m12 13 3.5-3.5M8 17h8" />
  </>,
);
export const IconDocument = makeIcon(
  'document',
  <>
    <path d="M14 3H6.5A1.5 1.5 0 0 0 5 4.5v15A1.5 1.5 0 0 0 6.5 21h11a1.5 1.5 0 0 0 1.5-1.5V8z" />
    <path d="M14 3v5h5M8.5 13h7M8.5 17h5" />
  </>,
);
export const IconChart = makeIcon('chart', <path d="M4 4v16h16M8 16v-4M12 16V8M16 16v-6" />);
export const IconSettings = makeIcon(
  'settings',
  <>
    <circle cx="12" cy="12" r="3" />
    <path d="M12 2.5v3M12 18.5v3M2.5 12h3M18.5 12h3M5.3 5.3l2.1 2.1M16.6 16.6l2.1 2.1M5.3 18.7l2.1-2.1M16.6 7.4l2.1-2.1" />
  </>,
);
export const IconRefresh = makeIcon(
  'refresh',
  <>
    <path d="M20 11a8 8 0 0 0-14.6-4.5L4 8" />
    <path d="M4 4v4h4M4 13a8 8 0 0 0 14.6 4.5L20 16" />
    <path d="M20 20v-4h-4" />
  </>,
);
export const IconWarning = makeIcon(
  'warning',
  <>
    <path d="M10.3 4 2.6 17.5A2 2 0 0 0 4.3 20.5h15.4a2 2 0 0 0 1.7-3L13.7 4a2 2 0 0 0-3.4 0z" />
    <path d="M12 9.5v4M12 17h.01" />
  </>,
);
export const IconInfo = makeIcon(
  'info',
  <>
    <circle cx="12" cy="12" r="9" />
    <path d="M12 11v5.5M12 7.5h.01" />
  </>,
);
export const IconExternalLink = makeIcon(
  'external-link',
  <path d="M14 4h6v6M20 4l-9 9M18 14v5a1 1 0 0 1-1 1H5a1 1 0 0 1-1-1V7a1 1 0 0 1 1-1h5" />,
);
export const IconMore = makeIcon(
  'more',
  <>
    <circle cx="5" cy="12" r="1.2" />
    <circle cx="12" cy="12" r="1.2" />
    <circle cx="19" cy="12" r="1.2" />
  </>,
);

export const icons = {
  search: IconSearch,
  filter: IconFilter,
  plus: IconPlus,
  minus: IconMinus,
  bold: IconBold,
  edit: IconEdit,
  trash: IconTrash,
  download: IconDownload,
  upload: IconUpload,
  check: IconCheck,
  x: IconX,
  'chevron-down': IconChevronDown,
  'chevron-up': IconChevronUp,
  'chevron-left': IconChevronLeft,
  'chevron-right': IconChevronRight,
  'chevrons-up-down': IconChevronsUpDown,
  calendar: IconCalendar,
  money: IconMoney,
  building: IconBuilding,
  apartment: IconApartment,
  meter: IconMeter,
  document: IconDocument,
  chart: IconChart,
  settings: IconSettings,
  refresh: IconRefresh,
  warning: IconWarning,
  info: IconInfo,
  'external-link': IconExternalLink,
  more: IconMore,
} as const satisfies Record<string, ComponentType<IconProps>>;

export type IconName = keyof typeof icons;

/** What components accept as an icon: a name from `icons` or any drawn node. */
export type IconInput = IconName | ReactNode;

export function isIconName(value: unknown): value is IconName {
  return typeof value === 'string' && Object.prototype.hasOwnProperty.call(icons, value);
}

/** Draws an icon input at the given size. */
export function renderIcon(icon: IconInput, size = 16): ReactNode {
  if (isIconName(icon)) {
    const Icon = icons[icon];
    return <Icon size={size} />;
  }
  return icon;
}
