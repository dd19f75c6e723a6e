#!/usr/bin/env python3
"""The soak checker against small soak folders: a consistent one, and one fault at a time."""

import contextlib
import copy
import io
import json
import os
import sys
import tempfile
import unittest
from pathlib import Path

sys.dont_write_bytecode = True  # nothing left beside the sources
sys.path.insert(0, str(Path(__file__).resolve().parent))
import check_soak  # noqa: E402
import run_soak  # noqa: E402


def result(frame, points, coin, play_num, place=1, stage=1):
    return {"frame": frame, "type": "result", "stage": stage, "place": place, "points": points,
            "reward": False, "coin": coin, "play_num": play_num}


def race(frame, place=1, stage=1):
    return {"frame": frame, "type": "race", "stage": stage, "bonus": False, "npcs": 2, "time": 30.0,
            "place": place, "coins": 3, "racers": []}


def save_event(frame):
    return {"frame": frame, "type": "save", "path": "DataBase/save.json"}


def save_record(coin, total, play, wins, losses):
    return {"version": 5, "coin": coin, "totalCoin": total, "playNum": play, "winNum": wins,
            "loseNum": losses}


# Two sessions of one data folder. The first wins 500, buys for 300, loses for 200 and then
# buys for 100 after its last save (lost when the game ends); the second starts from the saved
# 400 and wins 600 on the next course of the cycle.
CONSISTENT = {
    "sessions": [
        {"session": 1, "seed": 1, "races": 2, "exit": 0},
        {"session": 2, "seed": 2, "races": 1, "exit": 0},
    ],
    "traces": [
        [
            {"frame": 1, "type": "log", "level": "info", "message": "SlideRun started"},
            race(1100),
            result(1200, 500, 500, 1),
            save_event(1250),
            {"frame": 1400, "type": "spend", "price": 300, "coin": 200},
            race(2500, place=3),
            result(2600, 200, 400, 2, place=3),
            save_event(2650),
            {"frame": 2700, "type": "spend", "price": 100, "coin": 300},
        ],
        [
            result(1300, 600, 1000, 3, stage=3),
            save_event(1350),
        ],
    ],
    "stderr": ["[info] SlideRun started\n", "[info] SlideRun started\n"],
    "saves_after": [save_record(400, 700, 2, 1, 1), save_record(1000, 1300, 3, 2, 1)],
    "save": save_record(1000, 1300, 3, 2, 1),
}


def write_soak(root, folder, races=3):
    path = root / "folder-0000"
    (path / "DataBase").mkdir(parents=True)
    (path / "sessions.json").write_text(json.dumps(folder["sessions"]))
    for number, events in enumerate(folder["traces"], start=1):
        (path / f"trace-{number}.jsonl").write_text("".join(json.dumps(e) + "\n" for e in events))
        (path / f"stderr-{number}.txt").write_text(folder["stderr"][number - 1])
        snapshot = folder["saves_after"][number - 1]
        (path / f"save-after-{number}.json").write_text(json.dumps(snapshot))
    save = folder["save"]
    text = save if isinstance(save, str) else json.dumps(save)
    (path / "DataBase" / "save.json").write_text(text)
    (root / "run.json").write_text(json.dumps({"races": races, "jobs": 1, "wall_seconds": 2.0}))


def run_checker(folder, races=3):
    with tempfile.TemporaryDirectory() as root:
        write_soak(Path(root), folder, races)
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            code = check_soak.main([root])
        return code, out.getvalue()


def changed(change):
    folder = copy.deepcopy(CONSISTENT)
    change(folder)
    return folder


def set_in(target, key, value):
    target[key] = value


