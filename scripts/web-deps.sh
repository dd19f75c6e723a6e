#!/usr/bin/env bash
# Builds the libraries the web build links, with emscripten, from Debian's own source packages
# (emscripten's ports download at build time, which a closed network refuses). The result is
# cached outside the checkout, keyed by the emscripten and library versions and by this recipe,
# so a second build finds it at once. Prints the install prefix on its last line.
#
#   scripts/web-deps.sh            # JOBS (default: every core) and SLIDERUN_WEB_CACHE
#                                  # (default: ~/.cache/sliderun-web) from the environment
set -euo pipefail

recipe=1  # raise when a library's options below change
jobs="${JOBS:-$(nproc)}"
cache_root="${SLIDERUN_WEB_CACHE:-$HOME/.cache/sliderun-web}"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

# Source package -> the Debian package whose installed version names the sources to fetch.
libraries=(libsdl2:libsdl2-dev bullet:libbullet-dev freetype:libfreetype-dev
           harfbuzz:libharfbuzz-dev libsdl2-mixer:libsdl2-mixer-dev)

version_of() { dpkg-query -W -f='${Version}' "$1"; }
key="emscripten-$(version_of emscripten)"
for entry in "${libraries[@]}"; do
  key+="_${entry%%:*}-$(version_of "${entry#*:}")"
done
key="$(echo "$key-r$recipe" | tr '~+:' '---')"
root="$cache_root/$key"
prefix="$root/prefix"
if [ -f "$root/complete" ]; then
  echo "$prefix"
  exit 0
fi
mkdir -p "$root/src" "$prefix"
log() { echo "web-deps: $*" >&2; }

# A private deb-src copy of the system's sources, so apt can hand out source packages without
# touching the system's own lists.
fetch_sources() {
  local apt="$root/apt" name="$1" version="$2"
  if [ ! -d "$apt/lists/partial" ]; then
    mkdir -p "$apt/lists/partial" "$apt/sources.list.d"
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -f "$f" ] && sed 's/^Types: deb$/Types: deb-src/' "$f" >"$apt/sources.list.d/$(basename "$f")"
    done
    if [ -f /etc/apt/sources.list ]; then
      sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >"$apt/sources.list"
    else
      : >"$apt/sources.list"
    fi
  fi
  local opts=(-o "Dir::Etc::sourcelist=$apt/sources.list" -o "Dir::Etc::sourceparts=$apt/sources.list.d"
              -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache::archives=$apt")
  [ -f "$apt/updated" ] || { apt-get "${opts[@]}" update -qq >&2 && touch "$apt/updated"; }
  (cd "$root/src" && apt-get "${opts[@]}" source --download-only -qq "$name=$version" >&2)
  local dsc
  dsc="$(ls "$root/src/${name}_"*.dsc | head -n1)"
  rm -rf "$root/src/$name"
  dpkg-source --no-check -x "$dsc" "$root/src/$name" >/dev/null
}

# emcmake configure + build + install of one source tree into the shared prefix.
cmake_build() {
  local name="$1"
  shift
  local build="$root/build/$name"
  rm -rf "$build"
  emcmake cmake -S "$root/src/$name" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_POLICY_DEFAULT_CMP0077=NEW "$@" >"$root/build-$name.log" 2>&1
  cmake --build "$build" -j "$jobs" >>"$root/build-$name.log" 2>&1
  cmake --install "$build" >>"$root/build-$name.log" 2>&1
}

options_libsdl2=(-DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF)
options_bullet=(-DBUILD_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF
                -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_EXTRAS=OFF
                -DBUILD_PYBULLET=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF -DUSE_DOUBLE_PRECISION=OFF
                -DINSTALL_LIBS=ON -DBUILD_BULLET3=OFF)
options_freetype=(-DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON
                  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON)
options_harfbuzz=(-DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF -DHB_HAVE_GLIB=OFF
                  -DHB_HAVE_GOBJECT=OFF -DHB_HAVE_ICU=OFF -DHB_BUILD_UTILS=OFF)
options_libsdl2_mixer=(-DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF
                       -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF
                       -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_DEPS_SHARED=OFF
                       -DSDL2MIXER_INSTALL=ON)

for entry in "${libraries[@]}"; do
  name="${entry%%:*}"
  [ -f "$root/done-$name" ] && continue
  start=$SECONDS
  log "building $name $(version_of "${entry#*:}") (log: $root/build-$name.log)"
  fetch_sources "$name" "$(version_of "${entry#*:}")"
  options="options_${name//-/_}[@]"
  cmake_build "$name" "${!options}"
  touch "$root/done-$name"
  log "$name took $((SECONDS - start)) s"
done
touch "$root/complete"
echo "$prefix"
