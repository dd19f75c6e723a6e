"""One race per game process: the plan of runs, their data folders and what their traces say.

A run is one course with one field size and one seed. Its data folder gets a save file that makes
the next race exactly that course with that field, then the game plays one race headless (the
autoplay bot, or a fixed-rhythm input script) and its trace is read back into a flat record.
"""

import json
import os
import shutil
import subprocess
from dataclasses import dataclass, field
from pathlib import Path

# The save format this game writes and reads.
SAVE_VERSION = 5
# Game frames per second: every frame advances the game by 1/30 s.
FPS = 30


@dataclass(frozen=True)
class Run:
    stage: int
    bonus: bool
    npcs: int
    seed: int
    index: int  # the run's number within its course and field

    @property
    def name(self):
        return f"s{self.stage:02d}_n{self.npcs}_{self.index:04d}"


@dataclass
class RaceRecord:
    stage: int
    bonus: bool
    npcs: int
    seed: int
    exit_code: int
    finished: bool = False  # the trace has the race's goal
    frames: int = 0
    time: float = 0.0
    place: int = 0
    coins: int = 0
    points: int = 0
    points_from: str = ""  # "result" (what the title button paid) or "computed"
    reward: bool = False
    error_lines: int = 0
    falls: int = 0  # the player's returns after a fall
    stuck: int = 0  # the player put back after being stuck for 5 s
    wrong_race: bool = False  # the game raced another course or field than its save asked for
    racers: list = field(default_factory=list)  # [{"name", "move_type", "place"}]


def stage_table(assets_dir):
    """The stage table's rows as (id, is_bonus), in table order."""
    with open(Path(assets_dir) / "GameData" / "StageList.json", encoding="utf-8") as f:
        rows = json.load(f)["list"]
    return [(int(r["id"]), bool(r.get("is_bonus", False))) for r in rows]


def only_courses(stages, courses):
    """The rows of `stages` whose id is listed in `courses` ("1,2,5"); every row for ""."""
    wanted = {int(c) for c in courses.split(",") if c.strip()}
    if not wanted:
        return stages
    unknown = wanted - {s for s, _ in stages}
    if unknown:
        raise SystemExit(f"balance: no stage {', '.join(map(str, sorted(unknown)))} in the table")
    return [(s, bonus) for s, bonus in stages if s in wanted]


def run_seed(stage, npcs, index, base):
    """A seed per run that depends only on what the run is, so any subset replays the same."""
    return (base + stage * 1_000_003 + npcs * 10_007 + index * 7) % 4_294_967_296


def plan_runs(stages, races_per_cell, bonus_races, max_npcs, seed_base):
    runs = []
    for stage, bonus in stages:
        fields = [0] if bonus else range(1, max_npcs + 1)
        count = bonus_races if bonus else races_per_cell
        for npcs in fields:
            for i in range(count):
                runs.append(Run(stage, bonus, npcs, run_seed(stage, npcs, i, seed_base), i))
    return runs


def save_record(run, last_normal_stage):
    """The save that makes the next race `run.stage` against `run.npcs` rivals.

    The stage cycle puts the field size in step with `cource_consecutive` (one rival after a
    bonus stage, then two, three, four, then the bonus stage), so the record is set as if the
    cycle had brought the player here. The review was answered, so no run waits on it.
    """
    consecutive = 4 if run.bonus else run.npcs - 1
    return {
        "version": SAVE_VERSION,
        "isFinishedReview": True,
        "nextStage": run.stage,
        "lastNormalStage": last_normal_stage if run.bonus else run.stage,
        "cource_consecutive": consecutive,
        "npc_num": run.npcs,
    }


def write_save(data_dir, record):
    db = Path(data_dir) / "DataBase"
    db.mkdir(parents=True, exist_ok=True)
    with open(db / "save.json", "w", encoding="utf-8") as f:
        json.dump(record, f, indent=4)


def rhythm_script(frames):
    """The fixed-rhythm finger: start, then a 40-frame charge every 55 frames, pulled back."""
    lines = ["30 tap Title_UIPrefab/Canvas/Title/Button_Start"]
    for f in range(290, frames, 55):
        lines += [f"{f} down 320 300", f"{f + 5} move 320 340", f"{f + 45} up 320 340"]
    return "\n".join(lines) + "\n"


def base_points(params, place):
    """Base points of a 1-based place: FirstRank1 (id 1) .. FirstRank5 (id 5) and later."""
    return int(params.get(min(max(place, 1), 5), "0"))


