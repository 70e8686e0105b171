import { describe, expect, it } from 'vitest';
import { downloadProgress } from './downloadProgress';

describe('downloadProgress', () => {
  it.each([
    [500, undefined, { percent: null, bar: 8, label: '…' }],
    [500, 0, { percent: null, bar: 8, label: '…' }],
    [0, 1000, { percent: 0, bar: 0, label: '0%' }],
    [333, 1000, { percent: 33, bar: 33, label: '33%' }],
    [2005, 4000, { percent: 50, bar: 50, label: '50%' }],
    [1500, 1000, { percent: 100, bar: 100, label: '100%' }],
  ])('%i of %s bytes', (downloaded, total, expected) => {
    expect(downloadProgress(downloaded, total)).toEqual(expected);
  });
});
