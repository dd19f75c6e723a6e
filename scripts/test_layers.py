#!/usr/bin/env python3
"""The layer script on tiny made-up trees: a drifted table, a cycle, an include above a folder."""
import contextlib
import io
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import layers  # noqa: E402

LAYERS = ("engine\tcore\tobjects\t\t\tglm::glm\n"
          "engine\tui\twidgets\tcore\t\tPkgConfig::FREETYPE\n"
          "game\tutil\tsmall helpers\t\tcore\t\n"
          "game\trace\tthe racers\tutil\tcore\t\n"
          "game\tscreens\tthe screens\trace\tui\t\n")
DOC = ("# doc\n" + layers.BEGIN.format("game folders") + "\nold\n" + layers.END + "\n\ntext\n" +
       layers.BEGIN.format("engine libraries") + "\n" + layers.END + "\n")


class LayersTest(unittest.TestCase):
    def setUp(self):
        self.dir = Path(tempfile.mkdtemp())
        self.layers = self.dir / "layers.tsv"
        self.layers.write_text(LAYERS)

    def run_quietly(self, *args):
        with contextlib.redirect_stdout(io.StringIO()), \
                contextlib.redirect_stderr(io.StringIO()) as err:
            return layers.main([str(a) for a in args]), err.getvalue()

    def write_source(self, path, *includes):
        file = self.dir / "src" / path
        file.parent.mkdir(parents=True, exist_ok=True)
        file.write_text("".join(f'#include "{i}"\n' for i in includes))

    def test_tables_are_written_then_match_and_a_hand_edit_fails(self):
        doc = self.dir / "architecture.md"
        doc.write_text(DOC)
        self.assertEqual(self.run_quietly("tables", self.layers, doc)[0], 1)
        self.assertEqual(self.run_quietly("tables", self.layers, doc, "--write")[0], 0)
        text = doc.read_text()
        self.assertIn("| `src/screens` | the screens | race | ui |", text)
        self.assertIn("| `ui` | widgets | core | FreeType |", text)
        self.assertLess(text.index("`src/screens`"), text.index("`src/util`"))  # top first
        self.assertLess(text.index("| `core`"), text.index("| `ui`"))  # bottom first
        self.assertEqual(self.run_quietly("tables", self.layers, doc)[0], 0)
        doc.write_text(text.replace("| race |", "| race, util |"))
        self.assertEqual(self.run_quietly("tables", self.layers, doc)[0], 1)

    def test_includes_within_the_layers_pass(self):
        self.write_source("screens/a.cpp", "race/b.h", "util/c.h", "engine/ui/w.h")
        self.write_source("engine/ui/w.h", "engine/core/o.h")
        self.assertEqual(self.run_quietly("includes", self.layers, self.dir / "src")[0], 0)

    def test_wrong_includes_and_a_cycle_are_named(self):
        cases = [
            ("race/b.h", "screens/a.h", "race may not include screens"),
            ("util/c.h", "race/b.h", "util may not include race"),
            ("engine/core/o.h", "engine/ui/w.h", "core may not include ui"),
            ("engine/core/o.h", "race/b.h", "the engine includes the game"),
            ("race/b.h", "../screens/a.h", "a relative include leaves its folder"),
            ("race/b.h", "sub/../../screens/a.h", "a relative include leaves its folder"),
        ]
        for source, include, message in cases:
            with self.subTest(source=source, include=include):
                self.setUp()
                self.write_source("screens/a.h")
                self.write_source(source, include)
                status, err = self.run_quietly("includes", self.layers, self.dir / "src")
                self.assertEqual(status, 1)
                self.assertIn(message, err)
        self.setUp()
        self.write_source("race/b.h", "screens/a.h")
        self.write_source("screens/a.h", "race/b.h")
        _, err = self.run_quietly("includes", self.layers, self.dir / "src")
        self.assertIn("cycle: race -> screens -> race", err)


if __name__ == "__main__":
    unittest.main()
