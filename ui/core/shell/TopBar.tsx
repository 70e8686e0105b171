import { paletteControl } from '../paletteControl';
import { useTheme } from '../useTheme';
import { IconButton } from '../../kit/IconButton';
import { ModuleIcon } from './ModuleIcon';

/** The narrow window's bar: the drawer's button, the logo and the palette's button. */
export function TopBar({ onOpenMenu }: { onOpenMenu: () => void }) {
  const theme = useTheme();
  return (
    <div className="shell-topbar">
      <IconButton label="Deschide meniul" icon={<ModuleIcon name="menu" size={18} />} onClick={onOpenMenu} />
      <img src={theme.isDark ? '/logo-dark.svg' : '/logo.svg'} alt="Treplinor" height={22} />
      <IconButton label="Caută o funcție" icon={<ModuleIcon name="search" size={18} />} onClick={paletteControl.open} />
    </div>
  );
}