class CheckerTest(unittest.TestCase):
    def test_a_consistent_soak_passes_with_its_summary(self):
        code, out = run_checker(CONSISTENT)
        self.assertEqual(code, 0, out)
        self.assertIn("3 of 3 races played in 1 data folders (2 sessions)", out)
        self.assertIn("1.50 races/s", out)
        self.assertIn("error lines: 0 in traces, 0 on stderr", out)
        self.assertIn("saves: 1 consistent, 0 inconsistent", out)
        self.assertIn("purchases after a session's last save", out)
        self.assertTrue(out.rstrip().endswith("soak: OK"), out)

    def test_each_fault_fails_the_soak_with_its_reason(self):
        leak = ("==7==ERROR: LeakSanitizer: detected memory leaks\n"
                "SUMMARY: AddressSanitizer: 24 byte(s) leaked in 1 allocation(s).\n")
        cases = [
            ("coin off by one", lambda f: set_in(f["save"], "coin", 1001), '"coin" is 1001'),
            ("another version", lambda f: set_in(f["save"], "version", 4), '"version" is 4'),
            ("a race not counted", lambda f: set_in(f["save"], "playNum", 2), '"playNum" is 2'),
            ("wins and losses do not add up", lambda f: set_in(f["save"], "loseNum", 2),
             "winNum + loseNum = 4"),
            ("total without the points", lambda f: set_in(f["save"], "totalCoin", 1000),
             '"totalCoin" is 1000'),
            ("the save does not load", lambda f: set_in(f, "save", '{"version": 5,'),
             "does not load as JSON"),
            ("a snapshot between sessions is off",
             lambda f: set_in(f["saves_after"][0], "coin", 500), "save after session 1"),
            ("the second session started from a reset save",
             lambda f: set_in(f["traces"][1][0], "coin", 600), "a payment of 600 left 600"),
            ("a purchase took the wrong amount",
             lambda f: set_in(f["traces"][0][4], "coin", 250), "a purchase of 300 left 250"),
            ("a play count skipped", lambda f: set_in(f["traces"][1][0], "play_num", 4),
             "play 4, expected 3"),
            ("a result never saved", lambda f: f["traces"][1].pop(), "was never saved"),
            ("a race missing", lambda f: set_in(f["sessions"][1], "races", 2),
             "1 results, 2 races asked"),
            ("a crash", lambda f: set_in(f["sessions"][0], "exit", -6), "exit code -6"),
            ("an error log line", lambda f: f["traces"][0].append(
                {"frame": 9, "type": "log", "level": "error", "message": "ERROR cant load x"}),
             "1 error lines in the trace"),
            ("an error on stderr", lambda f: set_in(f["stderr"], 1, "[error] stuck on Title\n"),
             "1 error lines on stderr"),
            ("a stray line on stderr", lambda f: set_in(f["stderr"], 0, "terminate called\n"),
             "first: terminate called"),
            ("a leak", lambda f: set_in(f["stderr"], 0, leak), "sanitizer report"),
            ("undefined behaviour", lambda f: set_in(
                f["stderr"], 1, "a.cpp:3:5: runtime error: signed integer overflow\n"),
             "runtime error: signed integer overflow"),
            ("a result for another place than its race",
             lambda f: set_in(f["traces"][0][5], "place", 2),
             "the result pays stage 1 place 3, the race was stage 1 place 2"),
            ("a race without its result", lambda f: f["traces"][0].insert(
                3, race(1300)), "the race at frame 1300 had no result"),
            ("the course kept after two races",
             lambda f: set_in(f["traces"][1][0], "stage", 1),
             "play 3 raced stage 1, the stage cycle wants a course other than 1"),
            ("a bonus stage out of turn", lambda f: set_in(f["traces"][1][0], "stage", 5),
             "play 3 raced stage 5, the stage cycle wants a normal stage"),
            ("a malformed event", lambda f: f["traces"][0].insert(
                1, {"frame": 5, "type": "spend"}), "a spend event without its fields"),
        ]
        for name, change, reason in cases:
            with self.subTest(name):
                code, out = run_checker(changed(change))
                self.assertEqual(code, 1, out)
                self.assertIn(reason, out)
                self.assertTrue(out.rstrip().endswith("soak: FAILED"), out)

    def test_sanitizer_reports_are_counted_by_kind(self):
        leak = ("==7==ERROR: LeakSanitizer: detected memory leaks\n"
                "SUMMARY: AddressSanitizer: 24 byte(s) leaked in 1 allocation(s).\n")
        _, out = run_checker(changed(lambda f: set_in(f["stderr"], 0, leak)))
        self.assertIn('"ERROR: LeakSanitizer" 1', out)
        self.assertIn('"SUMMARY:" 1', out)
        self.assertIn('"ERROR: AddressSanitizer" 0', out)

    def test_fewer_races_than_asked_fail_the_run(self):
        code, out = run_checker(CONSISTENT, races=4)
        self.assertEqual(code, 1)
        self.assertIn("3 races played, 4 asked", out)


class StageCycleTest(unittest.TestCase):
    def test_the_cycle_of_two_courses_and_a_bonus_stage_holds_over_many_races(self):
        cases = [
            ([1, 1, 8, 8, 6, 10, 10, 4, 4, 5, 2], None),
            ([1, 1, 8, 8, 6, 10], None),
            ([2], "play 1 raced stage 2, the stage cycle wants stage 1"),
            ([1, 2], "play 2 raced stage 2, the stage cycle wants stage 1 again"),
            ([1, 1, 8, 8, 2], "play 5 raced stage 2, the stage cycle wants a bonus stage"),
            ([1, 1, 8, 8, 6, 8], "play 6 raced stage 8, the stage cycle wants a course other "
                                 "than 8"),
            ([1, 1, 8, 8, 6, 10, 5], "play 7 raced stage 5, the stage cycle wants a normal"),
        ]
        for stages, reason in cases:
            with self.subTest(stages=stages):
                reasons = []
                check_soak.check_stage_cycle(stages, {5, 6}, reasons)
                if reason is None:
                    self.assertEqual(reasons, [])
                else:
                    self.assertEqual(len(reasons), 1, reasons)
                    self.assertIn(reason, reasons[0])

    def test_the_checker_reads_the_bonus_stages_of_the_shipped_table(self):
        bonus = check_soak.bonus_stages()
        self.assertTrue(bonus, "without them the cycle goes unchecked")
        self.assertNotIn(1, bonus, "the first race is on stage 1, a normal stage")


