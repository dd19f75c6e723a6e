#!/usr/bin/env python3
"""Plays many autoplay races under the sanitizer build, as independent game processes.

The races are shared out over data folders. Each folder is played in sessions one after the
other (the next session loads the save the previous one left), so that saving and loading
across processes is soaked together with the game. Folders are played in parallel by a pool of
workers, one game process per worker at a time.

The first session of folder i plays a few races more or fewer than an even share (i % 5 - 2), so
that over five folders the next session starts at every point of the five-race stage cycle,
also right before a bonus stage.

Everything a session leaves goes into its folder:
  trace-<n>.jsonl   the game's trace            stdout-<n>.txt  its summary
  stderr-<n>.txt    log lines and sanitizers    save-after-<n>.json  the save as it then was
  sessions.json     seed, races asked, exit code and seconds of every session so far
and the run as a whole into run.json (races asked, jobs, wall time). check_soak.py reads them.

Settings come from the environment (make soak passes them on) or the options below:
  SOAK_RACES (1000), SOAK_JOBS (the machine's cores), SOAK_DIR (build/soak),
  SOAK_FOLDER_RACES (10), SOAK_SESSIONS (2), SOAK_SEED (1),
  SOAK_GAME (build/debug-asan/src/sliderun).
"""

import argparse
import concurrent.futures
import json
import os
import shutil
import subprocess
import sys
import threading
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]

# Every ASan report stops its process (the build does not recover), so each one is found in
# that process's stderr together with a nonzero exit code. Leaks are looked for at exit.
# UBSan reports stop the process too (the build uses -fno-sanitize-recover).
ASAN_OPTIONS = ("detect_leaks=1:halt_on_error=1:check_initialization_order=1:"
                "strict_init_order=1:detect_stack_use_after_return=1")
UBSAN_OPTIONS = "print_stacktrace=1:halt_on_error=1"

# A session that takes longer than this (seconds to start, and per race) is stopped and counted
# as failed: a hang the game's own stuck-screen guard did not catch.
SESSION_START_LIMIT = 60
SECONDS_PER_RACE_LIMIT = 300


def env_int(name, default):
    value = os.environ.get(name, "")
    return int(value) if value.strip() else default


