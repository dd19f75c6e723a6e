// The page around the game: checks for WebGL 2, loads Recast/Detour's module for the game's
// navigation (nav_bridge.js), keeps the save folder in IndexedDB, unlocks sound on the first
// touch, turns the address's options into the game's command line, then starts sliderun.js.
// The downloads themselves began in loader.js, while the page was read.
import Recast from './recast-navigation.wasm.js';
import { makeNavBridge } from './nav_bridge.js';
import { followPageLife, holdPixelBudget } from './page_life.js';
import { keepForOffline } from './offline.js';
import { makeSaveGuard } from './save_guard.js';
import { fetchLateFile, fetchMusic } from './late_files.js';

const canvas = document.getElementById('canvas');
const message = document.getElementById('message');
const loading = document.getElementById('loading');
const notice = document.getElementById('notice');
const downloads = window.sliderunDownloads;
const query = new URLSearchParams(window.location.search);
// What a phone draws 30 times a second with software GL on two cores (docs/web.md).
const PHONE_PIXELS = 1000000;
// What the tests read: game steps and drawn frames so far, the first frame's time (ms since the
// page began).
const stats = { steps: 0, frames: 0, firstFrameMs: -1, saved: 0, persistent: true, lines: [],
                build: downloads.build.version || 'unpacked', offlineReady: false };
// With ?trace=1 the page also keeps the game's lines for a test to read back.
const keepLines = query.get('trace') === '1';
function gameLine(line, show) {
  show(line);
  if (keepLines) stats.lines.push(line);
}
window.sliderun = stats;

function say(text) {
  message.textContent = text;
  message.hidden = false;
  canvas.hidden = true;
  loading.hidden = true;
}

// A line over the game (empty: none), with a button when the player has a choice.
function notify(text, button, onButton) {
  notice.replaceChildren();
  notice.hidden = !text;
  if (!text) return;
  notice.append(text);
  if (button) {
    const choice = document.createElement('button');
    choice.textContent = button;
    choice.addEventListener('click', () => onButton());
    notice.append(document.createElement('br'), choice);
  }
}

// The save's news, told once each on screen; the player plays on.
const told = new Set();
function tellOnce(kind, text) {
  if (told.has(kind)) return;
  told.add(kind);
  notify(text);
  setTimeout(() => { if (notice.textContent.startsWith(text)) notify(''); }, 8000);
}

function note(line) {
  console.log(line);
  stats.lines.push(line);
}

function hasWebGl2() {
  try {
    return !!document.createElement('canvas').getContext('webgl2');
  } catch (e) {
    return false;
  }
}

// ?seed=N&autoplay=N: the desktop's --seed N and --autoplay --autoplay-races N.
function gameArguments() {
  const args = [];
  const seed = query.get('seed');
  if (seed !== null) args.push('--seed', seed);
  const races = query.get('autoplay');
  if (races !== null) args.push('--autoplay', '--autoplay-races', races);
  return args;
}

// One line, once, when a file the page needs does not come.
let loadFailed = false;
function cannotLoad(what) {
  if (loadFailed) return;
  loadFailed = true;
  const line = `SlideRun: cannot load ${what}`;
  console.error(line);
  stats.lines.push(line);
  say('SlideRun could not load its files. Check your connection and reload the page.');
}

// The save folder (SDL's preference path, under /libsdl) lives in IndexedDB. Where the browser
// refuses it (a private window), the game plays on with the save in memory and says so once.
function keepInMemory(reason) {
  if (!stats.persistent) return;
  stats.persistent = false;
  note(`SlideRun: this browser keeps no saved data (${reason}); the save lasts until the page closes`);
  tellOnce('memory', 'This browser keeps no saved data here: your progress lasts until the page closes.');
}