# A stand-in for the game with the runner's command line: pays 100 points a race on the stage
# cycle's courses, carrying the balance and play count over in the data folder's save. The
# environment can make it crash at a given play or hang.
FAKE_GAME = """
import json, os, sys, time
from pathlib import Path
args = sys.argv[1:]
races = int(args[args.index("--autoplay-races") + 1])
folder = Path(args[args.index("--data-dir") + 1])
save_path = folder / "DataBase" / "save.json"
save = json.loads(save_path.read_text()) if save_path.exists() else {"coin": 0, "playNum": 0}
cycle = [1, 1, 3, 3, 5]
with open(args[args.index("--trace") + 1], "w") as trace:
    for race in range(races):
        if os.environ.get("FAKE_HANG"):
            time.sleep(60)
        play = save["playNum"] + 1
        if str(play) == os.environ.get("FAKE_CRASH_AT"):
            os.abort()
        save = {"version": 5, "coin": save["coin"] + 100, "totalCoin": 100 * play,
                "playNum": play, "winNum": play, "loseNum": 0}
        trace.write(json.dumps({"frame": race, "type": "result", "stage": cycle[(play - 1) % 5],
                                "place": 1, "points": 100, "reward": False,
                                "coin": save["coin"], "play_num": play}) + "\\n")
        save_path.parent.mkdir(exist_ok=True)
        save_path.write_text(json.dumps(save))
        trace.write(json.dumps({"frame": race, "type": "save", "path": str(save_path)}) + "\\n")
print("[info] fake game", file=sys.stderr)
"""


class RunnerTest(unittest.TestCase):
    def soak(self, root, env=None, races=7):
        game = Path(root) / "game.py"
        game.write_text(f"#!{sys.executable}\n" + FAKE_GAME)
        game.chmod(0o755)
        old = dict(os.environ)
        os.environ.update(env or {})
        try:
            args = ["--races", str(races), "--jobs", "2", "--folder-races", "5",
                    "--dir", f"{root}/soak", "--game", str(game)]
            with contextlib.redirect_stdout(io.StringIO()):
                self.assertEqual(run_soak.main(args), 0)
            out = io.StringIO()
            with contextlib.redirect_stdout(out):
                code = check_soak.main([f"{root}/soak"])
        finally:
            os.environ.clear()
            os.environ.update(old)
        return code, out.getvalue()

    def test_sessions_of_a_folder_carry_its_save_over(self):
        with tempfile.TemporaryDirectory() as root:
            code, out = self.soak(root)
            self.assertEqual(code, 0, out)
            self.assertIn("7 of 7 races played in 2 data folders (4 sessions)", out)
            sessions = json.loads((Path(root) / "soak/folder-0001/sessions.json").read_text())
            self.assertEqual([s["races"] for s in sessions], [1, 1])
            self.assertTrue(all(s["peak_rss_kb"] > 0 for s in sessions))

    def test_a_crash_is_recorded_with_its_signal(self):
        with tempfile.TemporaryDirectory() as root:
            code, out = self.soak(root, {"FAKE_CRASH_AT": "3"}, races=5)
            self.assertEqual(code, 1, out)
            self.assertIn("exit code -6", out)

    def test_a_hung_game_is_stopped_and_recorded(self):
        limits = run_soak.SESSION_START_LIMIT, run_soak.SECONDS_PER_RACE_LIMIT
        run_soak.SESSION_START_LIMIT, run_soak.SECONDS_PER_RACE_LIMIT = 0.5, 0.5
        try:
            with tempfile.TemporaryDirectory() as root:
                code, out = self.soak(root, {"FAKE_HANG": "1"}, races=1)
        finally:
            run_soak.SESSION_START_LIMIT, run_soak.SECONDS_PER_RACE_LIMIT = limits
        self.assertEqual(code, 1, out)
        self.assertIn("exit code timeout", out)


class PlanTest(unittest.TestCase):
    def test_the_plan_plays_every_race_once_in_sessions_of_at_least_one(self):
        for races, folder_races, sessions in [(1000, 10, 2), (7, 10, 2), (1, 10, 2),
                                              (23, 10, 3), (5, 1, 2), (12, 5, 1)]:
            with self.subTest(races=races, folder_races=folder_races, sessions=sessions):
                folders = run_soak.plan(races, folder_races, sessions)
                self.assertEqual(sum(sum(sizes) for _, sizes in folders), races)
                for _, sizes in folders:
                    self.assertTrue(all(size >= 1 for size in sizes), sizes)
                    self.assertLessEqual(sum(sizes), folder_races)

    def test_second_sessions_start_at_every_point_of_the_stage_cycle(self):
        starts = {sizes[0] % 5 for _, sizes in run_soak.plan(1000, 10, 2)}
        self.assertEqual(starts, {0, 1, 2, 3, 4})


if __name__ == "__main__":
    unittest.main()
