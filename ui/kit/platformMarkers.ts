type PlatformInfo = { userAgent: string; platform: string; maxTouchPoints: number; coarsePointer: boolean };

/** The root element's style markers for this device. */
export function platformMarkers(info: PlatformInfo): string[] {
  const markers: string[] = [];
  const ios = /iPhone|iPad|iPod/.test(info.userAgent) || (info.platform === 'MacIntel' && info.maxTouchPoints > 1);
  if (ios) markers.push('is-ios');
  if (/Android/.test(info.userAgent)) markers.push('is-android');
  if (info.coarsePointer) markers.push('is-touch');
  return markers;
}

/** Called once at start, before the first paint. */
export function applyPlatformMarkers(root: HTMLElement = document.documentElement): void {
  const coarsePointer = typeof matchMedia === 'function' && matchMedia('(pointer: coarse)').matches;
  const markers = platformMarkers({
    userAgent: navigator.userAgent,
    platform: navigator.platform,
    maxTouchPoints: navigator.maxTouchPoints ?? 0,
    coarsePointer,
  });
  root.classList.add(...markers);
}
