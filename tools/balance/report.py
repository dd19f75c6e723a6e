"""Figures, plots and docs/balance.md from the races' records."""

import statistics
from collections import Counter, defaultdict
from pathlib import Path

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

MOVE_TYPES = {0: "wanderer", 1: "player chaser", 2: "random chaser", 3: "leader / chaser"}
WEIGHT_IDS = {0: 17, 1: 18, 2: 19, 3: 20}  # NPC_AI_RATE_A .. D
FIELD_COLOURS = ["#4c72b0", "#55a868", "#c44e52", "#8172b2", "#ccb974"]
PLACE_COLOURS = ["#f2c14e", "#a8b5c2", "#c98c5a", "#6c8ead", "#4a4e69"]


def pct(part, whole):
    return 100.0 * part / whole if whole else 0.0


def quantile(values, q):
    if not values:
        return 0.0
    s = sorted(values)
    k = (len(s) - 1) * q
    lo, hi = int(k), min(int(k) + 1, len(s) - 1)
    return s[lo] + (s[hi] - s[lo]) * (k - lo)


def mean(values):
    return statistics.fmean(values) if values else 0.0


class GridStats:
    """What one grid of races says: by course, by field size, by behaviour type."""

    def __init__(self, records):
        self.records = records
        self.finished = [r for r in records if r.finished]
        self.failed = [r for r in records if not r.finished or r.exit_code != 0]
        self.normal = [r for r in self.finished if not r.bonus]
        self.bonus = [r for r in self.finished if r.bonus]
        self.fields = sorted({r.npcs for r in self.normal})
        self.courses = sorted({r.stage for r in self.normal})
        self.bonus_stages = sorted({r.stage for r in self.bonus})

    def of_field(self, npcs):
        return [r for r in self.normal if r.npcs == npcs]

    def of_course(self, stage, npcs=None):
        return [r for r in self.normal if r.stage == stage and (npcs is None or r.npcs == npcs)]

    @staticmethod
    def win_rate(rs):
        return pct(sum(1 for r in rs if r.place == 1), len(rs))

    @staticmethod
    def place_shares(rs, npcs):
        counts = Counter(r.place for r in rs)
        return [pct(counts.get(p, 0), len(rs)) for p in range(1, npcs + 2)]

    def npc_rows(self, npcs=None):
        """(move type, npc place, player place, field size) of every rival that raced."""
        rows = []
        for r in self.normal:
            if npcs is not None and r.npcs != npcs:
                continue
            for x in r.racers:
                rows.append((int(x["move_type"]), int(x["place"]), r.place, r.npcs))
        return rows

    def type_stats(self, npcs=None):
        out = {}
        rows = self.npc_rows(npcs)
        for t in MOVE_TYPES:
            mine = [row for row in rows if row[0] == t]
            out[t] = {
                "n": len(mine),
                "ahead": pct(sum(1 for m in mine if 0 < m[1] < m[2]), len(mine)),
                "wins": pct(sum(1 for m in mine if m[1] == 1), len(mine)),
                # 0 = first of the field, 1 = last
                "rel_place": mean([(m[1] - 1) / m[3] for m in mine if m[1] > 0]),
            }
        return out


class Summary:
    def __init__(self, records, session_records, before, params, before_params, probes=None):
        self.grid = GridStats(records)
        self.probes = {t: GridStats(rs) for t, rs in (probes or {}).items()}
        self.sessions = session_records or []
        self.before = GridStats(before) if before else None
        self.params = params
        self.before_params = before_params

    def session_races(self):
        return [race for s in self.sessions for race in s.races]

    def console(self):
        g = self.grid
        lines = [f"races: {len(g.records)}, finished {len(g.finished)}, failed {len(g.failed)}"]
        for n in g.fields:
            rs = g.of_field(n)
            lines.append(f"  {n} rivals: {len(rs)} races, player wins {g.win_rate(rs):.1f}%, "
                         f"mean place {mean([r.place for r in rs]):.2f}")
        if self.before:
            for n in self.before.fields:
                rs = self.before.of_field(n)
                lines.append(f"  before, {n} rivals: wins {self.before.win_rate(rs):.1f}%")
        return "\n".join(lines)


