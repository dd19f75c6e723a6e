#!/usr/bin/env python3
"""The layers the build declares (<build>/layers.tsv, written by cmake/Layers.cmake), used twice.

  layers.py tables LAYERS DOC [--write]
      Renders the tables DOC has regions for (docs/architecture.md: the game's folders and the
      engine's libraries; README.md: the source folders) from the build's DEPS and compares them
      with the document; --write puts them in instead.
  layers.py includes LAYERS SRC
      Reads every #include "<folder>/..." below SRC and fails on an include the folder's DEPS
      do not allow (directly or through another folder) or on a cycle between folders, naming
      the file and the line; and on a relative include that leaves its folder ("../x/y.h"),
      which would slip past both. The build fails on most of these already; this also reaches
      the headers no source of the folder includes, and says the cycle in one line.
"""
import re
import sys
from pathlib import Path

# How the document names the third-party targets an engine library links.
THIRD_PARTY = {
    "nlohmann_json::nlohmann_json": "nlohmann/json",
    "spdlog::spdlog": "spdlog",
    "glm::glm": "glm",
    "SDL2::SDL2": "SDL2",
    "SDL2_mixer::SDL2_mixer": "SDL2_mixer",
    "PkgConfig::BULLET": "Bullet",
    "recastnav": "Recast/Detour",
    "PkgConfig::EPOXY": "libepoxy",
    "PkgConfig::TINYGLTF": "tinygltf",
    "PkgConfig::STB": "stb",
    "PkgConfig::FREETYPE": "FreeType",
    "PkgConfig::HARFBUZZ": "HarfBuzz",
    "Threads::Threads": None,  # the standard library's threads, not worth a column entry
}

BEGIN = "<!-- generated from the build's DEPS by scripts/layers.py ({}); `make docs` rewrites it -->"
END = "<!-- end of the generated table -->"


class Layer:
    def __init__(self, line):
        fields = line.rstrip("\n").split("\t")
        fields += [""] * (6 - len(fields))
        self.kind, self.name, self.holds = fields[0], fields[1], fields[2]
        self.deps, self.engine, self.libs = (f.split() for f in fields[3:6])


def read_layers(path):
    text = Path(path).read_text(encoding="utf-8")
    return [Layer(line) for line in text.splitlines() if line.strip()]


def by_depth(layers):
    """Bottom first: a layer's depth is one more than its deepest DEPS; ties by name."""
    by_name = {layer.name: layer for layer in layers}
    depth = {}

    def depth_of(name, path=()):
        if name not in depth:
            if name in path:  # a cycle: the include check says so, the table still renders
                return 0
            deps = [d for d in by_name[name].deps if d in by_name]
            depth[name] = 1 + max((depth_of(d, path + (name,)) for d in deps), default=-1)
        return depth[name]

    return sorted(layers, key=lambda layer: (depth_of(layer.name), layer.name))


def names(items):
    return ", ".join(items) if items else "—"


def game_table(layers):
    rows = ["| folder | what it holds | includes (and what those include) | engine libraries |",
            "|---|---|---|---|"]
    for layer in by_depth([l for l in layers if l.kind == "game"])[::-1]:
        rows.append(f"| `src/{layer.name}` | {layer.holds} | {names(layer.deps)} | "
                    f"{names(layer.engine)} |")
    return rows


def engine_table(layers):
    rows = ["| library | what it holds | may use | third-party |", "|---|---|---|---|"]
    for layer in by_depth([l for l in layers if l.kind == "engine"]):
        third = [THIRD_PARTY.get(lib, lib) for lib in layer.libs]
        third = [t for t in third if t]
        rows.append(f"| `{layer.name}` | {layer.holds} | {names(layer.deps)} | "
                    f"{', '.join(third)} |")
    return rows


def folder_table(layers):
    """The README's table of the source folders: the game's, top first, then the engine's."""
    rows = ["| folder | what lives there |", "|---|---|"]
    for layer in by_depth([l for l in layers if l.kind == "game"])[::-1]:
        rows.append(f"| `src/{layer.name}` | {layer.holds} |")
    engine = by_depth([l for l in layers if l.kind == "engine"])
    rows.append("| `src/engine` | the platform layer, one library per folder: "
                + ", ".join(f"`{l.name}`" for l in engine) + " (docs/architecture.md) |")
    return rows


TABLES = {"game folders": game_table, "engine libraries": engine_table,
          "source folders": folder_table}