def computed_points(params, place, coins):
    """The result screen's points with no streak and no reward: base by place plus 10 a coin."""
    return base_points(params, place) + 10 * coins


def parameter_table(assets_dir):
    with open(Path(assets_dir) / "GameData" / "ParameterList.json", encoding="utf-8") as f:
        rows = json.load(f)["list"]
    return {int(r["id"]): str(r.get("param", "")) for r in rows}


def read_trace(path, record, params):
    race = result = None
    try:
        with open(path, encoding="utf-8") as f:
            for line in f:
                try:
                    event = json.loads(line)
                except json.JSONDecodeError:
                    continue
                kind = event.get("type")
                if kind == "race" and race is None:
                    race = event
                elif kind == "result" and result is None:
                    result = event
                elif kind == "log" and event.get("level") == "error":
                    record.error_lines += 1
    except OSError:
        return record
    if race is not None and (race.get("stage") != record.stage or race.get("npcs") != record.npcs):
        record.wrong_race = True
        race = None
    if race is not None:
        record.finished = True
        record.frames = int(race.get("frames", round(race["time"] * FPS)))
        record.time = float(race["time"])
        record.place = int(race["place"])
        record.coins = int(race["coins"])
        record.falls = int(race.get("falls", 0))
        record.stuck = int(race.get("stuck", 0))
        record.racers = race.get("racers", [])
    if result is not None:
        record.points = int(result["points"])
        record.reward = bool(result.get("reward", False))
        record.points_from = "result"
    elif race is not None:
        record.points = computed_points(params, record.place, record.coins)
        record.points_from = "computed"
    return record


@dataclass
class Driver:
    """How each game process is started: the binary, the resource tree and who plays."""

    binary: str
    assets_dir: str
    work_dir: str
    mode: str  # "autoplay", "autoplay:STYLE" (a scripted player of the bot) or "script"
    script_frames: int = 3000
    keep: bool = False

    def command(self, run, data_dir, trace):
        cmd = [self.binary, "--headless", "--seed", str(run.seed), "--data-dir", str(data_dir),
               "--trace", str(trace), "--assets", self.assets_dir]
        if self.mode.startswith("autoplay"):
            cmd += ["--autoplay", "--autoplay-races", "1"]
            if ":" in self.mode:
                cmd += ["--autoplay-player", self.mode.split(":", 1)[1]]
        else:
            script = Path(data_dir) / "input.txt"
            script.write_text(rhythm_script(self.script_frames), encoding="utf-8")
            cmd += ["--frames", str(self.script_frames), "--input", str(script)]
        return cmd

    def play(self, run, last_normal_stage, params, timeout=600):
        data_dir = Path(self.work_dir) / run.name
        shutil.rmtree(data_dir, ignore_errors=True)
        write_save(data_dir, save_record(run, last_normal_stage))
        trace = data_dir / "trace.jsonl"
        try:
            done = subprocess.run(self.command(run, data_dir, trace), stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL, timeout=timeout, check=False)
            code = done.returncode
        except subprocess.TimeoutExpired:
            code = -1
        record = RaceRecord(run.stage, run.bonus, run.npcs, run.seed, code)
        read_trace(trace, record, params)
        if not self.keep:
            shutil.rmtree(data_dir, ignore_errors=True)
        return record


def write_parameters_with(source, target, values):
    """A copy of the parameter table `source` with some rows' values replaced ({id: text})."""
    with open(source, encoding="utf-8") as f:
        doc = json.load(f)
    for row in doc["list"]:
        if int(row["id"]) in values:
            row["param"] = values[int(row["id"])]
    with open(target, "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=4)
        f.write("\n")


def asset_tree_with_parameters(assets_dir, parameter_file, into):
    """A resource tree like `assets_dir` but with another parameter table (links, no copies)."""
    into = Path(into)
    shutil.rmtree(into, ignore_errors=True)
    into.mkdir(parents=True)
    src = Path(assets_dir).resolve()
    for entry in src.iterdir():
        if entry.name != "GameData":
            os.symlink(entry, into / entry.name)
    (into / "GameData").mkdir()
    for entry in (src / "GameData").iterdir():
        if entry.name != "ParameterList.json":
            os.symlink(entry, into / "GameData" / entry.name)
    shutil.copyfile(parameter_file, into / "GameData" / "ParameterList.json")
    return str(into)
