// The page around the game: checks for WebGL 2, loads Recast/Detour's module for the game's
// navigation (nav_bridge.js), keeps the save folder in IndexedDB, unlocks sound on the first
// touch, turns the address's options into the game's command line, then starts sliderun.js.
import Recast from './recast-navigation.wasm.js';
import { makeNavBridge } from './nav_bridge.js';
import { followPageLife, holdPixelBudget } from './page_life.js';

const canvas = document.getElementById('canvas');
const message = document.getElementById('message');
const query = new URLSearchParams(window.location.search);
// What a phone draws 30 times a second with software GL on two cores (docs/web.md).
const PHONE_PIXELS = 1000000;
// What the tests read: game steps and drawn frames so far, the first frame's time (ms since the
// page began).
const stats = { steps: 0, frames: 0, firstFrameMs: -1, saved: 0, persistent: true, lines: [] };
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
  const line = `SlideRun: this browser keeps no saved data (${reason}); the save lasts until the page closes`;
  console.log(line);
  stats.lines.push(line);
}

function mountDataFolder(Module) {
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
  Module.addRunDependency('save folder');
  FS.syncfs(true, (err) => {
    if (err) keepInMemory(err.message || String(err));
    Module.removeRunDependency('save folder');
  });
}

// Pushes the folder to IndexedDB once the frame that wrote it has ended (a save writes a
// temporary file and renames it: the copy must see the folder after both); a write while a push is
// under way is pushed after it. A push that fails is tried again at the next write.
function makeSync(Module) {
  let scheduled = false;
  let running = false;
  let again = false;
  let warned = false;
  const push = () => {
    scheduled = false;
    if (running) {
      again = true;
      return;
    }
    running = true;
    Module.FS.syncfs(false, (err) => {
      running = false;
      if (err && !warned) {
        warned = true;
        console.warn(`SlideRun: the save could not be stored in IndexedDB (${err.message || err})`);
      }
      if (!err) stats.saved += 1;
      if (again) {
        again = false;
        push();
      }
    });
  };
  return () => {
    if (!stats.persistent || scheduled) return;
    scheduled = true;
    setTimeout(push, 0);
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

async function start() {
  if (!hasWebGl2()) {
    say('SlideRun needs WebGL 2, which this browser does not offer. Try a recent Chrome, ' +
        'Firefox or Safari.');
    console.error('SlideRun: no WebGL 2 in this browser');
    return;
  }
  let recast;
  try {
    recast = await Recast();
  } catch (e) {
    cannotLoad(`recast-navigation.wasm.wasm (${e.message || e})`);
    return;
  }
  const Module = {
    canvas,
    arguments: gameArguments(),
    navBridge: makeNavBridge(recast),
    print: (line) => gameLine(line, console.log),
    printErr: (line) => gameLine(line, line.startsWith('[error]') ? console.error : console.warn),
    preRun: [() => mountDataFolder(Module)],
    onGameFrame: (steps, frames) => {
      stats.steps = steps;
      stats.frames = frames;
      if (frames === 1) stats.firstFrameMs = performance.now();
    },
    onAbort: (what) => cannotLoad(`sliderun.wasm (${what})`),
  };
  Module.syncDataFolder = makeSync(Module);
  const syncNow = () => Module.syncDataFolder();
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') syncNow();
  });
  window.addEventListener('pagehide', syncNow);
  unlockAudio(Module);
  followPageLife(Module, canvas, say, stats);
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
  const script = document.createElement('script');
  script.src = 'sliderun.js';
  script.onerror = () => cannotLoad('sliderun.js');
  document.body.appendChild(script);
}

start();
