#!/usr/bin/env python3
"""The benchmark doc's formatter on a small fixture: the tables it writes into the generated blocks,
the hand-written text it leaves alone, and the doc problems it names."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
FIXTURE = os.path.join(ROOT, "tests", "fixtures", "bench_doc")
sys.path.insert(0, os.path.join(ROOT, "tools", "bench"))

import bench_doc  # noqa: E402


class Rendering(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="bench-doc-")
        os.makedirs(os.path.join(self.dir, "results"))
        for name in ("level_bench.json", "level_bench.run.json"):
            shutil.copy(os.path.join(FIXTURE, name), os.path.join(self.dir, "results", name))
        for name in ("doc.md", "Levels.asset", "tables.json"):
            shutil.copy(os.path.join(FIXTURE, name), os.path.join(self.dir, name))
        self.addCleanup(shutil.rmtree, self.dir)

    def render(self, doc="doc.md"):
        # The catalogue is named as the caption shows it, relative to where the tool runs.
        return subprocess.run(
            [sys.executable, os.path.join(ROOT, "tools", "bench", "bench_doc.py"), "render",
             "--tables", "tables.json", "--results", "results", "--doc", doc, "--catalogue", "Levels.asset"],
            cwd=self.dir, capture_output=True, text=True)

    def read(self, name="doc.md"):
        with open(os.path.join(self.dir, name), encoding="utf-8") as f:
            return f.read()

    def test_writes_the_tables_and_keeps_every_hand_written_line(self):
        done = self.render()
        self.assertEqual(done.returncode, 0, done.stderr)
        with open(os.path.join(FIXTURE, "expected_doc.md"), encoding="utf-8") as f:
            self.assertEqual(self.read(), f.read())
        # Writing again from the same results changes nothing.
        self.assertEqual(self.render().returncode, 0)
        with open(os.path.join(FIXTURE, "expected_doc.md"), encoding="utf-8") as f:
            self.assertEqual(self.read(), f.read())

    def test_names_the_doc_and_block_that_are_wrong(self):
        cases = [
            ("a block the tables file has no table for",
             "<!-- generated: begin nosuch -->\n<!-- generated: end nosuch -->\n", "block 'nosuch' is not a table"),
            ("a block never ended", "<!-- generated: begin starts -->\ntext\n", "block 'starts' has no line"),
            ("a block begun inside another",
             "<!-- generated: begin starts -->\n<!-- generated: begin frames -->\n", "is not ended before the next"),
        ]
        for what, text, problem in cases:
            with self.subTest(what):
                with open(os.path.join(self.dir, "bad.md"), "w", encoding="utf-8") as f:
                    f.write(text)
                done = self.render("bad.md")
                self.assertEqual(done.returncode, 1)
                self.assertIn("bad.md", done.stderr)
                self.assertIn(problem, done.stderr)
                self.assertEqual(self.read("bad.md"), text, "a refused doc is left as it was")


class Pieces(unittest.TestCase):
    def test_run_names_split_into_named_and_positional_arguments(self):
        cases = [
            ("BM_LevelStart/level:8/cold:0", ("BM_LevelStart", {"level": "8", "cold": "0"})),
            ("BM_FightFrame/200", ("BM_FightFrame", {"0": "200"})),
            ("BM_UnitCycle", ("BM_UnitCycle", {})),
        ]
        for name, expected in cases:
            with self.subTest(name):
                self.assertEqual(bench_doc.parse_name(name), expected)

    def test_numbers_keep_three_significant_figures_and_every_whole_digit(self):
        cases = [(1687.4, None, "1687"), (42.46, None, "42.5"), (4.968, None, "4.97"), (0.0523, None, "0.0523"),
                 (0, None, "0"), (1.851, 2, "1.85"), (300.4, 0, "300")]
        for value, digits, text in cases:
            with self.subTest(value=value, digits=digits):
                self.assertEqual(bench_doc.format_number(value, digits), text)


if __name__ == "__main__":
    unittest.main()
