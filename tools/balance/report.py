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


PLAYERS = {"bot": "the bot", "script": "the fixed-rhythm script"}
# The bot's scripted newcomers (`--autoplay-player`): none of them steers.
STRATEGIES = {"hint": "follows the hint, never steers", "nocharge": "never charges",
              "taps": "short taps", "edge": "edge hugger"}
STRATEGY_COLOURS = {"bot": "#4c72b0", "hint": "#dd8452", "nocharge": "#55a868", "taps": "#c44e52",
                    "edge": "#8172b2"}
# What the courses are for: a never-steering player wins at most this share; the bot this many
# points more, and still most races, while rivals beat it in a few; no race lasts longer.
GOAL_HINT_WINS = 60.0
GOAL_BOT_MARGIN = 20.0
GOAL_BOT_LOSSES = 5.0
GOAL_LONGEST_RACE = 90.0
GOAL_BONUS_MEDIAN = (24.0, 29.0)
# The bonus stage's last-seconds countdown starts with this many seconds left of its 30.
BONUS_TIMER = 30.0
BONUS_COUNTDOWN = 5.0


class Summary:
    """Every grid of races by label ("bot", "script", "bot_before", ...), the bot's sessions,
    and the behaviour probes by (player, type)."""

    def __init__(self, grids, session_records, params, before_params, probes=None):
        self.grids = {label: GridStats(rs) for label, rs in grids.items()}
        self.grid = self.grids["bot"]
        self.sessions = session_records or []
        self.params = params
        self.before_params = before_params
        self.probes = {key: GridStats(rs) for key, rs in (probes or {}).items()}

    def players(self):
        return [p for p in PLAYERS if p in self.grids]

    def strategies(self):
        """The bot and the scripted players that were raced, in report order."""
        return ["bot"] + [s for s in STRATEGIES if s in self.grids]

    def before(self, player):
        return self.grids.get(player + "_before")

    def session_races(self):
        return [race for s in self.sessions for race in s.races]

    def console(self):
        lines = []
        for label, g in self.grids.items():
            lines.append(f"{label}: {len(g.records)} races, {len(g.failed)} failed; player wins "
                         + ", ".join(f"{g.win_rate(g.of_field(n)):.1f}% vs {n}"
                                     for n in g.fields))
            lines.append("  wins by course: " + ", ".join(
                f"{c}: {g.win_rate(g.of_course(c)):.0f}%" for c in g.courses)
                + f"; longest {max((r.time for r in g.finished), default=0):.0f} s")
        return "\n".join(lines)


# ---- plots ----

def style(ax, title, xlabel, ylabel):
    ax.set_title(title, fontsize=12)
    ax.set_xlabel(xlabel)
    ax.set_ylabel(ylabel)
    ax.grid(axis="y", alpha=0.3)
    ax.set_axisbelow(True)


def rivals(n):
    return f"{n} rival{'s' if n != 1 else ''}"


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
        ax.plot([], [], "s", color=FIELD_COLOURS[k % len(FIELD_COLOURS)], label=rivals(n))
    ax.set_xticks(range(len(g.courses)), [f"Stage {c}" for c in g.courses])
    style(ax, "Race time per course, the bot (start signal to the player's goal)", "course",
          "seconds")
    ax.legend(title="field", ncol=max(1, len(g.fields)), loc="upper left", fontsize=9)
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
    ax.set_xticks(range(len(labels)), labels, fontsize=9)
    ax.set_ylim(0, 100)