# ---- plots ----

def style(ax, title, xlabel, ylabel):
    ax.set_title(title, fontsize=12)
    ax.set_xlabel(xlabel)
    ax.set_ylabel(ylabel)
    ax.grid(axis="y", alpha=0.3)
    ax.set_axisbelow(True)


def plot_race_time(g, path):
    fig, ax = plt.subplots(figsize=(11, 5))
    width = 0.8 / max(len(g.fields), 1)
    for k, n in enumerate(g.fields):
        data = [[r.time for r in g.of_course(c, n)] or [0] for c in g.courses]
        pos = [i + (k - (len(g.fields) - 1) / 2) * width for i in range(len(g.courses))]
        box = ax.boxplot(data, positions=pos, widths=width * 0.85, patch_artist=True,
                         showfliers=True, flierprops={"markersize": 2, "alpha": 0.4},
                         medianprops={"color": "black"})
        for patch in box["boxes"]:
            patch.set_facecolor(FIELD_COLOURS[k % len(FIELD_COLOURS)])
        ax.plot([], [], "s", color=FIELD_COLOURS[k % len(FIELD_COLOURS)],
                label=f"{n} rival{'s' if n > 1 else ''}")
    ax.set_xticks(range(len(g.courses)), [f"Stage {c}" for c in g.courses])
    style(ax, "Race time per course (start signal to the player's goal)", "course",
          "seconds")
    ax.legend(title="field", ncol=len(g.fields), loc="upper left", fontsize=9)
    fig.tight_layout()
    fig.savefig(path, dpi=110)
    plt.close(fig)


def stacked_places(ax, shares_by_bar, labels):
    for i, shares in enumerate(shares_by_bar):
        bottom = 0
        for p, share in enumerate(shares):
            ax.bar(i, share, bottom=bottom, color=PLACE_COLOURS[p % len(PLACE_COLOURS)],
                   edgecolor="white", width=0.7)
            if share >= 6:
                ax.text(i, bottom + share / 2, f"{share:.0f}%", ha="center", va="center",
                        fontsize=8)
            bottom += share
    ax.set_xticks(range(len(labels)), labels)
    ax.set_ylim(0, 100)


def plot_places(summary, path):
    g, b = summary.grid, summary.before
    fig, ax = plt.subplots(figsize=(9 if b else 7, 5))
    bars, labels = [], []
    for n in g.fields:
        if b:
            bars.append(b.place_shares(b.of_field(n), n))
            labels.append(f"{n} rival{'s' if n > 1 else ''}\nbefore")
        bars.append(g.place_shares(g.of_field(n), n))
        labels.append(f"{n} rival{'s' if n > 1 else ''}" + ("\nafter" if b else ""))
    stacked_places(ax, bars, labels)
    for p in range(max(g.fields, default=0) + 1):
        ax.bar(0, 0, color=PLACE_COLOURS[p % len(PLACE_COLOURS)], label=f"place {p + 1}")
    style(ax, "The player's place, per field size", "", "share of races (%)")
    ax.legend(loc="upper left", bbox_to_anchor=(1.0, 1.0), fontsize=9)
    fig.tight_layout()
    fig.savefig(path, dpi=110)
    plt.close(fig)


def plot_points(summary, path):
    g = summary.grid
    session = summary.session_races()
    fig, axes = plt.subplots(1, 2 if session else 1, figsize=(12 if session else 7, 5),
                             squeeze=False)
    ax = axes[0][0]
    data = [[r.points for r in g.of_field(n)] for n in g.fields]
    labels = [f"{n} rival{'s' if n > 1 else ''}" for n in g.fields]
    if g.bonus:
        data.append([r.points for r in g.bonus])
        labels.append("bonus stage")
    box = ax.boxplot(data, patch_artist=True, medianprops={"color": "black"},
                     flierprops={"markersize": 2, "alpha": 0.4})
    for k, patch in enumerate(box["boxes"]):
        patch.set_facecolor(FIELD_COLOURS[k % len(FIELD_COLOURS)])
    ax.set_xticks(range(1, len(labels) + 1), labels)
    style(ax, "Points per race, one race from a set-up save\n(no streak, no reward)", "",
          "points")
    if session:
        ax = axes[0][1]
        kinds = [("normal races", [x["points"] for x in session if not x["bonus"]]),
                 ("bonus stages", [x["points"] for x in session if x["bonus"]])]
        top = max(max(v) for _, v in kinds if v)
        bins = list(range(0, int(top) + 40, 20))
        for k, (label, values) in enumerate(kinds):
            if values:
                ax.hist(values, bins=bins, alpha=0.7, label=f"{label} (mean {mean(values):.0f})",
                        color=FIELD_COLOURS[k])
        style(ax, f"Points per race over {len(summary.sessions)} sessions of "
                  f"{max(len(s.races) for s in summary.sessions)} races\n"
                  "(the game's own cycle, with streak and reward)", "points", "races")
        ax.legend(fontsize=9)
    fig.tight_layout()
    fig.savefig(path, dpi=110)
    plt.close(fig)