def replace_region(text, which, rows):
    begin = BEGIN.format(which)
    start = text.find(begin)
    end = text.find(END, start)
    if start < 0 or end < 0:
        raise ValueError(f"the document has no region for the {which} table: add the lines\n"
                         f"{begin}\n{END}")
    return text[:start] + begin + "\n" + "\n".join(rows) + "\n" + text[end:]


def tables(layers_path, doc_path, write):
    layers = read_layers(layers_path)
    doc = Path(doc_path)
    old = doc.read_text(encoding="utf-8")
    # Each region the document has is rendered; a document with none is a mistake.
    present = [which for which in TABLES if BEGIN.format(which) in old]
    if not present:
        print(f"{doc} has no generated table: add the lines\n{BEGIN.format('game folders')}\n"
              f"{END}", file=sys.stderr)
        return 1
    new = old
    for which in present:
        new = replace_region(new, which, TABLES[which](layers))
    if write:
        if new != old:
            doc.write_text(new, encoding="utf-8")
        return 0
    if new != old:
        import difflib
        diff = difflib.unified_diff(old.splitlines(), new.splitlines(), str(doc), "the build",
                                    lineterm="")
        print("\n".join(diff))
        print(f"{doc} differs from the build's DEPS: run `make docs` and commit it",
              file=sys.stderr)
        return 1
    return 0


INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"/]+)/')
# An include that climbs out of the including file's folder ("../screens/x.h") would reach past
# the layers unseen: every include names its folder from src/ instead.
RELATIVE = re.compile(r'^\s*#\s*include\s*"((?:[^"]*/)?\.\./[^"]*|\.\.)"')


def closure(layers):
    """For each layer (by kind and name), every layer it may include, itself too."""
    deps = {(l.kind, l.name): [(l.kind, d) for d in l.deps] for l in layers}
    result = {}
    for key in deps:
        seen, todo = {key}, list(deps[key])
        while todo:
            dep = todo.pop()
            if dep not in seen:
                seen.add(dep)
                todo.extend(deps.get(dep, []))
        result[key] = seen
    return result


def folder_of(src, path):
    parts = path.relative_to(src).parts
    if parts[0] == "engine" and len(parts) > 2:
        return ("engine", parts[1])
    return ("game", parts[0]) if len(parts) > 1 else None


def included_layer(line, game_folders):
    match = INCLUDE.match(line)
    if not match:
        return None
    top = match.group(1)
    if top == "engine":
        sub = re.match(r'^\s*#\s*include\s*"engine/([^"/]+)/', line)
        return ("engine", sub.group(1)) if sub else None
    return ("game", top) if top in game_folders else None


def find_cycle(edges):
    """One cycle of the folder graph as a list of names, or None."""
    state, stack = {}, []

    def visit(node):
        state[node] = "open"
        stack.append(node)
        for nxt in sorted(edges.get(node, ())):
            if state.get(nxt) == "open":
                return stack[stack.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt)
                if found:
                    return found
        stack.pop()
        state[node] = "done"
        return None

    for node in sorted(edges):
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def includes(layers_path, src_dir):
    layers = read_layers(layers_path)
    allowed = closure(layers)
    src = Path(src_dir)
    problems, edges = [], {}
    game_folders = {l.name for l in layers if l.kind == "game"}
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        own = folder_of(src, path)
        if own is None or own not in allowed:
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            if RELATIVE.match(line):
                problems.append(f"{path}:{number}: a relative include leaves its folder (name it "
                                f"from src/ instead): {line.strip()}")
                continue
            target = included_layer(line, game_folders)
            if target is None or target == own:
                continue
            if own[0] == "game" and target[0] == "engine":
                continue  # a game folder's engine libraries are the build's business
            if own[0] == "engine" and target[0] == "game":
                problems.append(f"{path}:{number}: the engine includes the game: {line.strip()}")
                continue
            if own[0] == "game":
                edges.setdefault(own[1], set()).add(target[1])
            if target not in allowed[own]:
                problems.append(f"{path}:{number}: {own[1]} may not include {target[1]} "
                                f"(its DEPS in the build do not reach it): {line.strip()}")
    cycle = find_cycle(edges)
    if cycle:
        problems.append("the game's folders include each other in a cycle: " + " -> ".join(cycle))
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


def main(argv):
    if len(argv) >= 3 and argv[0] == "tables":
        return tables(argv[1], argv[2], "--write" in argv[3:])
    if len(argv) == 3 and argv[0] == "includes":
        return includes(argv[1], argv[2])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