def plot_places(summary, path):
    players = summary.players()
    fig, axes = plt.subplots(1, len(players), figsize=(7 * len(players), 5), squeeze=False)
    for ax, player in zip(axes[0], players):
        g, b = summary.grids[player], summary.before(player)
        bars, labels = [], []
        for n in g.fields:
            if b:
                bars.append(b.place_shares(b.of_field(n), n))
                labels.append(f"{rivals(n)}\nbefore")
            bars.append(g.place_shares(g.of_field(n), n))
            labels.append(rivals(n) + ("\nafter" if b else ""))
        stacked_places(ax, bars, labels)
        style(ax, f"The player's place, {PLAYERS[player]}", "", "share of races (%)")
    for p in range(max(summary.grid.fields, default=0) + 1):
        axes[0][-1].bar(0, 0, color=PLACE_COLOURS[p % len(PLACE_COLOURS)], label=f"place {p + 1}")
    axes[0][-1].legend(loc="upper left", bbox_to_anchor=(1.0, 1.0), fontsize=9)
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
    labels = [rivals(n) for n in g.fields]
    if g.bonus:
        data.append([r.points for r in g.bonus])
        labels.append("bonus stage")
    box = ax.boxplot(data, patch_artist=True, medianprops={"color": "black"},
                     flierprops={"markersize": 2, "alpha": 0.4})
    for k, patch in enumerate(box["boxes"]):
        patch.set_facecolor(FIELD_COLOURS[k % len(FIELD_COLOURS)])
    ax.set_xticks(range(1, len(labels) + 1), labels)
    style(ax, "Points per race, the bot, one race from a set-up save\n(no streak, no reward)",
          "", "points")
    if session:
        ax = axes[0][1]
        kinds = [("normal races", [x["points"] for x in session if not x["bonus"]]),
                 ("bonus stages", [x["points"] for x in session if x["bonus"]])]
        top = max(max(v) for _, v in kinds if v)
        step = max(25, int(round(top / 30 / 25)) * 25)
        bins = list(range(0, int(top) + 2 * step, step))
        for k, (label, values) in enumerate(kinds):
            if values:
                ax.hist(values, bins=bins, alpha=0.7, label=f"{label} (mean {mean(values):.0f})",
                        color=FIELD_COLOURS[k])
        style(ax, f"Points per race, the bot, {len(summary.sessions)} sessions of "
                  f"{max(len(s.races) for s in summary.sessions)} races\n"
                  "(the game's own cycle, with streak and reward)", "points", "races")
        ax.legend(fontsize=9)
    fig.tight_layout()
    fig.savefig(path, dpi=110)
    plt.close(fig)


def plot_types(summary, path):
    players = summary.players()
    fig, axes = plt.subplots(len(players), 2, figsize=(12, 4.5 * len(players)), squeeze=False)
    for row, player in zip(axes, players):
        g = summary.grids[player]
        width = 0.8 / max(len(g.fields), 1)
        for k, n in enumerate(g.fields):
            ts = g.type_stats(n)
            xs = [t + (k - (len(g.fields) - 1) / 2) * width for t in MOVE_TYPES]
            colour = FIELD_COLOURS[k % len(FIELD_COLOURS)]
            row[0].bar(xs, [ts[t]["ahead"] for t in MOVE_TYPES], width * 0.9, color=colour,
                       label=rivals(n))
            row[1].bar(xs, [ts[t]["rel_place"] for t in MOVE_TYPES], width * 0.9, color=colour,
                       label=rivals(n))
        names = [f"{t}: {MOVE_TYPES[t]}" for t in MOVE_TYPES]
        for ax in row:
            ax.set_xticks(list(MOVE_TYPES), names, fontsize=9)
        style(row[0], f"Rivals finishing ahead of the player ({PLAYERS[player]})",
              "behaviour type", "share (%)")
        style(row[1], f"Rivals' place in the field ({PLAYERS[player]})\n0 = first, 1 = last",
              "behaviour type", "mean relative place")
        row[1].set_ylim(0, 1)
        row[0].legend(fontsize=9)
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


def median_or_zero(values):
    return statistics.median(values) if values else 0.0


def course_table(summary):
    g, s = summary.grid, summary.grids.get("script")
    rows = []
    for c in g.courses:
        rs = g.of_course(c)
        times = [r.time for r in rs]
        row = [f"Stage {c}", len(rs), f"{median_or_zero(times):.1f}",
               f"{quantile(times, 0.1):.1f} – {quantile(times, 0.9):.1f}",
               f"{mean([r.coins for r in rs]):.1f}", f"{g.win_rate(rs):.0f}%"]
        if s:
            ss = s.of_course(c)
            row += [f"{median_or_zero([r.time for r in ss]):.1f}", f"{s.win_rate(ss):.0f}%"]
        rows.append(row)
    header = ["course", "bot races", "bot median time (s)", "p10 – p90 (s)", "bot coins",
              "bot wins"]
    if s:
        header += ["script median time (s)", "script wins"]
    return table(header, rows)


