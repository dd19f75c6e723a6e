#!/usr/bin/env python3
"""Checks what a soak run left (see run_soak.py) and prints its summary.

For every data folder, session by session:
- the game process ended with exit code 0 and played the races it was asked for;
- its stderr holds no sanitizer report and no error line, its trace no error-level log line;
- the balance moves only as the trace says: each purchase (`spend`) lowers it by its price and
  each result's payment (`result`) raises it by its points, each event naming the balance it
  left; play counts go up by one per result;
- every result was saved (a save follows it in the same session), and pays the race just run
  (the `race` event at the goal names the same stage and place);
- the save after each session, and the last one, is a version-5 JSON record whose counters and
  coins match the races traced up to the session's last save:
  playNum = results, winNum = first places, loseNum = the other places (so winNum + loseNum =
  playNum), coin = sum of result points - sum of purchase prices, totalCoin = sum of points;
- the races keep the stage cycle across the sessions (two races on stage 1, two on another
  course, a bonus stage, and again), which only holds when every session resumed where the
  last one saved.
Anything after a session's last save is lost when the game ends (nothing is saved at quit), so
the next session starts from the state at that save.

Exit code 0 when everything holds, 1 on any failure, 2 when there is nothing to check.
"""

import json
import sys
from dataclasses import dataclass, field
from pathlib import Path

SAVE_VERSION = 5
STAGE_TABLE = Path(__file__).resolve().parents[2] / "assets/GameData/StageList.json"
SANITIZER_PATTERNS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                      "SUMMARY: ")
# How many reasons a folder lists before it only counts them.
REASONS_SHOWN = 5


@dataclass
class Progress:
    """What the save should hold: the counts of the traced races and purchases."""
    coin: int = 0
    play_num: int = 0
    points: int = 0
    prices: int = 0
    wins: int = 0
    losses: int = 0
    stages: list = field(default_factory=list)  # the stage of each result, in order

    def copy(self):
        fields = vars(self).copy()
        fields["stages"] = list(self.stages)
        return Progress(**fields)


@dataclass
class Counts:
    races: int = 0
    sessions: int = 0
    sanitizer: dict = field(default_factory=lambda: {p: 0 for p in SANITIZER_PATTERNS})
    trace_errors: int = 0
    stderr_errors: int = 0
    nonzero_exits: int = 0
    unsaved_spends: int = 0
    payments: int = 0
    first_places: int = 0
    rewards: int = 0
    purchases: int = 0
    peak_rss: list = field(default_factory=list)  # (races of the session, peak RSS in kB)


def scan_stderr(path, counts, reasons, session):
    """Counts sanitizer reports and error lines (log errors, and any line not from the log)."""
    if not path.exists():
        reasons.append(f"session {session}: no stderr file")
        return
    lines = path.read_text(errors="replace").splitlines()
    found = {p: sum(p in line for line in lines) for p in SANITIZER_PATTERNS}
    for pattern, count in found.items():
        counts.sanitizer[pattern] += count
    if any(found.values()):
        first = next(line for line in lines if any(p in line for p in SANITIZER_PATTERNS))
        reasons.append(f"session {session}: sanitizer report: {first.strip()}")
        return  # its other lines are the report's own
    errors = [line for line in lines if line.strip() and not line.startswith("[info]")]
    counts.stderr_errors += len(errors)
    if errors:
        reasons.append(f"session {session}: {len(errors)} error lines on stderr, first: "
                       f"{errors[0].strip()}")


def read_trace(path, reasons, session):
    events = []
    for number, line in enumerate(path.read_text(errors="replace").splitlines(), start=1):
        try:
            event = json.loads(line)
        except json.JSONDecodeError:
            reasons.append(f"session {session}: trace line {number} is not JSON")
            continue
        if isinstance(event, dict):
            events.append(event)
    return events


def follow_trace(events, live, counts, reasons, session):
    """Follows the balance through one session's events; returns (results, state at last save).

    Reasons about the balance and the counters go to `reasons`."""
    saved = live.copy()
    results = 0
    unsaved_result = None
    unsaved_spends = 0
    for event in events:
        kind, frame = event.get("type"), event.get("frame")
        at = f"session {session} frame {frame}"
        try:
            if kind == "spend":
                live.coin -= event["price"]
                live.prices += event["price"]
                unsaved_spends += 1
                counts.purchases += 1
                if event["coin"] != live.coin:
                    reasons.append(f"{at}: a purchase of {event['price']} left {event['coin']}, "
                                   f"expected {live.coin}")
                    live.coin = event["coin"]
            elif kind == "result":
                results += 1
                live.play_num += 1
                live.stages.append(event["stage"])
                counts.payments += 1
                counts.first_places += event["place"] == 1
                counts.rewards += bool(event["reward"])
                live.coin += event["points"]
                live.points += event["points"]
                if event["place"] == 1:
                    live.wins += 1
                else:
                    live.losses += 1
                if event["coin"] != live.coin:
                    reasons.append(f"{at}: a payment of {event['points']} left {event['coin']}, "
                                   f"expected {live.coin}")
                    live.coin = event["coin"]
                if event["play_num"] != live.play_num:
                    reasons.append(f"{at}: play {event['play_num']}, expected {live.play_num}")
                    live.play_num = event["play_num"]
                unsaved_result = frame
            elif kind == "save":
                saved = live.copy()
                unsaved_result = None
                unsaved_spends = 0
        except (KeyError, TypeError):
            reasons.append(f"{at}: a {kind} event without its fields: {event}")
    if unsaved_result is not None:
        reasons.append(f"session {session}: the result at frame {unsaved_result} was never saved")
    counts.unsaved_spends += unsaved_spends
    return results, saved


