// Registers the service worker (sw.js) that keeps this build for play without the network. It
// is registered once the title is drawn, so that its copy of the build does not compete with the
// first download (the files then come from the browser's own cache, revalidated). Service
// workers need https or localhost: elsewhere the game plays online only.
export function keepForOffline(stats) {
  if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
  navigator.serviceWorker.register('sw.js').then((registration) => {
    const worker = registration.installing || registration.waiting || registration.active;
    const settled = () => navigator.serviceWorker.ready.then(() => { stats.offlineReady = true; });
    if (worker && worker.state !== 'activated') {
      worker.addEventListener('statechange', () => {
        if (worker.state === 'activated') settled();
      });
    } else {
      settled();
    }
  }).catch((error) => console.warn(`SlideRun: no offline play (${error.message || error})`));
}
