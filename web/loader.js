// The first download, started while the page is still being read: the game's WebAssembly (compiled
// as it arrives), its resource tree, its script and Recast/Detour's WebAssembly, all at once, each
// counted into the loading bar. The page (shell.js) takes them from window.sliderunDownloads.
// The build writes the files' sizes into index.html (scripts/web-pack.py), so the bar knows its
// end before the first byte.
(function () {
  'use strict';
  let build = {};
  try {
    build = JSON.parse(document.getElementById('build').textContent || '{}');
  } catch (e) {
    build = {};
  }
  const sizes = build.sizes || {};
  const FIRST = ['sliderun.wasm', 'sliderun.data', 'sliderun.js', 'recast-navigation.wasm.wasm'];
  const total = FIRST.reduce((sum, name) => sum + (sizes[name] || 0), 0);
  const loaded = {};
  const progress = { loaded: 0, total };

  const megabytes = (bytes) => (bytes / 1e6).toFixed(1);
  function show() {
    let sum = 0;
    for (const name in loaded) sum += loaded[name];
    progress.loaded = sum;
    const fill = document.getElementById('loading-fill');
    const text = document.getElementById('loading-text');
    if (fill && total) fill.style.width = `${Math.min(100, (100 * sum) / total).toFixed(1)}%`;
    if (text) {
      text.textContent = total ? `Loading… ${megabytes(sum)} of ${megabytes(total)} MB`
                               : `Loading… ${megabytes(sum)} MB`;
    }
  }

  // A response whose body counts its bytes as it is read (the decoded bytes: the sizes in
  // index.html are the files' own).
  function track(name) {
    return fetch(name).then((response) => {
      if (!response.ok) throw new Error(`HTTP ${response.status}`);
      const reader = response.body.getReader();
      const counted = new ReadableStream({
        async pull(controller) {
          const { done, value } = await reader.read();
          if (done) {
            controller.close();
            return;
          }
          loaded[name] = (loaded[name] || 0) + value.byteLength;
          show();
          controller.enqueue(value);
        },
        cancel(reason) {
          reader.cancel(reason);
        },
      });
      return new Response(counted, { headers: response.headers });
    });
  }

  function wasm(name) {
    const response = track(name);
    return WebAssembly.compileStreaming ? WebAssembly.compileStreaming(response)
                                        : response.then((r) => r.arrayBuffer())
                                              .then((bytes) => WebAssembly.compile(bytes));
  }

  const downloads = {
    build,
    progress,
    show,
    game: wasm('sliderun.wasm'),
    data: track('sliderun.data').then((r) => r.arrayBuffer()),
    script: track('sliderun.js').then((r) => r.text()),
    recast: wasm('recast-navigation.wasm.wasm'),
  };
  // Failures are the page's to report, when it awaits them; not an unhandled rejection before.
  for (const key of ['game', 'data', 'script', 'recast']) downloads[key].catch(() => {});
  window.sliderunDownloads = downloads;
})();