def plot_types(summary, path):
    g = summary.grid
    fig, axes = plt.subplots(1, 2, figsize=(12, 5))
    width = 0.8 / max(len(g.fields), 1)
    for k, n in enumerate(g.fields):
        ts = g.type_stats(n)
        xs = [t + (k - (len(g.fields) - 1) / 2) * width for t in MOVE_TYPES]
        colour = FIELD_COLOURS[k % len(FIELD_COLOURS)]
        label = f"{n} rival{'s' if n > 1 else ''}"
        axes[0].bar(xs, [ts[t]["ahead"] for t in MOVE_TYPES], width * 0.9, color=colour,
                    label=label)
        axes[1].bar(xs, [ts[t]["rel_place"] for t in MOVE_TYPES], width * 0.9, color=colour,
                    label=label)
    names = [f"{t}: {MOVE_TYPES[t]}" for t in MOVE_TYPES]
    for ax in axes:
        ax.set_xticks(list(MOVE_TYPES), names, fontsize=9)
    style(axes[0], "Rivals finishing ahead of the player", "behaviour type", "share (%)")
    style(axes[1], "Rivals' place in the field (0 = first, 1 = last)", "behaviour type",
          "mean relative place")
    axes[1].set_ylim(0, 1)
    axes[0].legend(fontsize=9)
    fig.tight_layout()
    fig.savefig(path, dpi=110)
    plt.close(fig)


# ---- the document ----

def table(header, rows):
    out = ["| " + " | ".join(header) + " |", "|" + "|".join("---" for _ in header) + "|"]
    out += ["| " + " | ".join(str(c) for c in row) + " |" for row in rows]
    return "\n".join(out)


def weights_text(params):
    return ", ".join(f"{MOVE_TYPES[t]} {params.get(WEIGHT_IDS[t], '?')}" for t in MOVE_TYPES)


def course_table(g):
    rows = []
    for c in g.courses:
        rs = g.of_course(c)
        times = [r.time for r in rs]
        rows.append([f"Stage {c}", len(rs), f"{statistics.median(times):.1f}",
                     f"{quantile(times, 0.1):.1f} – {quantile(times, 0.9):.1f}",
                     f"{mean([r.coins for r in rs]):.1f}", f"{g.win_rate(rs):.0f}%"]
                    + [f"{g.win_rate(g.of_course(c, n)):.0f}%" for n in g.fields])
    return table(["course", "races", "median time (s)", "p10 – p90 (s)", "coins",
                  "player wins"] + [f"wins vs {n}" for n in g.fields], rows)


def field_table(g):
    rows = []
    for n in g.fields:
        rs = g.of_field(n)
        shares = g.place_shares(rs, n)
        rows.append([n, len(rs), f"{g.win_rate(rs):.1f}%", f"{mean([r.place for r in rs]):.2f}",
                     " / ".join(f"{s:.0f}" for s in shares),
                     f"{mean([r.points for r in rs]):.0f}",
                     f"{statistics.median([r.time for r in rs]):.1f}"])
    return table(["rivals", "races", "player wins", "mean place", "places 1st / 2nd / ... (%)",
                  "mean points", "median time (s)"], rows)


