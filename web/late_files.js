// Parts of the resource tree left out of the first download (the build's "late" list, served
// under late/): the fallback font, needed only by texts with characters the main font lacks.
// The game asks for one by its resource path when it first needs it; the page fetches it,
// writes it into /assets and tells the game, which shapes its texts again.
const asked = new Set();

// True when the build has the file and it is on its way.
export function fetchLateFile(Module, build, path, note) {
  const file = (build.late || []).find((name) => name === path || name.replace(/\.[^./]+$/, '') === path);
  if (!file) return false;
  if (asked.has(file)) return true;
  asked.add(file);
  fetch(`late/${file}`).then((response) => {
    if (!response.ok) throw new Error(`HTTP ${response.status}`);
    return response.arrayBuffer();
  }).then((bytes) => {
    Module.FS.writeFile(`/assets/${file}`, new Uint8Array(bytes));
    note(`SlideRun: late/${file} loaded (${bytes.byteLength} bytes)`);
    Module._sliderun_late_file_arrived();
  }).catch((error) => {
    // Offline before it ever came: the game asks again a little later.
    note(`SlideRun: cannot load late/${file} (${error.message || error})`);
    setTimeout(() => {
      asked.delete(file);
      Module._sliderun_late_file_arrived();
    }, 10000);
  });
  return true;
}