// IDBFS gives up the whole folder at the first record it cannot read: each broken record is
// instead noted and left in IndexedDB as it is, and the good ones are loaded and written on.
function tolerateBrokenRecords(IDBFS) {
  const broken = new Set();
  const storeLocal = IDBFS.storeLocalEntry;
  IDBFS.storeLocalEntry = (path, entry, callback) => storeLocal(path, entry, (err) => {
    if (err) broken.add(path);
    callback(null);
  });
  const removeRemote = IDBFS.removeRemoteEntry;
  IDBFS.removeRemoteEntry = (store, path, callback) =>
    broken.has(path) ? callback(null) : removeRemote(store, path, callback);
  return broken;
}

function mountDataFolder(Module, guard) {
  const FS = Module.FS;
  FS.mkdir('/libsdl');
  if (!window.indexedDB) {
    keepInMemory('no IndexedDB');
    return;
  }
  try {
    FS.mount(Module.IDBFS, {}, '/libsdl');
  } catch (e) {
    keepInMemory(e.message || String(e));
    return;
  }
  const broken = tolerateBrokenRecords(Module.IDBFS);
  Module.addRunDependency('save folder');
  FS.syncfs(true, (err) => {
    if (err) keepInMemory(err.message || String(err));
    if (broken.size) {
      note(`SlideRun: ${broken.size} saved record(s) in IndexedDB could not be read and were left ` +
           `as they are: ${[...broken].join(', ')}`);
      tellOnce('broken', 'Part of the data saved in this browser could not be read; the rest was ' +
               'loaded and the unreadable part kept.');
    }
    guard.loaded().finally(() => Module.removeRunDependency('save folder'));
  });
}

// Pushes the folder to IndexedDB once the frame that wrote it has ended (a save writes a
// temporary file and renames it: the copy must see the folder after both); a write while a push is
// under way is pushed after it. A push that fails is tried again at the next write. Only a
// folder written since the last push is pushed (a push counts the save's generation up).
function makeSync(Module, guard) {
  let scheduled = false;
  let running = false;
  let again = false;
  let dirty = false;
  // Who waits for every write so far to be stored (or refused), as a reload does.
  const waiting = [];
  const settle = () => {
    if (!scheduled && !running && !dirty) waiting.splice(0).forEach((resolve) => resolve());
  };
  const push = async () => {
    scheduled = false;
    if (running) {
      again = true;
      return;
    }
    if (!dirty) {
      settle();
      return;
    }
    dirty = false;
    running = true;
    if (!(await guard.mayWrite())) {
      running = false;
      settle();
      return;
    }
    Module.FS.syncfs(false, (err) => {
      running = false;
      if (err) {
        dirty = true;
        const why = err.message || String(err);
        note(`SlideRun: the save could not be stored in IndexedDB (${why}); it is tried again at the next save`);
        tellOnce('write', 'Your progress could not be stored in this browser just now; ' +
                 'SlideRun tries again at the next save.');
      }
      if (!err) stats.saved += 1;
      if (again) {
        again = false;
        push();
      }
      settle();
    });
  };
  const schedule = () => {
    if (!stats.persistent || scheduled) return;
    scheduled = true;
    setTimeout(push, 0);
  };
  return {
    written: () => {
      dirty = true;
      schedule();
    },
    flush: schedule,
    stored: () => new Promise((resolve) => {
      waiting.push(resolve);
      settle();
    }),
  };
}

// Browsers start sound only from a user's gesture; a touch's end is one, its start not always.
function unlockAudio(Module) {
  const resume = () => {
    const context = Module.SDL2 && Module.SDL2.audioContext;
    if (context && context.state !== 'running') context.resume();
  };
  for (const type of ['touchend', 'pointerup', 'mouseup', 'keydown']) {
    window.addEventListener(type, resume, { capture: true, passive: true });
  }
  window.sliderunAudioState = () => {
    const context = Module.SDL2 && Module.SDL2.audioContext;
    return context ? context.state : 'none';
  };
}

// A download's failure named by its file.
function named(promise, name) {
  return promise.catch((e) => { throw new Error(`${name} (${e.message || e})`); });
}