def type_table(g):
    rows = []
    overall = g.type_stats()
    for t in MOVE_TYPES:
        per_field = [g.type_stats(n)[t] for n in g.fields]
        rows.append([f"{t} {MOVE_TYPES[t]}", overall[t]["n"], f"{overall[t]['ahead']:.1f}%",
                     f"{overall[t]['wins']:.1f}%", f"{overall[t]['rel_place']:.2f}"]
                    + [f"{x['ahead']:.0f}%" for x in per_field])
    return table(["behaviour type", "rivals raced", "ahead of the player", "won the race",
                  "relative place"] + [f"ahead, {n} rivals" for n in g.fields], rows)


def bonus_table(g):
    rows = []
    for s in g.bonus_stages:
        rs = [r for r in g.bonus if r.stage == s]
        coins = [r.coins for r in rs]
        rows.append([f"Stage {s}", len(rs), f"{statistics.median([r.time for r in rs]):.1f}",
                     f"{mean(coins):.1f}", f"{min(coins)} – {max(coins)}",
                     f"{mean([r.points for r in rs]):.0f}"])
    return table(["bonus stage", "races", "median time (s)", "mean coins", "coins min – max",
                  "mean points"], rows)


def session_table(summary):
    races = summary.session_races()
    if not races:
        return ""
    normal = [x for x in races if not x["bonus"]]
    bonus = [x for x in races if x["bonus"]]
    complete = sum(1 for s in summary.sessions if s.exit_code == 0)
    rows = [["normal races", len(normal), f"{pct(sum(1 for x in normal if x['place'] == 1), len(normal)):.1f}%",
             f"{mean([x['points'] for x in normal]):.0f}",
             f"{pct(sum(1 for x in normal if x['reward']), len(normal)):.0f}%"],
            ["bonus stages", len(bonus), "–", f"{mean([x['points'] for x in bonus]):.0f}",
             f"{pct(sum(1 for x in bonus if x['reward']), len(bonus)):.0f}%"]]
    return (f"{len(summary.sessions)} sessions of up to "
            f"{max(len(s.races) for s in summary.sessions)} races from a fresh save "
            f"({complete} ended normally):\n\n"
            + table(["", "races", "player wins", "mean points", "reward taken"], rows))


def compare_table(summary):
    b, g = summary.before, summary.grid
    rows = []
    for n in g.fields:
        rb, ra = b.of_field(n), g.of_field(n)
        rows.append([n, f"{b.win_rate(rb):.1f}%", f"{g.win_rate(ra):.1f}%",
                     f"{mean([r.place for r in rb]):.2f}", f"{mean([r.place for r in ra]):.2f}",
                     f"{mean([r.points for r in rb]):.0f}", f"{mean([r.points for r in ra]):.0f}"])
    return table(["rivals", "wins before", "wins after", "mean place before", "mean place after",
                  "points before", "points after"], rows)


def probe_table(summary):
    g = summary.grid
    rows = [["as shipped", len(g.normal)] + [f"{g.win_rate(g.of_field(n)):.1f}%" for n in g.fields]
            + [f"{g.win_rate(g.normal):.1f}%"]]
    for t, p in summary.probes.items():
        rows.append([f"{t} {MOVE_TYPES[t]} alone", len(p.normal)]
                    + [f"{p.win_rate(p.of_field(n)):.1f}%" for n in g.fields]
                    + [f"{p.win_rate(p.normal):.1f}%"])
    return table(["rivals' behaviour", "races"] + [f"player wins vs {n}" for n in g.fields]
                 + ["all"], rows)


def failures_text(g):
    if not g.failed:
        return "Every run reached its goal and ended normally."
    codes = Counter(r.exit_code for r in g.failed)
    first = ", ".join(f"stage {r.stage} / {r.npcs} rivals / seed {r.seed} (exit {r.exit_code})"
                      for r in g.failed[:8])
    return (f"{len(g.failed)} of {len(g.records)} runs did not reach their goal or ended "
            f"abnormally (exit codes: {dict(codes)}); they are left out of the figures. "
            f"First ones: {first}.")


