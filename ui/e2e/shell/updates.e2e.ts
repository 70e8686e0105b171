import type { Browser, Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { useServiceAndBrowser } from '../harness/suite';
import { newAppContext } from '../harness/browser';
import { demoEmail, signIn } from '../harness/signIn';

interface HostPlan {
  update: Record<string, unknown>;
  /** The first download fails with this text; later ones succeed. */
  firstInstallError?: string;
}

/**
 * Stands in for the desktop program's bridge before any page script runs: it answers the update check from
 * the plan, and holds each download after its first progress message until the test lets it go on.
 */
function fakeUpdaterHost(plan: HostPlan): void {
  const calls: string[] = [];
  let failure = plan.firstInstallError;
  const held: (() => void)[] = [];
  class Channel {
    onmessage: (message: unknown) => void;
    constructor(onmessage?: (message: unknown) => void) {
      this.onmessage = onmessage ?? (() => undefined);
    }
    close(): void {}
    toJSON(): unknown {
      return {};
    }
  }
  async function invoke(command: string, args?: { onEvent?: Channel }): Promise<unknown> {
    calls.push(command);
    if (command === 'plugin:updater|check') return plan.update;
    if (command !== 'plugin:updater|download_and_install') return null;
    const channel = args?.onEvent;
    channel?.onmessage({ event: 'Started', data: { contentLength: 1000 } });
    channel?.onmessage({ event: 'Progress', data: { chunkLength: 400 } });
    await new Promise<void>((resolve) => held.push(resolve));
    const error = failure;
    failure = undefined;
    if (error) throw error;
    channel?.onmessage({ event: 'Finished' });
    return null;
  }
  const page = window as unknown as Record<string, unknown>;
  page.__TREPLINOR_HOST__ = { invoke, listen: async () => () => undefined, Channel };
  page.__hostCalls = calls;
  page.__releaseDownload = () => held.shift()?.();
}

const calls = (page: Page) => page.evaluate(() => (window as unknown as { __hostCalls: string[] }).__hostCalls);
const releaseDownload = (page: Page) => page.evaluate(() => (window as unknown as { __releaseDownload: () => void }).__releaseDownload());

async function signedInWithHost(browser: Browser, url: string, plan: HostPlan): Promise<Page> {
  const context = await newAppContext(browser, url, { viewport: { width: 1280, height: 800 } });
  await context.addInitScript(fakeUpdaterHost, plan);
  const page = await context.newPage();
  await page.goto(new URL('/login', url).toString());
  await page.waitForFunction(() => document.documentElement.dataset.mounted === '1');
  await signIn(page, await demoEmail('demo.admin'));
  return page;
}

describe('desktop updates in Chromium with a stand-in host', () => {
  const peers = useServiceAndBrowser();

  it('offers an optional update shortly after sign-in, and "Mai târziu" keeps it away after a reload', async () => {
    const plan = { update: { rid: 1, version: '1.0.9', currentVersion: '1.0.8', body: 'Liste de plată mai rapide.', rawJson: { version: '1.0.9' } } };
    const page = await signedInWithHost(peers.chromium.browser, peers.service.url, plan);
    const banner = page.getByRole('status', { name: 'Actualizare aplicație' });
    await banner.getByText('Versiune nouă disponibilă:').waitFor({ timeout: 15_000 });
    expect(await banner.innerText()).toContain('1.0.9');
    await banner.getByRole('button', { name: 'Ce e nou' }).click();
    await banner.getByText('Liste de plată mai rapide.').waitFor();

    await banner.getByRole('button', { name: 'Mai târziu' }).click();
    expect(await banner.innerText()).toBe('');
    await page.reload();
    await page.waitForFunction(() => (window as unknown as { __hostCalls: string[] }).__hostCalls.includes('plugin:updater|check'), null, {
      timeout: 15_000,
    });
    expect(await banner.innerText()).toBe('');
    await page.context().close();
  });

  it('blocks the window for a required update until it installs, with a retry after a bad signature', async () => {
    const plan = { update: { rid: 2, version: '2.0.0', rawJson: { version: '2.0.0', required: true } }, firstInstallError: 'signature verification failed' };
    const page = await signedInWithHost(peers.chromium.browser, peers.service.url, plan);
    const dialog = page.getByRole('alertdialog', { name: 'Actualizare obligatorie' });
    await dialog.waitFor({ timeout: 15_000 });
    expect(await dialog.innerText()).toContain('Instalează versiunea 2.0.0 ca să continui');
    await page.keyboard.press('Escape');
    expect(await dialog.isVisible()).toBe(true);

    await dialog.getByRole('button', { name: 'Instalează și repornește' }).click();
    await dialog.getByText('Se descarcă — 40%').waitFor();
    await releaseDownload(page);
    await dialog.getByText(/^Semnătură invalidă/).waitFor();

    await dialog.getByRole('button', { name: 'Încearcă din nou' }).click();
    await dialog.getByText('Se descarcă — 40%').waitFor();
    await releaseDownload(page);
    await page.waitForFunction(() => (window as unknown as { __hostCalls: string[] }).__hostCalls.includes('plugin:process|restart'));
    expect((await calls(page)).filter((command) => command === 'plugin:updater|download_and_install')).toHaveLength(2);
    await page.context().close();
  });
});
