#!/usr/bin/python3
"""The balance report: many headless races per course and field size, in parallel processes,
summarised as CSV files, plots and docs/balance.md.

Players: the autoplay bot (a good player: it steers along the course and releases full charges
on straights), the bot's scripted newcomers that never steer (`--autoplay-player` hint, nocharge,
taps, edge: what skill is worth) and a fixed-rhythm input script (a finger that charges on a beat
and always pushes the same way).

    tools/balance/balance.py [--races N] [--script-races N] [--jobs J] [--compare TABLE] ...

Every option has an environment twin (BALANCE_RACES, BALANCE_JOBS, ...), which `make balance`
passes on. The same options give the same numbers: each run's seed depends only on its course,
field size and number.
"""

import argparse
import csv
import os
import pickle
import sys
import time
from concurrent.futures import ThreadPoolExecutor, as_completed
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

import report  # noqa: E402
import runs  # noqa: E402
import sessions  # noqa: E402

ROOT = HERE.parent.parent


def env_default(name, default, kind=str):
    value = os.environ.get(name, "")
    return kind(value) if value != "" else default


def parse_args(argv):
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--races", type=int, default=env_default("BALANCE_RACES", 120, int),
                   help="bot races per normal course and field size")
    p.add_argument("--bonus-races", type=int, default=env_default("BALANCE_BONUS_RACES", 60, int),
                   help="bot races per bonus stage")
    p.add_argument("--script-races", type=int,
                   default=env_default("BALANCE_SCRIPT_RACES", 60, int),
                   help="races per normal course and field size with the fixed-rhythm script "
                        "(0: none)")
    p.add_argument("--strategy-races", type=int,
                   default=env_default("BALANCE_STRATEGY_RACES", 40, int),
                   help="races per normal course and field size for each scripted player, and "
                        "per bonus stage (0: none)")
    p.add_argument("--strategies", default=env_default("BALANCE_STRATEGIES",
                                                       ",".join(report.STRATEGIES)),
                   help="the scripted players raced, comma-separated")
    p.add_argument("--probe-races", type=int,
                   default=env_default("BALANCE_PROBE_RACES", 20, int),
                   help="races per course and field with each behaviour type alone, for each "
                        "player (0: none)")
    p.add_argument("--courses", default=env_default("BALANCE_COURSES", ""),
                   help="race only these stage ids, comma-separated (bonus stages too; "
                        "'' races every stage)")
    p.add_argument("--max-npcs", type=int, default=env_default("BALANCE_MAX_NPCS", 4, int))
    p.add_argument("--sessions", type=int, default=env_default("BALANCE_SESSIONS", 24, int),
                   help="long bot sessions from a fresh save")
    p.add_argument("--session-races", type=int,
                   default=env_default("BALANCE_SESSION_RACES", 20, int))
    p.add_argument("--jobs", type=int, default=env_default("BALANCE_JOBS", os.cpu_count() or 4, int))
    p.add_argument("--seed", type=int, default=env_default("BALANCE_SEED", 1, int),
                   help="base of every run's seed")
    p.add_argument("--binary", default=env_default("BALANCE_BINARY",
                                                   str(ROOT / "build/release/src/sliderun")))
    p.add_argument("--assets", default=env_default("BALANCE_ASSETS", str(ROOT / "assets")))
    p.add_argument("--params", default=env_default("BALANCE_PARAMS", ""),
                   help="race with this parameter table instead of the shipped one")
    p.add_argument("--compare", default=env_default("BALANCE_COMPARE", ""),
                   help="also race both players' grids with this parameter table, as 'before'")
    p.add_argument("--data", default=env_default("BALANCE_DATA", str(ROOT / "build/balance")),
                   help="folder for the CSV files and the runs' data folders")
    p.add_argument("--docs", default=env_default("BALANCE_DOCS", str(ROOT / "docs")),
                   help="folder of balance.md and balance/*.png; '' writes no report")
    p.add_argument("--keep", action="store_true", help="keep every run's data folder and trace")
    p.add_argument("--report-only", action="store_true",
                   help="write the report again from the last run's results (no racing)")
    return p.parse_args(argv)


def progress(label, done, total, started):
    rate = done / max(time.time() - started, 1e-6)
    print(f"\r{label}: {done}/{total} ({rate:.1f}/s)", end="", flush=True)