def headline(summary):
    g = summary.grid
    all_wins = g.win_rate(g.normal)
    lines = [f"- The player wins {all_wins:.1f}% of {len(g.normal)} normal races; "
             + ", ".join(f"{g.win_rate(g.of_field(n)):.0f}% against {n}" for n in g.fields)
             + "."]
    times = [r.time for r in g.normal]
    if times:
        slow = max(g.courses, key=lambda c: statistics.median([r.time for r in g.of_course(c)]))
        fast = min(g.courses, key=lambda c: statistics.median([r.time for r in g.of_course(c)]))
        lines.append(f"- A race takes {statistics.median(times):.0f} s (median); the quickest "
                     f"course is Stage {fast}, the longest Stage {slow}.")
    ts = g.type_stats()
    best = max(MOVE_TYPES, key=lambda t: ts[t]["ahead"])
    worst = min(MOVE_TYPES, key=lambda t: ts[t]["ahead"])
    lines.append(f"- Of the behaviour types, the {MOVE_TYPES[best]} beats the player most often "
                 f"({ts[best]['ahead']:.0f}%), the {MOVE_TYPES[worst]} least "
                 f"({ts[worst]['ahead']:.0f}%).")
    return "\n".join(lines)


def write_report(summary, docs, meta, findings_path):
    g = summary.grid
    plots = docs / "balance"
    plots.mkdir(parents=True, exist_ok=True)
    plot_race_time(g, plots / "race_time_per_course.png")
    plot_places(summary, plots / "player_place_per_field.png")
    plot_points(summary, plots / "points_per_race.png")
    plot_types(summary, plots / "npc_type_places.png")
    driver = ("the autoplay bot (`--autoplay`)" if meta["driver"] == "autoplay"
              else "a fixed-rhythm input script")
    findings = Path(findings_path).read_text(encoding="utf-8") if Path(findings_path).exists() \
        else ""
    parts = [
        "# Balance report",
        "",
        "Generated by `make balance` (tools/balance/) from headless races; do not edit by hand "
        "except tools/balance/findings.md, which is quoted in the middle.",
        "",
        f"Each race is its own game process played by {driver}, from a save that makes its "
        f"next race the course and field wanted: {meta['races']} races per normal course and "
        f"field size, {meta['bonus_races']} per bonus stage (raced alone), seeds from base "
        f"{meta['seed']}; {len(g.records)} races in {meta['elapsed']:.0f} s on {meta['jobs']} "
        f"processes. Raw results: `{meta['csv']}` (one line per race; `_racers.csv` one per "
        f"rival). Behaviour weights raced: {weights_text(summary.params)}.",
        "",
        "## What the numbers say",
        "",
        headline(summary),
        "",
        findings.strip(),
        "",
        "## The player's place",
        "",
        field_table(g),
        "",
        "![places](balance/player_place_per_field.png)",
        "",
    ]
    if summary.before:
        parts += ["Before and after the table change "
                  f"(before: {weights_text(summary.before_params)}; "
                  f"after: {weights_text(summary.params)}), same seeds:", "",
                  compare_table(summary), ""]
    parts += [
        "## Race time per course",
        "",
        course_table(g),
        "",
        "![race time](balance/race_time_per_course.png)",
        "",
        "## Bonus stages",
        "",
        bonus_table(g) if g.bonus else "No bonus stage was raced.",
        "",
        "## Points per race",
        "",
        "Points are what the result screen pays: the place's base points (FirstRank1..5 of the "
        "parameter table) plus 10 a coin, times the win-streak multiplier (from the second win "
        "in a row, 1.1 up to 2) and the reward multiplier. A single race from a set-up save has "
        "no streak; the sessions show the whole loop.",
        "",
        session_table(summary),
        "",
        "![points](balance/points_per_race.png)",
        "",
        "## How each behaviour type places",
        "",
        type_table(g),
        "",
        "![behaviour types](balance/npc_type_places.png)",
        "",
        "## Each behaviour type alone",
        "",
        (f"The same courses and fields, {meta['probe_races']} races each, with every rival "
         "drawing one type (its weight 99, the others 0). A weighting of the types lands "
         "between these, roughly in proportion to its weights.\n\n" + probe_table(summary))
        if summary.probes else "Not measured.",
        "",
        "## Runs that failed",
        "",
        failures_text(g),
        "",
    ]
    (docs / "balance.md").write_text("\n".join(parts), encoding="utf-8")