def field_table(summary):
    rows = []
    for player in summary.players():
        g = summary.grids[player]
        for n in g.fields:
            rs = g.of_field(n)
            shares = g.place_shares(rs, n)
            rows.append([PLAYERS[player], n, len(rs), f"{g.win_rate(rs):.1f}%",
                         f"{mean([r.place for r in rs]):.2f}",
                         " / ".join(f"{x:.0f}" for x in shares),
                         f"{mean([r.points for r in rs]):.0f}",
                         f"{median_or_zero([r.time for r in rs]):.1f}"])
    return table(["player", "rivals", "races", "player wins", "mean place",
                  "places 1st / 2nd / ... (%)", "mean points", "median time (s)"], rows)


def type_table(summary):
    rows = []
    for player in summary.players():
        g = summary.grids[player]
        overall = g.type_stats()
        for t in MOVE_TYPES:
            per_field = [g.type_stats(n)[t] for n in g.fields]
            rows.append([PLAYERS[player], f"{t} {MOVE_TYPES[t]}", overall[t]["n"],
                         f"{overall[t]['ahead']:.1f}%", f"{overall[t]['wins']:.1f}%",
                         f"{overall[t]['rel_place']:.2f}"]
                        + [f"{x['ahead']:.0f}%" for x in per_field])
    fields = summary.grid.fields
    return table(["player", "behaviour type", "rivals raced", "ahead of the player",
                  "won the race", "relative place"] + [f"ahead, {rivals(n)}" for n in fields],
                 rows)


def bonus_table(g):
    rows = []
    for s in g.bonus_stages:
        rs = [r for r in g.bonus if r.stage == s]
        coins = [r.coins for r in rs]
        times = [r.time for r in rs]
        rows.append([f"Stage {s}", len(rs), f"{median_or_zero(times):.1f}",
                     f"{min(times):.1f} – {max(times):.1f}", f"{mean(coins):.1f}",
                     f"{min(coins)} – {max(coins)}", f"{mean([r.points for r in rs]):.0f}"])
    return table(["bonus stage", "races", "median time (s)", "time min – max (s)", "mean coins",
                  "coins min – max", "mean points"], rows)


def session_table(summary):
    races = summary.session_races()
    if not races:
        return "No session was played."
    normal = [x for x in races if not x["bonus"]]
    bonus = [x for x in races if x["bonus"]]
    complete = sum(1 for s in summary.sessions if s.exit_code == 0)

    def row(label, rs, wins):
        return [label, len(rs), wins, f"{mean([x['points'] for x in rs]):.0f}",
                f"{quantile([x['points'] for x in rs], 0.1):.0f} – "
                f"{quantile([x['points'] for x in rs], 0.9):.0f}",
                f"{pct(sum(1 for x in rs if x['reward']), len(rs)):.0f}%"]

    rows = [row("normal races", normal,
                f"{pct(sum(1 for x in normal if x['place'] == 1), len(normal)):.1f}%"),
            row("bonus stages", bonus, "–")]
    return (f"{len(summary.sessions)} bot sessions of up to "
            f"{max(len(s.races) for s in summary.sessions)} races from a fresh save "
            f"({complete} ended normally):\n\n"
            + table(["", "races", "player wins", "mean points", "p10 – p90", "reward taken"],
                    rows))


