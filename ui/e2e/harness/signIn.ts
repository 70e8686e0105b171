import type { Browser, Page } from 'playwright-core';
import { newAppContext, openPage, type ServiceSession, type Viewport } from './browser';
import { demoSettings } from './service';

/** The demo account of a role, by its local part ("demo.admin", "demo.locatar", …). */
export async function demoEmail(localPart: string): Promise<string> {
  return `${localPart}@${(await demoSettings()).domain}`;
}

/** Signs in through the service's sign-in call, as the sign-in form would, without the form. */
export async function serviceSession(serviceUrl: string, email: string, password?: string): Promise<ServiceSession> {
  const secret = password ?? (await demoSettings()).password;
  const response = await fetch(new URL('/api/v1/auth/login', serviceUrl), {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', Accept: 'application/json' },
    body: JSON.stringify({ email, password: secret, device_name: 'desktop' }),
  });
  const body = (await response.json()) as { data?: ServiceSession } & Partial<ServiceSession>;
  const answer = body.data ?? body;
  if (!response.ok || typeof answer.token !== 'string') throw new Error(`sign-in of ${email} failed: ${response.status} ${JSON.stringify(body)}`);
  return { token: answer.token, user: answer.user };
}

/**
 * Opens `route` already signed in as a demo account ("demo.admin", …), and waits until the application has
 * mounted. Every test that is not about signing in starts here.
 */
export async function openSignedIn(
  browser: Browser,
  serviceUrl: string,
  account: string,
  route: string,
  viewport?: Viewport,
): Promise<Page> {
  const session = await serviceSession(serviceUrl, await demoEmail(account));
  const context = await newAppContext(browser, serviceUrl, viewport ? { session, viewport } : { session });
  return openPage(context, new URL(route, serviceUrl).toString());
}

/** Signs in through the login form and waits for the dashboard; for the tests of signing in itself. */
export async function signIn(page: Page, email: string, password?: string): Promise<void> {
  const secret = password ?? (await demoSettings()).password;
  if (!new URL(page.url()).pathname.startsWith('/login')) await page.goto(new URL('/login', page.url()).toString());
  await page.getByLabel('Email').fill(email);
  await page.getByLabel('Parolă', { exact: true }).fill(secret);
  await page.getByRole('button', { name: 'Autentificare', exact: true }).click();
  await page.waitForURL('**/dashboard');
}