def parse_args(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--races", type=int, default=env_int("SOAK_RACES", 1000))
    parser.add_argument("--jobs", type=int, default=env_int("SOAK_JOBS", os.cpu_count() or 1))
    parser.add_argument("--dir", default=os.environ.get("SOAK_DIR") or str(ROOT / "build/soak"))
    parser.add_argument("--folder-races", type=int, default=env_int("SOAK_FOLDER_RACES", 10))
    parser.add_argument("--sessions", type=int, default=env_int("SOAK_SESSIONS", 2))
    parser.add_argument("--seed", type=int, default=env_int("SOAK_SEED", 1))
    parser.add_argument("--game", default=os.environ.get("SOAK_GAME") or
                        str(ROOT / "build/debug-asan/src/sliderun"))
    args = parser.parse_args(argv)
    if args.races < 1 or args.jobs < 1 or args.folder_races < 1 or args.sessions < 1:
        parser.error("races, jobs, folder races and sessions must be at least 1")
    return args


def session_sizes(folder_races, sessions, folder_index):
    """Races of each session of one folder: an even split, the first shifted by i % 5 - 2."""
    sessions = min(sessions, folder_races)
    sizes = [folder_races // sessions + (1 if n < folder_races % sessions else 0)
             for n in range(sessions)]
    if sessions >= 2:
        shift = folder_index % 5 - 2
        shift = max(1 - sizes[0], min(shift, sizes[1] - 1))
        sizes[0] += shift
        sizes[1] -= shift
    return sizes


def plan(races, folder_races, sessions):
    """[(folder index, [races per session])] covering exactly `races` races."""
    folders = []
    left = races
    while left > 0:
        count = min(folder_races, left)
        folders.append((len(folders), session_sizes(count, sessions, len(folders))))
        left -= count
    return folders


def game_env():
    env = dict(os.environ)
    env["ASAN_OPTIONS"] = ASAN_OPTIONS
    env["UBSAN_OPTIONS"] = UBSAN_OPTIONS
    return env


def run_game(command, out, err, timeout):
    """Runs one game process; returns (exit code or "timeout", its peak RSS in kB)."""
    process = subprocess.Popen(command, stdout=out, stderr=err, env=game_env())
    expired = threading.Event()

    def expire():
        expired.set()
        process.kill()

    timer = threading.Timer(timeout, expire)
    timer.start()
    try:
        _, status, usage = os.wait4(process.pid, 0)
    finally:
        timer.cancel()
    code = os.waitstatus_to_exitcode(status)
    process.returncode = code
    return ("timeout" if expired.is_set() else code), usage.ru_maxrss


def run_session(game, folder, number, seed, races):
    trace = folder / f"trace-{number}.jsonl"
    command = [game, "--headless", "--autoplay", "--autoplay-races", str(races),
               "--seed", str(seed), "--data-dir", str(folder), "--trace", str(trace), "--summary"]
    started = time.monotonic()
    with open(folder / f"stdout-{number}.txt", "wb") as out, \
            open(folder / f"stderr-{number}.txt", "wb") as err:
        code, peak_rss = run_game(command, out, err,
                                  SESSION_START_LIMIT + SECONDS_PER_RACE_LIMIT * races)
    save = folder / "DataBase" / "save.json"
    if save.exists():
        shutil.copyfile(save, folder / f"save-after-{number}.json")
    return {"session": number, "seed": seed, "races": races, "exit": code,
            "seconds": round(time.monotonic() - started, 2), "peak_rss_kb": peak_rss,
            "command": command}


def play_folder(game, soak_dir, folder_index, sizes, seed_base, progress):
    folder = soak_dir / f"folder-{folder_index:04d}"
    folder.mkdir(parents=True)
    sessions = []
    for n, races in enumerate(sizes, start=1):
        seed = seed_base + folder_index * len(sizes) + n - 1
        sessions.append(run_session(game, folder, n, seed, races))
        (folder / "sessions.json").write_text(json.dumps(sessions, indent=1))
        progress(races, sessions[-1]["exit"])
    return sessions


class Progress:
    def __init__(self, total):
        self.total, self.done, self.failed = total, 0, 0
        self.lock = threading.Lock()
        self.started = time.monotonic()

    def __call__(self, races, code):
        with self.lock:
            self.done += races
            self.failed += code != 0
            elapsed = time.monotonic() - self.started
            print(f"soak: {self.done}/{self.total} races, {elapsed:.0f} s, "
                  f"{self.failed} failed sessions", flush=True)


def main(argv):
    args = parse_args(argv)
    game = str(Path(args.game).resolve())
    if not os.access(game, os.X_OK):
        print(f"soak: no game at {game} (build the debug-asan preset first)", file=sys.stderr)
        return 2
    soak_dir = Path(args.dir).resolve()
    if soak_dir.exists():
        shutil.rmtree(soak_dir)
    soak_dir.mkdir(parents=True)
    folders = plan(args.races, args.folder_races, args.sessions)
    print(f"soak: {args.races} races in {len(folders)} data folders, {args.jobs} jobs, "
          f"into {soak_dir}", flush=True)
    progress = Progress(args.races)
    started = time.monotonic()
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = [pool.submit(play_folder, game, soak_dir, index, sizes, args.seed, progress)
                   for index, sizes in folders]
        for future in futures:
            future.result()
    wall = time.monotonic() - started
    (soak_dir / "run.json").write_text(json.dumps({
        "races": args.races, "jobs": args.jobs, "folders": len(folders),
        "wall_seconds": round(wall, 2), "game": game,
        "asan_options": ASAN_OPTIONS, "ubsan_options": UBSAN_OPTIONS}, indent=1))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
