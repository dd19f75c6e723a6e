// Keeps the save whole when the game is open in several tabs. Only the tab holding the save's
// Web Lock plays; another tab says the game is open elsewhere and offers to play here, which
// takes the lock and stops the first tab. Beside the save (in a small IndexedDB database of its
// own, not in the save's format) lies its generation, counted up by every write: a tab whose
// generation is older than the stored one (another tab saved since it loaded) never writes, so
// an older save never replaces a newer one.
const LOCK = 'sliderun-save';
const DATABASE = 'sliderun-save-generation';
const STORE = 'generation';
const KEY = 'save';

function openDatabase() {
  return new Promise((resolve, reject) => {
    const request = indexedDB.open(DATABASE, 1);
    request.onupgradeneeded = () => request.result.createObjectStore(STORE);
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

// notify(text, button, onButton) shows a line over the game; stop() ends this tab's game.
export function makeSaveGuard({ notify, stop, log }) {
  let generation = 0;  // of the save this tab loaded, or last wrote
  let stopped = false;
  let database = null;
  let databaseFailed = false;

  function halt(text) {
    if (stopped) return;
    stopped = true;
    log(`SlideRun: ${text}`);
    stop();
    notify(text, 'Reload', () => window.location.reload());
  }

  // Resolves true when this tab holds the lock (held until the page closes or another tab
  // takes it), false when another tab holds it.
  function hold(options) {
    return new Promise((resolve) => {
      navigator.locks.request(LOCK, options, (lock) => {
        if (!lock) {
          resolve(false);
          return null;
        }
        resolve(true);
        return new Promise(() => {});
      }).catch((error) => {
        if (error && error.name === 'AbortError') {
          halt('SlideRun is now playing in another tab, so it stopped here.');
        }
      });
    });
  }

  // Resolves once this tab may play: at once, or when the player chose to play here.
  async function acquire() {
    if (!navigator.locks) return;
    if (await hold({ ifAvailable: true })) return;
    log('SlideRun: the game is open in another tab');
    await new Promise((resolve) =>
      notify('SlideRun is open in another tab.', 'Play here', resolve));
    await hold({ steal: true });
    notify('');
  }

  async function store() {
    if (database || databaseFailed) return database;
    try {
      database = await openDatabase();
    } catch (error) {
      // Without it the lock still keeps tabs apart; the save is written as before.
      databaseFailed = true;
      log(`SlideRun: the save's generation cannot be kept (${error && error.message})`);
    }
    return database;
  }

  // After the save folder came from IndexedDB: the generation it was written with.
  async function loaded() {
    const db = await store();
    if (!db) return;
    generation = await new Promise((resolve) => {
      const request = db.transaction(STORE, 'readonly').objectStore(STORE).get(KEY);
      request.onsuccess = () => resolve(request.result || 0);
      request.onerror = () => resolve(0);
    });
  }

  // Before each write to IndexedDB: true when this tab's save is the newest, and counts the
  // write's generation; false (and the game stops) when another tab saved since.
  async function mayWrite() {
    if (stopped) return false;
    const db = await store();
    if (!db) return true;
    const fresh = await new Promise((resolve) => {
      let ok = true;
      const transaction = db.transaction(STORE, 'readwrite');
      const objects = transaction.objectStore(STORE);
      const request = objects.get(KEY);
      request.onsuccess = () => {
        const stored = request.result || 0;
        ok = stored <= generation;
        if (ok) objects.put(generation + 1, KEY);
      };
      transaction.oncomplete = () => {
        if (ok) generation += 1;
        resolve(ok);
      };
      transaction.onerror = () => resolve(true);
    });
    if (!fresh) {
      halt('A newer save was made in another tab; this tab stopped so that it is kept.');
    }
    return fresh;
  }

  return {
    acquire, loaded, mayWrite,
    get generation() { return generation; },
    get stopped() { return stopped; },
  };
}
