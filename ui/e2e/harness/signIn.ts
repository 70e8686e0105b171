import type { Page } from 'playwright-core';
import { demoSettings } from './service';

/** The demo account of a role, by its local part ("demo.admin", "demo.locatar", …). */
export async function demoEmail(localPart: string): Promise<string> {
  return `${localPart}@${(await demoSettings()).domain}`;
}

/** Signs in through the login form and waits for the dashboard. */
export async function signIn(page: Page, email: string, password?: string): Promise<void> {
  const secret = password ?? (await demoSettings()).password;
  if (!new URL(page.url()).pathname.startsWith('/login')) await page.goto(new URL('/login', page.url()).toString());
  await page.getByLabel('Email').fill(email);
  await page.getByLabel('Parolă', { exact: true }).fill(secret);
  await page.getByRole('button', { name: 'Autentificare', exact: true }).click();
  await page.waitForURL('**/dashboard');
}
