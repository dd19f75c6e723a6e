"""Long sessions from a fresh save: the game's own cycle of courses and fields, with the win
streak and the reward multiplying the points as a player would see them."""

import json
import shutil
import subprocess
from dataclasses import dataclass, field
from pathlib import Path


@dataclass
class SessionRecord:
    seed: int
    exit_code: int
    races: list = field(default_factory=list)  # one dict per race, in order


def read_session(path):
    """Pairs each race's goal with the result that paid for it."""
    races, pending = [], None
    try:
        with open(path, encoding="utf-8") as f:
            for line in f:
                try:
                    event = json.loads(line)
                except json.JSONDecodeError:
                    continue
                if event.get("type") == "race":
                    pending = event
                elif event.get("type") == "result" and pending is not None:
                    races.append({"stage": pending["stage"], "bonus": pending["bonus"],
                                  "npcs": pending["npcs"], "place": pending["place"],
                                  "coins": pending["coins"], "time": pending["time"],
                                  "points": event["points"], "reward": event.get("reward", False)})
                    pending = None
    except OSError:
        pass
    return races


def play_session(binary, assets_dir, work_dir, seed, races, keep=False, timeout=1800):
    data_dir = Path(work_dir) / f"session_{seed}"
    shutil.rmtree(data_dir, ignore_errors=True)
    data_dir.mkdir(parents=True)
    trace = data_dir / "trace.jsonl"
    cmd = [binary, "--headless", "--autoplay", "--autoplay-races", str(races), "--seed", str(seed),
           "--data-dir", str(data_dir), "--trace", str(trace), "--assets", assets_dir]
    try:
        code = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                              timeout=timeout, check=False).returncode
    except subprocess.TimeoutExpired:
        code = -1
    record = SessionRecord(seed, code, read_session(trace))
    if not keep:
        shutil.rmtree(data_dir, ignore_errors=True)
    return record