def match_races(events, faults, session, ended_normally):
    """Each result pays the race just run: the `race` event at its goal names the same stage and
    place. Checked when the trace has race events."""
    if not any(e.get("type") == "race" for e in events):
        return
    pending = None
    for event in events:
        kind, frame = event.get("type"), event.get("frame")
        if kind == "race":
            if pending is not None:
                faults.append(f"session {session}: the race at frame {pending.get('frame')} had "
                              f"no result")
            pending = event
        elif kind == "result":
            if pending is None:
                faults.append(f"session {session} frame {frame}: a result without a race")
            elif (pending.get("stage"), pending.get("place")) != \
                    (event.get("stage"), event.get("place")):
                faults.append(f"session {session} frame {frame}: the result pays stage "
                              f"{event.get('stage')} place {event.get('place')}, the race was "
                              f"stage {pending.get('stage')} place {pending.get('place')}")
            pending = None
    if pending is not None and ended_normally:
        faults.append(f"session {session}: the race at frame {pending.get('frame')} had no result")


def count_trace_errors(events, counts, faults, session):
    errors = [e for e in events if e.get("type") == "log" and e.get("level") == "error"]
    counts.trace_errors += len(errors)
    if errors:
        faults.append(f"session {session}: {len(errors)} error lines in the trace, first at "
                      f"frame {errors[0].get('frame')}: {errors[0].get('message', errors[0])}")


def bonus_stages(table=STAGE_TABLE):
    """The ids of the bonus stages in the stage table; None when the table cannot be read."""
    try:
        rows = json.loads(Path(table).read_text())["list"]
        return {row["id"] for row in rows if row.get("is_bonus")}
    except (OSError, ValueError, KeyError, TypeError):
        return None


def check_stage_cycle(stages, bonus, reasons):
    """The races of a folder from a new save keep the rhythm that survives every reload: stage 1
    twice, then another normal course twice, then a bonus stage; from there a normal course that
    is neither the bonus stage nor the last normal one, and again."""
    for index, stage in enumerate(stages):
        position = index % 5
        play = index + 1
        previous = stages[index - 1] if index else None
        if position == 4:
            wanted, ok = "a bonus stage", stage in bonus
        elif stage in bonus:
            wanted, ok = "a normal stage", False
        elif index == 0:
            wanted, ok = "stage 1", stage == 1
        elif position in (1, 3):
            wanted, ok = f"stage {previous} again", stage == previous
        elif position == 2:
            wanted, ok = f"a course other than {previous}", stage != previous
        else:  # after a bonus stage
            wanted, ok = f"a course other than {stages[index - 2]}", stage != stages[index - 2]
        if not ok:
            reasons.append(f"play {play} raced stage {stage}, the stage cycle wants {wanted} "
                           f"(stages so far: {stages[max(0, index - 5):index + 1]})")
            return


def check_save(path, expected, reasons, label):
    """The save file against the traced progress; True when it is consistent."""
    before = len(reasons)
    try:
        save = json.loads(path.read_text())
    except (OSError, UnicodeDecodeError, json.JSONDecodeError) as error:
        reasons.append(f"{label}: does not load as JSON ({error})")
        return False
    if not isinstance(save, dict):
        reasons.append(f"{label}: not a JSON object")
        return False
    wanted = {
        "version": SAVE_VERSION,
        "playNum": expected.play_num,
        "winNum": expected.wins,
        "loseNum": expected.losses,
        "coin": expected.coin,
        "totalCoin": expected.points,
    }
    for key, value in wanted.items():
        if save.get(key) != value:
            reasons.append(f"{label}: \"{key}\" is {save.get(key)}, expected {value}")
    if (isinstance(save.get("winNum"), int) and isinstance(save.get("loseNum"), int) and
            save["winNum"] + save["loseNum"] != save.get("playNum")):
        reasons.append(f"{label}: winNum + loseNum = {save['winNum'] + save['loseNum']}, "
                       f"playNum {save.get('playNum')}")
    if expected.coin != expected.points - expected.prices:
        reasons.append(f"{label}: the traced balance {expected.coin} is not points "
                       f"{expected.points} - purchases {expected.prices}")
    return len(reasons) == before


