// Browser-only service worker. It caches nothing: the association's data must always come fresh from the
// service, and hashed assets are cached by the browser itself. It exists so the app can be installed and
// so notification clicks can bring the app back into view.
self.addEventListener('install', () => self.skipWaiting());
self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

// A notification may only lead inside the app, whatever address its payload carries.
function appAddress(data) {
  try {
    const url = new URL((data && data.url) || '/', self.location.origin);
    return url.origin === self.location.origin ? url.href : self.location.origin + '/';
  } catch {
    return self.location.origin + '/';
  }
}

self.addEventListener('notificationclick', (event) => {
  event.notification.close();
  const target = appAddress(event.notification.data);
  event.waitUntil(
    self.clients.matchAll({ type: 'window', includeUncontrolled: true }).then((windows) => {
      const open = windows.find((client) => new URL(client.url).origin === self.location.origin);
      if (open) return open.focus().then((client) => client.navigate(target));
      return self.clients.openWindow(target);
    }),
  );
});
