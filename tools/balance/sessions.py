"""Long sessions from a fresh save: the game's own cycle of courses and fields, with the win
streak and the reward multiplying the points as a player would see them."""

import json
import re
import shutil
import subprocess
from dataclasses import dataclass, field
from pathlib import Path


@dataclass
class SessionRecord:
    seed: int
    exit_code: int
    races: list = field(default_factory=list)  # one dict per race, in order


# The bot's summary line of one race: what the result's title button paid in.
SUMMARY_RACE = re.compile(r"^race \d+: stage \d+.*, points (\d+), reward (yes|no)")


def paid_from_summary(stdout):
    """(points, reward) per race, in order, from the bot's summary."""
    return [(int(m.group(1)), m.group(2) == "yes")
            for m in map(SUMMARY_RACE.match, stdout.splitlines()) if m]


def read_session(path, summary=""):
    """Pairs each race's goal with the result that paid for it: the trace's `result` events, or
    the bot's summary lines where the trace has none."""
    races, pending, goals = [], None, []
    try:
        with open(path, encoding="utf-8") as f:
            for line in f:
                try:
                    event = json.loads(line)
                except json.JSONDecodeError:
                    continue
                if event.get("type") == "race":
                    pending = event
                    goals.append(event)
                elif event.get("type") == "result" and pending is not None:
                    races.append({"stage": pending["stage"], "bonus": pending["bonus"],
                                  "npcs": pending["npcs"], "place": pending["place"],
                                  "coins": pending["coins"], "time": pending["time"],
                                  "points": event["points"], "reward": event.get("reward", False)})
                    pending = None
    except OSError:
        pass
    if not races and goals:
        for goal, (points, reward) in zip(goals, paid_from_summary(summary)):
            races.append({"stage": goal["stage"], "bonus": goal["bonus"], "npcs": goal["npcs"],
                          "place": goal["place"], "coins": goal["coins"], "time": goal["time"],
                          "points": points, "reward": reward})
    return races


def play_session(binary, assets_dir, work_dir, seed, races, keep=False, timeout=1800):
    data_dir = Path(work_dir) / f"session_{seed}"
    shutil.rmtree(data_dir, ignore_errors=True)
    data_dir.mkdir(parents=True)
    trace = data_dir / "trace.jsonl"
    cmd = [binary, "--headless", "--autoplay", "--autoplay-races", str(races), "--seed", str(seed),
           "--data-dir", str(data_dir), "--trace", str(trace), "--assets", assets_dir]
    try:
        done = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                              timeout=timeout, check=False)
        code, stdout = done.returncode, done.stdout
    except subprocess.TimeoutExpired:
        code, stdout = -1, ""
    record = SessionRecord(seed, code, read_session(trace, stdout))
    if not keep:
        shutil.rmtree(data_dir, ignore_errors=True)
    return record