def compare_table(summary):
    rows = []
    for player in summary.players():
        g, b = summary.grids[player], summary.before(player)
        for n in g.fields:
            rb, ra = b.of_field(n), g.of_field(n)
            rows.append([PLAYERS[player], n, f"{b.win_rate(rb):.1f}%", f"{g.win_rate(ra):.1f}%",
                         f"{mean([r.place for r in rb]):.2f}",
                         f"{mean([r.place for r in ra]):.2f}",
                         f"{median_or_zero([r.time for r in rb]):.1f}",
                         f"{median_or_zero([r.time for r in ra]):.1f}"])
        rows.append([PLAYERS[player], "all", f"{b.win_rate(b.normal):.1f}%",
                     f"{g.win_rate(g.normal):.1f}%", f"{mean([r.place for r in b.normal]):.2f}",
                     f"{mean([r.place for r in g.normal]):.2f}",
                     f"{median_or_zero([r.time for r in b.normal]):.1f}",
                     f"{median_or_zero([r.time for r in g.normal]):.1f}"])
    return table(["player", "rivals", "wins before", "wins after", "mean place before",
                  "mean place after", "median time before (s)", "median time after (s)"], rows)


def probe_table(summary):
    fields = summary.grid.fields
    rows = []
    for player in summary.players():
        g = summary.grids[player]
        rows.append([PLAYERS[player], "as shipped", len(g.normal)]
                    + [f"{g.win_rate(g.of_field(n)):.1f}%" for n in fields]
                    + [f"{g.win_rate(g.normal):.1f}%"])
        for t in MOVE_TYPES:
            p = summary.probes.get((player, t))
            if p is None:
                continue
            rows.append([PLAYERS[player], f"{t} {MOVE_TYPES[t]} alone", len(p.normal)]
                        + [f"{p.win_rate(p.of_field(n)):.1f}%" for n in fields]
                        + [f"{p.win_rate(p.normal):.1f}%"])
    return table(["player", "rivals' behaviour", "races"]
                 + [f"player wins vs {n}" for n in fields] + ["all"], rows)


def failures_text(summary):
    lines = []
    for label, g in summary.grids.items():
        if not g.failed:
            continue
        wrong = [r for r in g.failed if getattr(r, "wrong_race", False)]
        stuck = [r for r in g.failed if r.exit_code == 0 and r not in wrong]
        broken = [r for r in g.failed if r.exit_code != 0 and r not in wrong]
        first = ", ".join(f"stage {r.stage} / {rivals(r.npcs)} / seed {r.seed}"
                          + (f" (exit {r.exit_code})" if r.exit_code else "")
                          for r in g.failed[:6])
        what = []
        if wrong:
            what.append(f"{len(wrong)} raced another course or field than their save asked for")
        if stuck:
            what.append(f"{len(stuck)} ran out of frames before the goal")
        if broken:
            codes = dict(Counter(r.exit_code for r in broken))
            what.append(f"{len(broken)} ended abnormally (exit codes {codes})")
        lines.append(f"- {label}: {len(g.failed)} of {len(g.records)} runs left out of the "
                     f"figures: {', '.join(what)}. First: {first}.")
    return "\n".join(lines) if lines else "Every run reached its goal and ended normally."


def headline(summary):
    lines = []
    for player in summary.players():
        g = summary.grids[player]
        lines.append(f"- {PLAYERS[player].capitalize()} wins {g.win_rate(g.normal):.1f}% of "
                     f"{len(g.normal)} normal races: "
                     + ", ".join(f"{g.win_rate(g.of_field(n)):.0f}% against {rivals(n)}"
                                 for n in g.fields)
                     + f"; median race {median_or_zero([r.time for r in g.normal]):.0f} s.")
    g = summary.grid
    if g.normal:
        by_course = {c: median_or_zero([r.time for r in g.of_course(c)]) for c in g.courses}
        fast, slow = min(by_course, key=by_course.get), max(by_course, key=by_course.get)
        lines.append(f"- The bot's quickest course is Stage {fast} ({by_course[fast]:.0f} s), "
                     f"its longest Stage {slow} ({by_course[slow]:.0f} s).")
    ref = summary.grids.get("script", g)
    ts = ref.type_stats()
    best = max(MOVE_TYPES, key=lambda t: ts[t]["ahead"])
    worst = min(MOVE_TYPES, key=lambda t: ts[t]["ahead"])
    lines.append(f"- Against {PLAYERS['script' if 'script' in summary.grids else 'bot']}, the "
                 f"{MOVE_TYPES[best]} finishes ahead most often ({ts[best]['ahead']:.1f}% of "
                 f"the rivals of that type), the {MOVE_TYPES[worst]} least "
                 f"({ts[worst]['ahead']:.1f}%).")
    return "\n".join(lines)


