#!/usr/bin/python3
"""The balance report's main path on a tiny run: one race per course, one rival, one scripted
player, no script, probes or sessions, into a temporary folder. Its tables must name every course of the stage
table and the plots must be drawn.

  test_balance.py SLIDERUN_BINARY
"""
import json
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent.parent
BINARY = None


def tiny_run(work, *extra):
    docs = Path(work) / "docs"
    run = subprocess.run(
        [sys.executable, str(HERE / "balance.py"), "--races", "1", "--bonus-races", "1",
         "--script-races", "0", "--strategy-races", "1", "--strategies", "hint",
         "--probe-races", "0", "--sessions", "0",
         "--max-npcs", "1", "--jobs", "2", "--seed", "3", "--compare", "",
         "--binary", BINARY, "--data", str(Path(work) / "data"), "--docs", str(docs), *extra],
        capture_output=True, text=True, timeout=240)
    return run, docs


class TinyBalanceRun(unittest.TestCase):
    def test_a_tiny_run_renders_every_table_and_plot(self):
        with tempfile.TemporaryDirectory() as work:
            run, docs = tiny_run(work)
            self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
            report = (docs / "balance.md").read_text(encoding="utf-8")
            for heading in ("## The player's place", "## Race time per course", "## Bonus stages",
                            "## How each behaviour type places",
                            "## Skill: the scripted players"):
                self.assertIn(heading, report)
            with open(ROOT / "assets" / "GameData" / "StageList.json", encoding="utf-8") as f:
                stages = json.load(f)["list"]
            for stage in stages:
                self.assertRegex(report, rf"\n\| Stage {stage['id']} \| 1 \|",
                                 f"no table row for stage {stage['id']}")
            plots = sorted(p.name for p in docs.rglob("*.png"))
            self.assertIn("race_time_per_course.png", plots)
            self.assertIn("strategies.png", plots)
            for plot in docs.rglob("*.png"):
                self.assertGreater(plot.stat().st_size, 1000, plot.name)

    def test_listed_courses_are_the_only_ones_raced(self):
        with tempfile.TemporaryDirectory() as work:
            run, docs = tiny_run(work, "--courses", "2,5")
            self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
            with open(Path(work) / "data" / "hint_races.csv", encoding="utf-8") as f:
                stages = {line.split(",")[0] for line in list(f)[1:]}
            self.assertEqual(stages, {"2", "5"})
            self.assertIn("Only stages 2,5 were raced.",
                          (docs / "balance.md").read_text(encoding="utf-8"))
            unknown, _ = tiny_run(work, "--courses", "99")
            self.assertNotEqual(unknown.returncode, 0)
            self.assertIn("no stage 99", unknown.stderr)


if __name__ == "__main__":
    try:
        import matplotlib  # noqa: F401
    except ImportError:
        print("skipped: this Python has no matplotlib (python3-matplotlib)")
        sys.exit(77)
    BINARY = sys.argv.pop(1)
    unittest.main()