def check_folder(folder, counts, bonus):
    """Returns (faults of the runs, inconsistencies of the saves) of one data folder."""
    faults, saves = [], []
    try:
        sessions = json.loads((folder / "sessions.json").read_text())
    except (OSError, json.JSONDecodeError):
        return ["no readable sessions.json"], []
    live = Progress()
    for session in sorted(sessions, key=lambda s: s["session"]):
        number = session["session"]
        counts.sessions += 1
        if session.get("peak_rss_kb"):
            counts.peak_rss.append((session["races"], session["peak_rss_kb"]))
        if session["exit"] != 0:
            counts.nonzero_exits += 1
            faults.append(f"session {number} (seed {session['seed']}): exit code "
                          f"{session['exit']}")
        scan_stderr(folder / f"stderr-{number}.txt", counts, faults, number)
        trace = folder / f"trace-{number}.jsonl"
        if not trace.exists():
            faults.append(f"session {number}: no trace")
            continue
        events = read_trace(trace, faults, number)
        count_trace_errors(events, counts, faults, number)
        match_races(events, faults, number, session["exit"] == 0)
        results, live = follow_trace(events, live, counts, saves, number)
        if session["exit"] == 0 and results != session["races"]:
            faults.append(f"session {number}: {results} results, {session['races']} races asked")
        snapshot = folder / f"save-after-{number}.json"
        if live.play_num or snapshot.exists():
            check_save(snapshot, live, saves, f"save after session {number}")
    counts.races += live.play_num
    if live.play_num or (folder / "DataBase" / "save.json").exists():
        check_save(folder / "DataBase" / "save.json", live, saves, "save")
    check_stage_cycle(live.stages, bonus, saves)
    return faults, saves


def print_peak_rss(samples):
    """Peak RSS of the game processes, and its mean by the races a process played: a session
    that keeps what it no longer needs grows with its races."""
    if not samples:
        return
    by_races = {}
    for races, kb in samples:
        by_races.setdefault(races, []).append(kb)
    means = ", ".join(f"{races} races {sum(v) / len(v) / 1024:.0f} MB"
                      for races, v in sorted(by_races.items()))
    values = [kb for _, kb in samples]
    print(f"peak RSS per game process: {min(values) / 1024:.0f} to {max(values) / 1024:.0f} MB; "
          f"mean by session length: {means}")


def print_reasons(title, entries):
    for name, reasons in entries:
        print(f"  {name} {title}:")
        for reason in reasons[:REASONS_SHOWN]:
            print(f"    {reason}")
        if len(reasons) > REASONS_SHOWN:
            print(f"    ... and {len(reasons) - REASONS_SHOWN} more")


def report(run, folders, counts, faults, saves):
    asked = run.get("races", "?")
    print(f"soak: {counts.races} of {asked} races played in {len(folders)} data folders "
          f"({counts.sessions} sessions)")
    wall = run.get("wall_seconds")
    if wall:
        print(f"wall time {wall:.1f} s, {counts.races / wall:.2f} races/s "
              f"({run.get('jobs', '?')} jobs)")
    print("sanitizer reports: " +
          ", ".join(f"\"{p.strip()}\" {n}" for p, n in counts.sanitizer.items()))
    print(f"error lines: {counts.trace_errors} in traces, {counts.stderr_errors} on stderr")
    print(f"nonzero exit codes: {counts.nonzero_exits}")
    print(f"traced: {counts.payments} results paid ({counts.first_places} first places, "
          f"{counts.rewards} with the reward), {counts.purchases} purchases")
    print_peak_rss(counts.peak_rss)
    if counts.unsaved_spends:
        print(f"purchases after a session's last save (lost at quit, as the game does): "
              f"{counts.unsaved_spends}")
    print(f"saves: {len(folders) - len(saves)} consistent, {len(saves)} inconsistent")
    print_reasons("(inconsistent save)", saves)
    print_reasons("(faults)", faults)


def main(argv):
    soak_dir = Path(argv[0] if argv else Path(__file__).resolve().parents[2] / "build/soak")
    folders = sorted(p for p in soak_dir.glob("folder-*") if p.is_dir())
    if not folders:
        print(f"soak: nothing to check in {soak_dir}", file=sys.stderr)
        return 2
    try:
        run = json.loads((soak_dir / "run.json").read_text())
    except (OSError, json.JSONDecodeError):
        run = {}
    bonus = bonus_stages()
    if not bonus:
        print(f"soak: no bonus stage in {STAGE_TABLE}, so no stage cycle to check", file=sys.stderr)
        return 2
    counts = Counts()
    faults, saves = [], []
    for folder in folders:
        folder_faults, folder_saves = check_folder(folder, counts, bonus)
        if folder_faults:
            faults.append((folder.name, folder_faults))
        if folder_saves:
            saves.append((folder.name, folder_saves))
    if not run:
        faults.append(("run", ["no run.json: the run did not finish"]))
    elif counts.races != run.get("races"):
        faults.append(("run", [f"{counts.races} races played, {run.get('races')} asked"]))
    report(run, folders, counts, faults, saves)
    failed = bool(faults or saves)
    print("soak: FAILED" if failed else "soak: OK")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