# ---- the scripted players ----

def strategy_name(label):
    return "the bot" if label == "bot" else f"{label} ({STRATEGIES[label]})"


def race_seconds(g):
    """Every normal race's time, unfinished races counted as lasting past the limit."""
    return [r.time for r in g.normal]


def strategy_table(summary):
    rows = []
    for label in summary.strategies():
        g = summary.grids[label]
        rs = g.normal
        times = [r.time for r in rs]
        lost = sum(1 for r in rs if r.place > 1)
        rows.append([strategy_name(label), len(rs), f"{g.win_rate(rs):.1f}%",
                     f"{pct(lost, len(rs)):.1f}%", f"{median_or_zero(times):.1f}",
                     f"{quantile(times, 0.9):.1f}", f"{max(times, default=0):.1f}",
                     f"{mean([r.falls for r in rs]):.2f}", sum(r.stuck for r in rs),
                     sum(1 for t in times if t > GOAL_LONGEST_RACE),
                     len([r for r in g.records if not r.bonus and not r.finished])])
    return table(["player", "races", "wins", "a rival ahead", "median time (s)", "p90 (s)",
                  "longest (s)", "falls a race", "put back stuck", f"over {GOAL_LONGEST_RACE:.0f} s",
                  "no goal"], rows)


def strategy_field_table(summary):
    labels = summary.strategies()
    g0 = summary.grid
    rows = []
    for n in g0.fields:
        rows.append([rivals(n)] + [f"{summary.grids[x].win_rate(summary.grids[x].of_field(n)):.0f}%"
                                   for x in labels])
    return table(["field"] + [f"{x} wins" for x in labels], rows)


def strategy_course_table(summary):
    labels = summary.strategies()
    g0 = summary.grid
    rows = []
    for c in g0.courses:
        for n in g0.fields:
            row = [f"Stage {c}", n]
            for x in labels:
                rs = summary.grids[x].of_course(c, n)
                row.append(f"{summary.grids[x].win_rate(rs):.0f}% · "
                           f"{median_or_zero([r.time for r in rs]):.0f} s · "
                           f"{mean([r.falls for r in rs]):.1f}")
            rows.append(row)
    return table(["course", "rivals"] + [f"{x}: wins · time · falls" for x in labels], rows)


def bonus_strategy_table(summary):
    rows = []
    for label in summary.strategies():
        g = summary.grids[label]
        for s in g.bonus_stages:
            rs = [r for r in g.bonus if r.stage == s]
            times = [r.time for r in rs]
            coins = [r.coins for r in rs]
            heard = sum(1 for t in times if t >= BONUS_TIMER - BONUS_COUNTDOWN)
            timer = sum(1 for t in times if t >= BONUS_TIMER - 0.05)
            rows.append([f"Stage {s}", strategy_name(label), len(rs),
                         f"{median_or_zero(times):.1f}",
                         f"{min(times, default=0):.1f} – {max(times, default=0):.1f}",
                         f"{pct(heard, len(rs)):.0f}%", f"{pct(timer, len(rs)):.0f}%",
                         f"{mean(coins):.1f}", f"{min(coins, default=0)} – {max(coins, default=0)}"])
    return table(["bonus stage", "player", "runs", "median time (s)", "time min – max (s)",
                  "countdown heard", "timer ran out", "mean coins", "coins min – max"], rows)


