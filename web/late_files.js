// Parts of the resource tree left out of the first download (the build's "late" list, served
// under late/): the fallback font, needed only by texts with characters the main font lacks,
// which the game asks for by its resource path when it first needs it; and the race music,
// fetched as soon as the title is up. Each is written into /assets where the game looks for it.
const asked = new Set();

function fetchInto(Module, file, note) {
  asked.add(file);
  return fetch(`late/${file}`).then((response) => {
    if (!response.ok) throw new Error(`HTTP ${response.status}`);
    return response.arrayBuffer();
  }).then((bytes) => {
    Module.FS.mkdirTree(`/assets/${file.replace(/\/[^/]*$/, '')}`);
    Module.FS.writeFile(`/assets/${file}`, new Uint8Array(bytes));
    note(`SlideRun: late/${file} loaded (${bytes.byteLength} bytes)`);
  });
}

// Module.requestLateFile: true when the build has the file and it is on its way; the game is
// told when it is there (and, offline before it ever came, asked again a little later).
export function fetchLateFile(Module, build, path, note) {
  const file = (build.late || []).find((name) => name === path || name.replace(/\.[^./]+$/, '') === path);
  if (!file) return false;
  if (asked.has(file)) return true;
  fetchInto(Module, file, note).then(() => Module._sliderun_late_file_arrived()).catch((error) => {
    note(`SlideRun: cannot load late/${file} (${error.message || error})`);
    setTimeout(() => {
      asked.delete(file);
      Module._sliderun_late_file_arrived();
    }, 10000);
  });
  return true;
}

// Once the title is drawn: the music the races play.
export function fetchMusic(Module, build, note) {
  for (const file of build.late || []) {
    if (!file.startsWith('Sound/') || asked.has(file)) continue;
    fetchInto(Module, file, note).catch((error) => {
      asked.delete(file);
      note(`SlideRun: cannot load late/${file} (${error.message || error})`);
    });
  }
}