// Emscripten's hook for its WebAssembly: instantiated from the module compiled while it came.
function instantiateFrom(compiled, name) {
  return (imports, done) => {
    compiled.then((module) => WebAssembly.instantiate(module, imports)
      .then((instance) => done(instance, module)))
      .catch((e) => cannotLoad(`${name} (${e.message || e})`));
    return {};
  };
}

// Another tab took the game (or saved after this one loaded): this one stops where it is.
function stopGame(Module) {
  Module.framesHeld = true;  // showing the page again does not start them (page_life.js)
  if (Module.pauseMainLoop) Module.pauseMainLoop();
  canvas.style.filter = 'brightness(0.45)';
  const context = Module.SDL2 && Module.SDL2.audioContext;
  if (context) context.suspend();
}

async function start() {
  if (!hasWebGl2()) {
    say('SlideRun needs WebGL 2, which this browser does not offer. Try a recent Chrome, ' +
        'Firefox or Safari.');
    console.error('SlideRun: no WebGL 2 in this browser');
    return;
  }
  let recast, data, script;
  try {
    [recast, data, script] = await Promise.all([
      Recast({ instantiateWasm: instantiateFrom(downloads.recast, 'recast-navigation.wasm.wasm') }),
      named(downloads.data, 'sliderun.data'), named(downloads.script, 'sliderun.js')]);
  } catch (e) {
    cannotLoad(e.message || String(e));
    return;
  }
  const guard = makeSaveGuard({ notify, stop: () => stopGame(Module), log: note });
  await guard.acquire();
  const Module = {
    canvas,
    arguments: gameArguments(),
    navBridge: makeNavBridge(recast),
    print: (line) => gameLine(line, console.log),
    printErr: (line) => gameLine(line, line.startsWith('[error]') ? console.error : console.warn),
    preRun: [() => {
      performance.mark('sliderun: WebAssembly ready');
      mountDataFolder(Module, guard);
    }],
    onRuntimeInitialized: () => performance.mark('sliderun: main'),
    // The first download's files (loader.js): the resource tree, the compiled WebAssembly.
    getPreloadedPackage: () => data,
    instantiateWasm: instantiateFrom(downloads.game, 'sliderun.wasm'),
    requestLateFile: (path) => fetchLateFile(Module, downloads.build, path, note),
    onGameFrame: (steps, frames) => {
      stats.steps = steps;
      stats.frames = frames;
      if (frames === 1) {
        stats.firstFrameMs = performance.now();
        performance.mark('sliderun: first frame');
        loading.hidden = true;
        fetchMusic(Module, downloads.build, note);
        keepForOffline(stats);
      }
    },
    onAbort: (what) => cannotLoad(`sliderun.wasm (${what})`),
  };
  const sync = makeSync(Module, guard);
  Module.syncDataFolder = sync.written;
  const syncNow = sync.flush;
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') syncNow();
  });
  window.addEventListener('pagehide', syncNow);
  unlockAudio(Module);
  followPageLife(Module, { canvas, say, stats, saveStored: sync.stored });
  holdPixelBudget(Module, query, PHONE_PIXELS);
  // The bot answers the review popup with yes: a real new tab would hide this one, and a hidden
  // page gets no animation frames. It plays on, noting the address instead.
  if (query.get('autoplay') !== null) {
    window.open = (url) => {
      console.log(`SlideRun: the bot does not leave the page for ${url}`);
      return {};
    };
  }
  window.Module = Module;
  window.addEventListener('error', (event) => {
    const text = String(event.message || '');
    if (/NetworkError|Not Found|sliderun\.data/.test(text)) cannotLoad(`sliderun.data (${text})`);
  });
  // Already downloaded: run in place (a src would ask the server again).
  performance.mark('sliderun: files in');
  const element = document.createElement('script');
  element.textContent = script;
  document.body.appendChild(element);
}

start();
