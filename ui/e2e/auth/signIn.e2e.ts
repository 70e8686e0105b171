import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { openApp } from '../harness/browser';
import { demoSettings } from '../harness/service';
import { demoEmail, signIn } from '../harness/signIn';
import { useServiceAndBrowser } from '../harness/suite';

describe('sign-in against the local service', () => {
  const peers = useServiceAndBrowser();

  /** Counts requests to the sign-in endpoint made by the page. */
  function countLogins(page: Page): () => number {
    let count = 0;
    page.on('request', (request) => {
      if (request.url().endsWith('/api/v1/auth/login')) count += 1;
    });
    return () => count;
  }

  it('the demo administrator signs in, lands on the dashboard and keeps the session across a reload', async () => {
    const page = await openApp(peers.chromium.browser, peers.service.url, '/admin/apartments');
    await page.waitForURL('**/login');
    await signIn(page, await demoEmail('demo.admin'));
    await expect.poll(() => page.locator('.shell-header__title').getByText('Acasă', { exact: true }).count()).toBe(1);
    await expect.poll(() => page.getByRole('button', { name: /Asociația de Proprietari Bloc C3 Demo/ }).count()).toBe(1);

    await page.reload();
    await page.waitForFunction(() => document.documentElement.dataset.mounted === '1');
    await page.locator('.shell-header__title').getByText('Acasă', { exact: true }).waitFor();
    expect(new URL(page.url()).pathname).toBe('/dashboard');
  });

  it('a wrong password shows the service message and keeps what was typed', async () => {
    const page = await openApp(peers.chromium.browser, peers.service.url, '/login');
    const email = await demoEmail('demo.secretar');
    await page.getByLabel('Email').fill(email);
    await page.getByLabel('Parolă', { exact: true }).fill('nu-e-parola');
    await page.getByRole('button', { name: 'Autentificare', exact: true }).click();
    await page.getByRole('alert').filter({ hasText: 'E-mailul sau parola nu sunt corecte.' }).waitFor();
    expect(await page.getByLabel('Email').inputValue()).toBe(email);
    expect(await page.getByLabel('Parolă', { exact: true }).inputValue()).toBe('nu-e-parola');
    expect(new URL(page.url()).pathname).toBe('/login');
  });

  it('a malformed e-mail is refused beside the field without asking the service', async () => {
    const page = await openApp(peers.chromium.browser, peers.service.url, '/login');
    const logins = countLogins(page);
    await page.getByLabel('Email').fill('ana maria@exemplu');
    await page.getByLabel('Parolă', { exact: true }).fill('o parolă oarecare');
    await page.getByRole('button', { name: 'Autentificare', exact: true }).click();
    await page.getByText('Adresa de e-mail nu este validă.').waitFor();
    await page.getByLabel('Email').fill('');
    await page.getByRole('button', { name: 'Autentificare', exact: true }).click();
    await page.getByText('Introdu adresa de e-mail.').waitFor();
    expect(logins()).toBe(0);
    expect(await page.getByLabel('Parolă', { exact: true }).inputValue()).toBe('o parolă oarecare');
  });

  it('an over-long password gets the service\'s rule beside the field, with the form kept', async () => {
    const page = await openApp(peers.chromium.browser, peers.service.url, '/login');
    const long = 'x'.repeat(1025);
    await page.getByLabel('Email').fill(await demoEmail('demo.admin'));
    await page.getByLabel('Parolă', { exact: true }).fill(long);
    await page.getByRole('button', { name: 'Autentificare', exact: true }).click();
    await page.getByText('Parola poate avea cel mult 1024 de caractere.').waitFor();
    expect(await page.getByLabel('Parolă', { exact: true }).inputValue()).toBe(long);
  });

  it('the second factor takes the e-mailed code pasted with spaces', async () => {
    const page = await openApp(peers.chromium.browser, peers.service.url, '/login');
    const email = await demoEmail('demo.contabil');
    await page.getByLabel('Email').fill(email);
    await page.getByLabel('Parolă', { exact: true }).fill((await demoSettings()).password);
    await page.getByRole('button', { name: 'Autentificare', exact: true }).click();
    await page.getByRole('heading', { name: 'Verificare în doi pași' }).waitFor();

    const code = page.getByLabel('Cod de verificare');
    await page.getByRole('button', { name: 'Verifică', exact: true }).click();
    await page.getByText('Introdu codul primit pe e-mail.').waitFor();

    const mail = (await peers.service.outbox()).filter((m) => m.to === email).at(-1);
    const digits = /\b(\d{6})\b/.exec(mail?.body ?? '')?.[1];
    expect(digits).toBeDefined();
    const spaced = `${digits?.slice(0, 2)} ${digits?.slice(2, 4)} ${digits?.slice(4)}7`;
    await code.fill(spaced);
    expect(await code.inputValue()).toBe(digits);
    await page.getByRole('button', { name: 'Verifică', exact: true }).click();
    await page.waitForURL('**/dashboard');
  });

  it('a token revoked while the app was closed lands on the login page without an error', async () => {
    const page = await openApp(peers.chromium.browser, peers.service.url, '/login');
    await signIn(page, await demoEmail('demo.presedinte'));
    await page.evaluate(async () => {
      const token = localStorage.getItem('treplinor.token');
      await fetch('/api/v1/logout', { method: 'POST', headers: { Authorization: `Bearer ${token}` } });
    });
    await page.reload();
    await page.waitForURL('**/login');
    await page.getByRole('heading', { name: 'Autentificare' }).waitFor();
    expect(await page.getByRole('alert').count()).toBe(0);
    expect(await page.evaluate(() => localStorage.getItem('treplinor.token'))).toBeNull();
  });

  it('a demo link signs in at once and leaves no password in the address', async () => {
    const email = await demoEmail('demo.cenzor');
    const query = new URLSearchParams({ demo: 'true', email, password: (await demoSettings()).password });
    const page = await openApp(peers.chromium.browser, peers.service.url, `/login?${query}`);
    await page.waitForURL('**/dashboard');
    expect(page.url()).not.toContain('password');
  });

  it('a forgotten password is reset through the e-mailed link', async () => {
    const email = await demoEmail('demo.comitet');
    const page = await openApp(peers.chromium.browser, peers.service.url, '/login');
    await page.getByRole('link', { name: 'Am uitat parola' }).click();
    await page.getByLabel('E-mail').fill(email);
    await page.getByRole('button', { name: 'Trimite linkul de resetare' }).click();
    await page.getByRole('heading', { name: 'Verifică-ți e-mailul' }).waitFor();

    const mail = (await peers.service.outbox()).filter((m) => m.subject.includes('Resetarea parolei') && m.to === email).at(-1);
    const link = /https?:\/\/\S+\/reset-password\?\S+/.exec(mail?.body ?? '')?.[0];
    expect(link).toBeDefined();
    const resetPath = new URL(link ?? '').pathname + new URL(link ?? '').search;
    await page.goto(new URL(resetPath, peers.service.url).toString());
    await page.getByRole('heading', { name: 'Setează parola' }).waitFor();
    await page.waitForURL((url) => url.pathname === '/reset-password' && url.search === '');
    expect(await page.getByLabel('E-mail').inputValue()).toBe(email);

    await page.getByLabel('Parola nouă').fill('scurta');
    await page.getByRole('button', { name: 'Salvează parola' }).click();
    await page.getByText('Parola trebuie să aibă cel puțin 8 caractere.').waitFor();
    await page.getByLabel('Parola nouă').fill('Parola-Noua-2025');
    await page.getByLabel('Confirmă parola').fill('Parola-Noua-2025');
    await page.getByRole('button', { name: 'Salvează parola' }).click();
    await page.waitForURL((url) => url.pathname === '/login' && url.search === '');
    await page.getByText('Parola a fost schimbată. Autentifică-te cu parola nouă.').waitFor();
    await signIn(page, email, 'Parola-Noua-2025');
  });

  it('a reset link with a cut token says the link is incomplete', async () => {
    const page = await openApp(peers.chromium.browser, peers.service.url, `/reset-password/${'a'.repeat(15)}`);
    await page.getByRole('heading', { name: 'Link incomplet' }).waitFor();
    expect(new URL(page.url()).pathname).toBe('/reset-password');
  });

  it('"Continuă cu Google" in a browser goes through the web sign-in page and returns signed in', async () => {
    const page = await openApp(peers.chromium.browser, peers.service.url, '/login');
    await page.getByRole('button', { name: 'Continuă cu Google' }).click();
    await page.waitForURL((url) => url.pathname === '/desktop/auth/google' && url.search === '?return=web');
    await page.getByRole('button', { name: /Gabriel Munteanu/ }).click();
    await page.waitForURL('**/dashboard');
    expect(page.url()).not.toContain('token');
    await page.locator('.shell-header__title').getByText('Acasă', { exact: true }).waitFor();
  });

  it('the browser landing route signs in with the token of its fragment and takes it out of the address', async () => {
    const answer = await fetch(new URL('/api/v1/auth/login', peers.service.url), {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({ email: await demoEmail('demo.trezorier'), password: (await demoSettings()).password }),
    });
    const { token } = (await answer.json()) as { token: string };
    const page = await openApp(peers.chromium.browser, peers.service.url, `/auth/google-complete#token=${encodeURIComponent(token)}`);
    await page.waitForURL('**/dashboard');
    expect(page.url()).not.toContain(token);
    // Replaced, not pushed: going back leaves the application instead of returning to the token's address.
    await page.goBack();
    expect(page.url()).not.toContain(token);

    const missing = await openApp(peers.chromium.browser, peers.service.url, '/auth/desktop?other=1');
    await missing.getByText('Lipsește token-ul de conectare.').waitFor();
    expect(new URL(missing.url()).search).toBe('');
    await missing.getByRole('button', { name: 'Înapoi la conectare' }).click();
    await missing.waitForURL('**/login');
  });
});
