// The page's life as a phone lives it, around the game (src/engine/host/browser_loop_web.cpp
// calls Module.pageLife, and takes what it queued once per animation frame):
// - a hidden page stops the sound (the game stops its frames itself); shown again the sound
//   resumes, or at the next touch where the browser asks for one; the frames stay stopped while
//   Module.framesHeld says the page holds them (another tab plays, the context is lost);
// - the back gesture is the game's back button: the page keeps a history entry of its own, and
//   when the game's back ends the game (on the title) the page leaves;
// - a text field is edited through a real input element over it, so the phone's keyboard and
//   its IME (composition included) type into the game;
// - a lost WebGL context shows a line; when the browser gives it back the page reloads, once the
//   save is in IndexedDB (through the page's own guarded writes).

const HISTORY_STATE = { sliderun: 'playing' };

function audioContext(Module) {
  return Module.SDL2 && Module.SDL2.audioContext;
}

function followVisibility(Module) {
  document.addEventListener('visibilitychange', () => {
    const context = audioContext(Module);
    if (!context) return;
    if (document.visibilityState === 'hidden') {
      if (context.state === 'running') context.suspend();
    } else if (context.state === 'suspended' && !Module.framesHeld) {
      // Refused without a gesture: the first touch's unlock resumes it.
      context.resume().catch(() => {});
    }
  });
}

// Queued for the game: one entry a back gesture or an edit, taken at the next animation frame.
function makeQueue() {
  let backs = 0;
  let edits = [];
  return {
    back: () => { backs += 1; },
    edit: (kind, text) => edits.push(kind + text),
    takeBacks: () => {
      const n = backs;
      backs = 0;
      return n;
    },
    // Kinds: t typed text, c the IME's composition, k an editing key (b backspace, r return,
    // e escape).
    takeEdits: () => {
      const all = edits.join('\u001e');
      edits = [];
      return all;
    },
  };
}

function keepHistoryEntry() {
  history.pushState(HISTORY_STATE, '');
}

// The game draws the field, its text and its composition; the element over it holds the phone's
// keyboard and places the IME's candidates at the field.
function makeTextField(queue) {
  const input = document.createElement('input');
  input.id = 'text-field';
  input.type = 'text';
  input.autocomplete = 'off';
  input.spellcheck = false;
  input.setAttribute('autocapitalize', 'off');
  input.setAttribute('autocorrect', 'off');
  input.setAttribute('enterkeyhint', 'done');
  input.hidden = true;
  // Unseen (the browser's own marks of a composition would cover the game's text) but there,
  // focused, with 16 px text: a phone's browser zooms into a field with smaller text.
  Object.assign(input.style, {
    position: 'absolute', margin: '0', padding: '0', border: 'none', opacity: '0',
    font: '16px sans-serif',
  });
  document.body.appendChild(input);
  let shown = false;
  let composing = false;
  let place = '';
  const flush = () => {
    if (input.value) queue.edit('t', input.value);
    input.value = '';
  };
  // Keys typed here are the field's alone, and reach the game in the order they were typed: the
  // editing keys through the same queue as the text (SDL, which would hear them first, does
  // not). A key the IME is using (Return choosing a candidate) is not the game's either.
  const editKeys = { Backspace: 'b', Enter: 'r', Escape: 'e' };
  for (const type of ['keypress', 'keyup']) input.addEventListener(type, (e) => e.stopPropagation());
  input.addEventListener('keydown', (e) => {
    e.stopPropagation();
    if (e.isComposing || e.keyCode === 229 || !(e.key in editKeys)) return;
    e.preventDefault();
    queue.edit('k', editKeys[e.key]);
  });
  input.addEventListener('beforeinput', (e) => {
    // A phone keyboard's backspace, which comes without a key.
    if (!composing && e.inputType === 'deleteContentBackward') {
      e.preventDefault();
      queue.edit('k', 'b');
    }
  });
  input.addEventListener('input', () => {
    if (!composing) flush();
  });
  input.addEventListener('compositionstart', () => { composing = true; });
  input.addEventListener('compositionupdate', (e) => queue.edit('c', e.data || ''));
  input.addEventListener('compositionend', () => {
    composing = false;
    queue.edit('c', '');
    flush();
  });
  // The keyboard put away (or a touch elsewhere) ends the edit as Return does on the desktop.
  input.addEventListener('blur', () => {
    if (!shown) return;
    shown = false;
    queue.edit('k', 'r');
  });
  return (editing, x, y, width, height) => {
    if (!editing) {
      if (!shown && input.hidden) return;
      shown = false;
      input.blur();
      input.hidden = true;
      place = '';
      return;
    }
    const where = `${x},${y},${width},${height}`;
    if (where !== place) {
      place = where;
      Object.assign(input.style, { left: `${x}px`, top: `${y}px`, width: `${width}px`,
                                   height: `${height}px` });
    }
    if (!shown) {
      shown = true;
      input.hidden = false;
      input.value = '';
      input.focus({ preventScroll: true });
    }
  };
}

function followContext(Module, { canvas, say, stats, saveStored }) {
  canvas.addEventListener('webglcontextlost', (e) => {
    // Without preventDefault the browser never gives the context back.
    e.preventDefault();
    stats.contextLost += 1;
    // Held until the reload, whatever the page's visibility does meanwhile.
    Module.framesHeld = true;
    if (Module.pauseMainLoop) Module.pauseMainLoop();
    // The browser draws a lost canvas as a white sheet, over which the line would not show.
    canvas.style.visibility = 'hidden';
    say('The graphics were lost. SlideRun starts again as soon as they are back.');
    console.warn('SlideRun: the WebGL context was lost');
  });
  canvas.addEventListener('webglcontextrestored', () => {
    console.log('SlideRun: the WebGL context is back; reloading with the save');
    if (!stats.persistent) {
      say('The graphics are back. Reload the page to play on (this browser keeps no saved ' +
          'data, so the save ends with this page).');
      return;
    }
    saveStored().then(() => window.location.reload());
  });
}

// The canvas's pixels within a budget a phone draws 30 times a second: the page's device pixel
// ratio, as SDL reads it for the canvas at every resize, is held to what keeps the canvas within
// `pixels`, but never below one canvas pixel a CSS pixel. `?pixels=N` sets another budget. The
// game's 3D view starts within the same budget (Module.pixelBudget).
export function holdPixelBudget(Module, query, pixels) {
  const budget = parseInt(query.get('pixels') || '', 10) || pixels;
  Module.pixelBudget = budget;
  const real = Object.getOwnPropertyDescriptor(window, 'devicePixelRatio');
  if (!real || !real.get || !real.configurable) return;
  Object.defineProperty(window, 'devicePixelRatio', {
    configurable: true,
    get() {
      const ratio = real.get.call(window);
      const fits = Math.sqrt(budget / Math.max(1, window.innerWidth * window.innerHeight));
      return Math.max(1, Math.min(ratio, fits));
    },
  });
}

// Joins the page to the game: Module.pageLife for the game's loop, stats for the tests.
// `page`: the canvas, the page's say(line), the tests' stats, and saveStored() (a promise that
// every save so far is in IndexedDB).
export function followPageLife(Module, page) {
  const queue = makeQueue();
  page.stats.contextLost = 0;
  followVisibility(Module);
  followContext(Module, page);
  window.addEventListener('popstate', () => queue.back());
  keepHistoryEntry();
  Module.pageLife = {
    takeBacks: queue.takeBacks,
    takeEdits: queue.takeEdits,
    keepHistoryEntry,
    // The game ended at the back button: the page goes back past its own entry.
    leave: () => history.back(),
    textField: makeTextField(queue),
  };
}