def goals_text(summary):
    bot = summary.grid
    lines = []
    bot_wins = bot.win_rate(bot.normal)
    bot_lost = 100.0 - bot_wins if bot.normal else 0.0
    if "hint" in summary.grids:
        hint = summary.grids["hint"]
        hint_wins = hint.win_rate(hint.normal)
        lines.append(f"- Never steering (hint) wins {hint_wins:.1f}% (goal: at most "
                     f"{GOAL_HINT_WINS:.0f}%): " + ("met" if hint_wins <= GOAL_HINT_WINS
                                                   else "not met") + ".")
        margin = bot_wins - hint_wins
        lines.append(f"- The bot wins {bot_wins:.1f}%, {margin:.1f} points more (goal: at least "
                     f"{GOAL_BOT_MARGIN:.0f} more, and most races): "
                     + ("met" if margin >= GOAL_BOT_MARGIN and bot_wins > 50 else "not met") + ".")
    lines.append(f"- Rivals finish ahead of the bot in {bot_lost:.1f}% of its races (goal: at "
                 f"least {GOAL_BOT_LOSSES:.0f}%): "
                 + ("met" if bot_lost >= GOAL_BOT_LOSSES else "not met") + ".")
    longest = max((r.time for x in summary.strategies() for r in summary.grids[x].normal),
                  default=0.0)
    unfinished = sum(1 for x in summary.strategies() for r in summary.grids[x].records
                     if not r.finished)
    lines.append(f"- The longest race of any of these players lasted {longest:.1f} s, "
                 f"{unfinished} never reached the goal (goal: none past "
                 f"{GOAL_LONGEST_RACE:.0f} s): "
                 + ("met" if longest <= GOAL_LONGEST_RACE and unfinished == 0 else "not met")
                 + ".")
    lo, hi = GOAL_BONUS_MEDIAN
    for s in bot.bonus_stages:
        times = [r.time for r in bot.bonus if r.stage == s]
        med = median_or_zero(times)
        lines.append(f"- Bonus Stage {s}: the bot's median run {med:.1f} s (goal: {lo:.0f}–"
                     f"{hi:.0f} s): " + ("met" if lo <= med <= hi else "not met") + ".")
    return "\n".join(lines)


def plot_strategies(summary, path):
    labels = summary.strategies()
    g0 = summary.grid
    fig, axes = plt.subplots(1, 2, figsize=(15, 5))
    width = 0.8 / max(len(labels), 1)
    for k, x in enumerate(labels):
        g = summary.grids[x]
        xs = [i + (k - (len(labels) - 1) / 2) * width for i in range(len(g0.courses))]
        axes[0].bar(xs, [g.win_rate(g.of_course(c)) for c in g0.courses], width * 0.9,
                    color=STRATEGY_COLOURS.get(x, "#999999"), label=x)
    axes[0].axhline(GOAL_HINT_WINS, color="#dd8452", linestyle="--", linewidth=1)
    axes[0].set_xticks(range(len(g0.courses)), [f"Stage {c}" for c in g0.courses], fontsize=9)
    axes[0].set_ylim(0, 112)  # room for the legend over the bars
    style(axes[0], "Player wins per course, every field size", "course", "share of races (%)")
    axes[0].legend(fontsize=9, ncol=len(labels))
    data = [race_seconds(summary.grids[x]) or [0] for x in labels]
    box = axes[1].boxplot(data, patch_artist=True, medianprops={"color": "black"},
                          flierprops={"markersize": 2, "alpha": 0.4})
    for k, patch in enumerate(box["boxes"]):
        patch.set_facecolor(STRATEGY_COLOURS.get(labels[k], "#999999"))
    axes[1].axhline(GOAL_LONGEST_RACE, color="#c44e52", linestyle="--", linewidth=1)
    axes[1].set_xticks(range(1, len(labels) + 1), labels)
    style(axes[1], "Race time per player, every course and field", "player", "seconds")
    fig.tight_layout()
    fig.savefig(path, dpi=110)
    plt.close(fig)


