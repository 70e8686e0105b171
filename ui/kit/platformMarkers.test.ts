import { describe, expect, it } from 'vitest';
import { platformMarkers } from './platformMarkers';

const desktop = { userAgent: 'Mozilla/5.0 (Windows NT 10.0; Win64; x64) TreplinorDesktop/1.0.8', platform: 'Win32', maxTouchPoints: 0, coarsePointer: false };

describe('platformMarkers', () => {
  it.each([
    { name: 'a Windows desktop', info: desktop, want: [] },
    { name: 'an iPhone', info: { ...desktop, userAgent: 'Mozilla/5.0 (iPhone; CPU iPhone OS 17_0)', coarsePointer: true }, want: ['is-ios', 'is-touch'] },
    { name: 'an iPad that says it is a Mac', info: { ...desktop, userAgent: 'Mozilla/5.0 (Macintosh)', platform: 'MacIntel', maxTouchPoints: 5 }, want: ['is-ios'] },
    { name: 'a Mac with a mouse', info: { ...desktop, platform: 'MacIntel', maxTouchPoints: 0 }, want: [] },
    { name: 'an Android phone', info: { ...desktop, userAgent: 'Mozilla/5.0 (Linux; Android 14)', coarsePointer: true }, want: ['is-android', 'is-touch'] },
  ])('$name', ({ info, want }) => {
    expect(platformMarkers(info)).toEqual(want);
  });
});
