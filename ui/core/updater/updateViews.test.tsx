import { act, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it } from 'vitest';
import { removeHostDouble, type ChannelDouble } from '../testing/hostDouble';
import { RequiredUpdateDialog } from './RequiredUpdateDialog';
import { UpdateBanner } from './UpdateBanner';
import { offer, updaterOverHostDouble } from './updaterTestHost';

afterEach(() => {
  localStorage.clear();
  removeHostDouble();
});

/** An install whose channel and outcome the test drives. */
function heldInstall() {
  const held: { channel?: ChannelDouble; settle?: (failure?: string) => void } = {};
  const install = (channel: ChannelDouble) =>
    new Promise((resolve, reject) => {
      held.channel = channel;
      held.settle = (failure) => (failure ? reject(failure) : resolve(null));
    });
  return { held, install };
}

async function renderBoth(run: ReturnType<typeof updaterOverHostDouble>) {
  render(
    <>
      <UpdateBanner store={run.store} />
      <RequiredUpdateDialog store={run.store} />
    </>,
  );
  await act(() => run.store.checkForUpdate());
}

describe('UpdateBanner', () => {
  it('offers an optional update with its notes and postpones it', async () => {
    const user = userEvent.setup();
    const run = updaterOverHostDouble({ checks: [offer('1.0.9', 1, {}, 'Liste de plată mai rapide.')] });
    await renderBoth(run);

    const banner = screen.getByRole('status', { name: 'Actualizare aplicație' });
    expect(banner).toHaveTextContent('Versiune nouă disponibilă: 1.0.9');
    expect(screen.queryByRole('alertdialog')).not.toBeInTheDocument();
    await user.click(within(banner).getByRole('button', { name: 'Ce e nou' }));
    expect(banner).toHaveTextContent('Liste de plată mai rapide.');
    await user.click(within(banner).getByRole('button', { name: 'Ascunde noutățile' }));
    expect(banner).not.toHaveTextContent('Liste de plată');

    await user.click(within(banner).getByRole('button', { name: 'Mai târziu' }));
    expect(banner).toBeEmptyDOMElement();
    expect(JSON.parse(localStorage.getItem('treplinor.updater.snooze') ?? '').version).toBe('1.0.9');
  });

  it('follows the download, then shows a failure until it is closed', async () => {
    const user = userEvent.setup();
    const { held, install } = heldInstall();
    const run = updaterOverHostDouble({ checks: [offer('1.0.9', 1)], install });
    await renderBoth(run);
    const banner = screen.getByRole('status', { name: 'Actualizare aplicație' });
    expect(within(banner).queryByRole('button', { name: 'Ce e nou' })).not.toBeInTheDocument();

    await user.click(within(banner).getByRole('button', { name: 'Instalează și repornește' }));
    expect(banner).toHaveTextContent('Se descarcă versiunea 1.0.9 — …');
    const bar = within(banner).getByRole('progressbar');
    expect(bar).not.toHaveAttribute('aria-valuenow');
    expect(bar.firstElementChild).toHaveStyle({ width: '8%' });

    act(() => {
      held.channel?.send({ event: 'Started', data: { contentLength: 2000 } });
      held.channel?.send({ event: 'Progress', data: { chunkLength: 900 } });
    });
    expect(banner).toHaveTextContent('Se descarcă versiunea 1.0.9 — 45%');
    expect(bar).toHaveAttribute('aria-valuenow', '45');

    act(() => held.channel?.send({ event: 'Finished' }));
    expect(banner).toHaveTextContent('Se instalează versiunea 1.0.9… aplicația repornește singură.');

    await act(async () => held.settle?.('error sending request'));
    expect(banner).toHaveTextContent(
      'Actualizarea nu a reușit. Nu am putut descărca actualizarea. Verifică conexiunea la internet și încearcă din nou.',
    );
    await user.click(within(banner).getByRole('button', { name: 'Închide' }));
    expect(banner).toHaveTextContent('Versiune nouă disponibilă: 1.0.9');
  });
});

describe('RequiredUpdateDialog', () => {
  it('blocks the window until installed: no way to close, a retry after a failure', async () => {
    const user = userEvent.setup();
    const { held, install } = heldInstall();
    const run = updaterOverHostDouble({ checks: [offer('2.0.0', 1, { required: true })], install });
    await renderBoth(run);

    const dialog = screen.getByRole('alertdialog', { name: 'Actualizare obligatorie' });
    expect(dialog).toHaveAttribute('aria-modal', 'true');
    expect(dialog).toHaveTextContent(
      'Această versiune de Treplinor nu mai este acceptată. Instalează versiunea 2.0.0 ca să continui; aplicația repornește singură.',
    );
    expect(screen.getByRole('status', { name: 'Actualizare aplicație' })).toBeEmptyDOMElement();
    expect(within(dialog).queryByRole('button', { name: 'Închide' })).not.toBeInTheDocument();
    await user.keyboard('{Escape}');
    expect(dialog).toBeInTheDocument();

    expect(within(dialog).getByRole('button', { name: 'Instalează și repornește' })).toHaveFocus();
    await user.keyboard('{Enter}');
    expect(dialog).toHaveTextContent('Se descarcă — …');
    expect(within(dialog).queryByRole('button')).not.toBeInTheDocument();
    // The pressed button is gone; the keyboard stays inside the dialog.
    expect(dialog).toHaveFocus();
    act(() => held.channel?.send({ event: 'Finished' }));
    expect(dialog).toHaveTextContent('Se instalează… aplicația repornește singură.');

    await act(async () => held.settle?.('signature verification failed'));
    expect(within(dialog).getByRole('alert')).toHaveTextContent(/^Semnătură invalidă/);
    expect(within(dialog).getByRole('button', { name: 'Încearcă din nou' })).toHaveFocus();
    await user.keyboard('{Enter}');
    expect(dialog).toHaveTextContent('Se descarcă — …');
    await act(async () => held.settle?.());
    expect(run.commands('plugin:process|restart')).toHaveLength(1);
    expect(run.commands('plugin:updater|download_and_install')).toHaveLength(2);
  });
});