def race_grid(args, assets_dir, label, mode, races, bonus_races):
    """Every course and field size, `races` times each; records in plan order."""
    stages = runs.stage_table(assets_dir)
    last_normal = next(s for s, bonus in stages if not bonus)
    stages = runs.only_courses(stages, args.courses)
    params = runs.parameter_table(assets_dir)
    plan = runs.plan_runs(stages, races, bonus_races, args.max_npcs, args.seed)
    driver = runs.Driver(args.binary, assets_dir, str(Path(args.data) / "runs" / label), mode,
                         keep=args.keep)
    started, records = time.time(), [None] * len(plan)
    with ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = {pool.submit(driver.play, run, last_normal, params): i
                   for i, run in enumerate(plan)}
        for done, future in enumerate(as_completed(futures), 1):
            records[futures[future]] = future.result()
            if done % max(50, len(plan) // 10) == 0 or done == len(plan):
                progress(f"{label} races", done, len(plan), started)
    print(f" in {time.time() - started:.0f} s")
    write_csv(records, args.data, label)
    return records


def player_grids(args, assets_dir, suffix=""):
    """The bot's grid (with the bonus stages) and the fixed-rhythm script's."""
    grids = {"bot" + suffix: race_grid(args, assets_dir, "bot" + suffix, "autoplay", args.races,
                                       args.bonus_races)}
    if args.script_races > 0:
        grids["script" + suffix] = race_grid(args, assets_dir, "script" + suffix, "script",
                                             args.script_races, 0)
    if args.strategy_races > 0 and not suffix:
        for style in [s for s in args.strategies.split(",") if s]:
            grids[style] = race_grid(args, assets_dir, style, f"autoplay:{style}",
                                     args.strategy_races, args.strategy_races)
    return grids


def session_runs(args, assets_dir, label):
    if args.sessions <= 0:
        return []
    work = str(Path(args.data) / "runs" / f"{label}_sessions")
    seeds = [args.seed * 7919 + 101 * i for i in range(args.sessions)]
    started = time.time()
    with ThreadPoolExecutor(max_workers=args.jobs) as pool:
        results = list(pool.map(lambda s: sessions.play_session(
            args.binary, assets_dir, work, s, args.session_races, args.keep), seeds))
    print(f"{label} sessions: {len(results)} x {args.session_races} races "
          f"in {time.time() - started:.0f} s")
    return results


def probe_types(args, assets_dir):
    """Both players' grids again with one behaviour type alone (weight 99, the others 0)."""
    if args.probe_races <= 0:
        return {}
    probes = {}
    for move_type, weight_id in report.WEIGHT_IDS.items():
        table = Path(args.data) / f"probe_{move_type}_ParameterList.json"
        runs.write_parameters_with(Path(assets_dir) / "GameData" / "ParameterList.json", table,
                                   {i: "99" if i == weight_id else "0"
                                    for i in report.WEIGHT_IDS.values()})
        tree = runs.asset_tree_with_parameters(args.assets, table,
                                               Path(args.data) / "assets" / f"probe_{move_type}")
        for player, mode in (("bot", "autoplay"), ("script", "script")):
            if player == "script" and args.script_races <= 0:
                continue
            probes[(player, move_type)] = race_grid(args, tree, f"probe_{player}_{move_type}",
                                                    mode, args.probe_races, 0)
    return probes


def write_csv(records, data_dir, label):
    data_dir = Path(data_dir)
    data_dir.mkdir(parents=True, exist_ok=True)
    races_csv, racers_csv = data_dir / f"{label}_races.csv", data_dir / f"{label}_racers.csv"
    with open(races_csv, "w", newline="", encoding="utf-8") as f:
        w = csv.writer(f)
        w.writerow(["stage", "bonus", "npcs", "seed", "exit_code", "finished", "frames", "time",
                    "place", "coins", "points", "points_from", "reward", "error_lines", "falls",
                    "stuck",
                    "move_types", "npc_places"])
        for r in records:
            w.writerow([r.stage, int(r.bonus), r.npcs, r.seed, r.exit_code, int(r.finished),
                        r.frames, r.time, r.place, r.coins, r.points, r.points_from,
                        int(r.reward), r.error_lines, r.falls, r.stuck,
                        ";".join(str(x["move_type"]) for x in r.racers),
                        ";".join(str(x["place"]) for x in r.racers)])
    with open(racers_csv, "w", newline="", encoding="utf-8") as f:
        w = csv.writer(f)
        w.writerow(["stage", "npcs", "seed", "name", "move_type", "place", "player_place"])
        for r in records:
            for x in r.racers:
                w.writerow([r.stage, r.npcs, r.seed, x["name"], x["move_type"], x["place"],
                            r.place])
    return races_csv


def write_report(args, results):
    grids, session_records, params, before_params, probes, meta = results
    summary = report.Summary(grids, session_records, params, before_params, probes)
    print(summary.console())
    if args.docs:
        report.write_report(summary, Path(args.docs), meta, HERE / "findings.md")
        print(f"wrote {Path(args.docs) / 'balance.md'} and its plots")


def main(argv):
    args = parse_args(argv)
    saved = Path(args.data) / "results.pickle"
    if args.report_only:
        with open(saved, "rb") as f:
            write_report(args, pickle.load(f))
        return 0
    if not os.access(args.binary, os.X_OK):
        print(f"balance: no game at {args.binary} (build the release preset first)",
              file=sys.stderr)
        return 2
    tmp_assets = Path(args.data) / "assets"
    assets = args.assets
    if args.params:
        assets = runs.asset_tree_with_parameters(args.assets, args.params, tmp_assets / "after")
    started = time.time()
    grids = player_grids(args, assets)
    session_records = session_runs(args, assets, "sessions")
    before_params = None
    if args.compare:
        before_assets = runs.asset_tree_with_parameters(args.assets, args.compare,
                                                        tmp_assets / "before")
        grids.update(player_grids(args, before_assets, "_before"))
        before_params = runs.parameter_table(before_assets)
    probes = probe_types(args, assets)
    elapsed = time.time() - started
    meta = {"races": args.races, "bonus_races": args.bonus_races,
            "script_races": args.script_races, "strategy_races": args.strategy_races,
            "seed": args.seed, "jobs": args.jobs, "courses": args.courses,
            "elapsed": elapsed, "sessions": args.sessions, "session_races": args.session_races,
            "probe_races": args.probe_races, "data": os.path.relpath(args.data, ROOT),
            "runs": sum(len(g) for g in grids.values()) + sum(len(p) for p in probes.values())
            + args.sessions * args.session_races}
    results = (grids, session_records, runs.parameter_table(assets), before_params, probes, meta)
    with open(saved, "wb") as f:
        pickle.dump(results, f)
    write_report(args, results)
    records = grids["bot"]
    failed = [r for r in records if not r.finished or r.exit_code != 0]
    return 1 if len(failed) > len(records) // 2 else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
