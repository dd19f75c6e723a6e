#!/usr/bin/env python3
"""The window's start-up and memory figures, medians of RUNS runs each.

For llvmpipe's default thread count and for LP_NUM_THREADS=2:
  - the first presented frame (in a window, the background shown before the game's first
    frame) and the first frame of the whole title screen (a window's second frame is a splash
    without the 3D view), offscreen and in a window on a virtual X display, cold (an empty Mesa
    shader cache) and warm (the cache a previous run filled), with the median of each start-up
    step the game's summary lists and, cold, of the entries the start left in the shader cache
    (the programs and the variants software GL compiled for them);
  - the peak resident memory of a windowed run at the title (90 frames, 3 s).

  bench/startup.py [--bin build/release/src/sliderun] [--runs 5] [--threads default,2]
                   [--where offscreen,window] [--no-memory]
The machine is shared: the load average is printed with the figures.
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import tempfile
import time


def run_game(binary, args, env, data_dir):
    """First frame and whole screen (s), peak memory (MB) and start-up steps of one run; a run
    that fails to report (the shared virtual display busy, say) is tried again."""
    for _ in range(3):
        result = run_once(binary, args, env, data_dir)
        if result[0] is not None:
            return result
    return result


def seconds_after(label, out):
    found = re.search(rf"^{label} presented ([0-9.]+) s", out, re.M)
    return float(found.group(1)) if found else None


def run_once(binary, args, env, data_dir):
    out = subprocess.run([binary, *args, "--data-dir", data_dir], env=env,
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                         timeout=120).stdout
    memory = re.search(r"^peak memory: ([0-9.]+) MB", out, re.M)
    # Steps by line: "start-up:" up to the first presented frame, "then:" what followed it.
    steps = {}
    for label, line in re.findall(r"^(start-up|then): (.*)$", out, re.M):
        for part in line.split(", "):
            name, seconds = re.match(r"(.*) ([0-9.]+) s$", part).groups()
            steps[(label, name)] = float(seconds)
    return (seconds_after("first frame", out), seconds_after("whole screen", out),
            float(memory.group(1)) if memory else None, steps)


def start_xvfb(work):
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                             "1280x1400x24", "-nolisten", "tcp"], pass_fds=(write_end,),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    display = os.read(read_end, 16).decode().strip()
    os.close(read_end)
    return xvfb, ":" + display


def first_frames(binary, args, env, runs, cold, work):
    """Medians of the first frame, the whole screen and the steps over `runs` runs."""
    firsts, wholes, steps, entries = [], [], {}, []
    cache = tempfile.mkdtemp(prefix="mesa-warm-", dir=work)
    for i in range(runs + (0 if cold else 1)):
        if cold:
            cache = tempfile.mkdtemp(prefix="mesa-cold-", dir=work)
        run_env = dict(env, MESA_SHADER_CACHE_DIR=cache)
        first, whole, _, step = run_game(binary, args, run_env, os.path.join(work, "data"))
        if not cold and i == 0:
            continue  # fills the warm cache
        if first is not None:
            firsts.append(first)
        if whole is not None:
            wholes.append(whole)
        if cold:
            entries.append(cache_entries(cache))
        for name, seconds in step.items():
            steps.setdefault(name, []).append(seconds)
    medians = {name: statistics.median(v) for name, v in steps.items()}
    median = lambda v: f"{statistics.median(v):.3f}" if v else "n/a"
    return median(firsts), median(wholes), medians, entries


def cache_entries(cache):
    """The programs and compiled variants a cold start left in its Mesa shader cache."""
    return sum(len([f for f in files if f != "index"]) for _, _, files in os.walk(cache))


def steps_text(steps):
    """"process 21, ... present 13 | then: audio device 0, ..." (milliseconds)."""
    lines = {}
    for (label, name), seconds in steps.items():
        lines.setdefault(label, []).append(f"{name} {seconds * 1000:.0f}")
    return " | ".join((f"{label}: " if label != "start-up" else "") + ", ".join(parts)
                      for label, parts in lines.items())


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bin", default="build/release/src/sliderun")
    parser.add_argument("--runs", type=int, default=int(os.environ.get("RUNS", 5)))
    parser.add_argument("--threads", default="default,2")
    parser.add_argument("--where", default="offscreen,window")
    parser.add_argument("--no-memory", action="store_true")
    options = parser.parse_args()
    work = tempfile.mkdtemp(prefix="sliderun-startup-")
    xvfb, display = start_xvfb(work)
    try:
        print(f"{options.bin}: cores {os.cpu_count()}, load average "
              f"{' '.join(f'{x:.2f}' for x in os.getloadavg())}, median of {options.runs}")
        for threads in options.threads.split(","):
            env = dict(os.environ)
            env.pop("LP_NUM_THREADS", None)
            if threads != "default":
                env["LP_NUM_THREADS"] = threads
            print(f"LP_NUM_THREADS={threads}")
            window_env = dict(env, DISPLAY=display)
            window_env.pop("SDL_VIDEODRIVER", None)
            places = {"offscreen": (["--offscreen", "--summary"], env),
                      "window": (["--summary"], window_env)}
            for where in options.where.split(","):
                args, run_env = places[where]
                for cold in (False, True):
                    # A window's whole screen comes after its background and its splash (a
                    # cold splash leaves steps to catch up undrawn).
                    frames = "1" if where == "offscreen" else "60"
                    first, whole, steps, entries = first_frames(
                        options.bin, [*args, "--frames", frames], run_env, options.runs, cold,
                        work)
                    label = f"{where}, {'cold' if cold else 'warm'}"
                    cached = f", {statistics.median(entries):.0f} shader cache entries" if entries else ""
                    print(f"  first frame, {label:16} {first} s, whole screen {whole} s{cached}   "
                          f"({steps_text(steps)} ms)")
            if not options.no_memory:
                memories = [run_game(options.bin, ["--frames", "90", "--summary"], window_env,
                                     os.path.join(work, "data"))[2] for _ in range(options.runs)]
                memories = [m for m in memories if m is not None]
                print(f"  peak memory at the title, window: {statistics.median(memories):.1f} MB")
        print(f"load average after: {' '.join(f'{x:.2f}' for x in os.getloadavg())}")
    finally:
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