def strategy_section(summary, meta):
    if len(summary.strategies()) < 2:
        return ["## Skill: the scripted players", "", "Not measured.", ""]
    return [
        "## Skill: the scripted players",
        "",
        "Beside the bot, the bot's scripted newcomers (`--autoplay-player NAME`), none of which "
        "ever steers: *hint* does what the countdown's hint shows (pushes straight up the screen, "
        "lifts every full charge, presses again at once); *nocharge* pushes straight up and never "
        "lets go, so it never slides; *taps* pushes straight up in presses of half a second to "
        "0.9 s, which never fill the charge, lifting for a tenth of a second between them; *edge* pushes up and to the left, along the left "
        "edge, lifting every full charge. "
        f"{meta.get('strategy_races', 0)} races each per course and field size, and per bonus "
        "stage; the same seeds as the bot's first races.",
        "",
        goals_text(summary),
        "",
        strategy_table(summary),
        "",
        strategy_field_table(summary),
        "",
        "![strategies](balance/strategies.png)",
        "",
        "Per course and field: wins · median time · the player's falls a race.",
        "",
        strategy_course_table(summary),
        "",
        "The bonus stages, raced alone: the countdown is heard in the runs that last "
        f"{BONUS_TIMER - BONUS_COUNTDOWN:.0f} s or more.",
        "",
        bonus_strategy_table(summary),
        "",
    ]


def write_report(summary, docs, meta, findings_path):
    g = summary.grid
    plots = docs / "balance"
    plots.mkdir(parents=True, exist_ok=True)
    plot_race_time(g, plots / "race_time_per_course.png")
    plot_places(summary, plots / "player_place_per_field.png")
    plot_points(summary, plots / "points_per_race.png")
    plot_types(summary, plots / "npc_type_places.png")
    if len(summary.strategies()) > 1:
        plot_strategies(summary, plots / "strategies.png")
    findings = Path(findings_path).read_text(encoding="utf-8") if Path(findings_path).exists() \
        else ""
    script = (f" and the fixed-rhythm script ({meta['script_races']} per course and field size: "
              "it charges 40 frames in every 55 and always pushes straight up the screen)"
              if "script" in summary.grids else "")
    strategies = [s for s in summary.strategies() if s != "bot"]
    scripted = (f"; the scripted players {', '.join(strategies)} "
                f"({meta['strategy_races']} races per course and field size and per bonus "
                "stage, below)" if strategies else "")
    parts = [
        "# Balance report",
        "",
        "Generated by `make balance` (tools/balance/) from headless races; edit "
        "tools/balance/findings.md (quoted under \"What it teaches\"), not this file.",
        "",
        "Each race is its own game process, from a save that makes its next race the course and "
        "field wanted. The players: the autoplay bot (`--autoplay`: steers along the course, "
        "releases full charges on straights; "
        f"{meta['races']} races per normal course and field size, {meta['bonus_races']} per "
        f"bonus stage){script}{scripted}. Seeds from base {meta['seed']}; {meta['runs']} races in "
        f"{meta['elapsed']:.0f} s on {meta['jobs']} processes. Raw results: "
        f"`{meta['data']}/*_races.csv` (one line per race) and `*_racers.csv` (one per rival). "
        f"Behaviour weights raced: {weights_text(summary.params)}."
        + (f" Only stages {meta['courses']} were raced." if meta.get("courses") else ""),
        "",
        "## What the numbers say",
        "",
        headline(summary),
        "",
        "## What it teaches",
        "",
        findings.strip(),
        "",
    ] + strategy_section(summary, meta) + [
        "## The player's place",
        "",
        field_table(summary),
        "",
        "![places](balance/player_place_per_field.png)",
        "",
    ]
    if summary.before_params is not None:
        parts += ["Before and after the table change "
                  f"(before: {weights_text(summary.before_params)}; "
                  f"after: {weights_text(summary.params)}), the same seeds:", "",
                  compare_table(summary), ""]
    parts += [
        "## Race time per course",
        "",
        course_table(summary),
        "",
        "![race time](balance/race_time_per_course.png)",
        "",
        "## Bonus stages",
        "",
        "Raced alone by the bot: 30 seconds on the timer, or less when the player reaches the "
        "goal first.",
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
        type_table(summary),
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
        failures_text(summary),
        "",
    ]
    (docs / "balance.md").write_text("\n".join(parts), encoding="utf-8")
