#!/usr/bin/python3
"""The layering check's own cases: each wrong link is named, each allowed one passes."""

import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import layers  # noqa: E402

ORDER = """
stack  | base | lib/ | the shared code
layer  | low  | the bottom
libs   | lite
layer  | high | above it
libs   | util gui
stack  | app | app/ | a program
on     | base
layer  | models | the models
libs   | model
layer  | views | the views
libs   | view
stack  | tool | tool/ | another program
layer  | parts | its parts
libs   | part
"""


def links(*rows):
    """Rows "name: link link" as the configure step writes them."""
    lines = []
    for row in rows:
        name, _, targets = row.partition(":")
        lines.append(f"{name}\tSTATIC_LIBRARY\tdir/{name}\t{';'.join(targets.split())}")
    return "\n".join(lines) + "\n"


ALL = ("lite:", "util: lite", "gui: util", "model: util", "view: model gui", "part:")


class CheckTest(unittest.TestCase):
    def faults(self, rows, extra=""):
        return layers.check(layers.Order(ORDER + extra), layers.read_links(links(*rows)))

    def test_cases(self):
        cases = [
            ("today's order", ALL, "", []),
            ("generator expressions name their target",
             ALL[:-2] + ("view: $<LINK_ONLY:model> $<LINK_LIBRARY:WHOLE_ARCHIVE,gui> Qt5::Core",
                         "part:"), "", []),
            ("upward link", ("lite: util",) + ALL[1:], "",
             ["lite (base/low) links util on the higher layer base/high"]),
            ("model links a view above it", ALL[:3] + ("model: util view",) + ALL[4:], "",
             ["model (app/models) links view on the higher layer app/views"]),
            ("library links back on its own layer", ALL[:1] + ("util: lite gui",) + ALL[2:], "",
             ["gui links util, which links it back: util -> gui"]),
            ("stack it does not stand on", ALL[:-1] + ("part: model",), "",
             ["part (tool) links model of app, which tool does not stand on"]),
            ("shared code links the program", ALL[:2] + ("gui: util view",) + ALL[3:], "",
             ["gui (base) links view of app, which base does not stand on"]),
            ("exception honoured", ALL[:-1] + ("part: model",),
             "except | part -> model | the tool reads the models' files", []),
            ("exception breaks a circle on one layer", ALL[:1] + ("util: lite gui",) + ALL[2:],
             "except | util -> gui | the two halves of one library", []),
            ("exception no longer needed", ALL, "except | part -> model | gone",
             ["the exception part -> model is no longer needed: remove it"]),
            ("library without a layer", ALL + ("extra: lite",), "",
             ["extra (dir/extra) has no layer: give it a libs line in layers.txt"]),
            ("layer names a library the build lacks", ALL[:-1], "",
             ["part is in layers.txt but the build defines no such library"]),
            ("a library only some builds make may be missing", ALL,
             "stack | extra | x/ | optional\nlayer | only | one\nlibs | fuzzy?", []),
            ("and is checked where it is built", ALL + ("fuzzy: model",),
             "stack | extra | x/ | optional\nlayer | only | one\nlibs | fuzzy?",
             ["fuzzy (extra) links model of app, which extra does not stand on"]),
        ]
        for name, rows, extra, expected in cases:
            with self.subTest(name):
                self.assertEqual(self.faults(rows, extra), expected)

    def test_unreadable_lines_are_refused_with_their_number(self):
        for text, message in [("libs | lonely", "layers.txt:1: cannot read"),
                              ("stack | a | a/ | A\nlayer | x | X\nlibs | p p",
                               "layers.txt:3: p is placed twice")]:
            with self.subTest(text), self.assertRaisesRegex(layers.LayerError, message):
                layers.Order(text)


class MapTest(unittest.TestCase):
    def test_drawing_is_compared_and_rewritten(self):
        order = layers.Order(ORDER)
        path = Path(self.id().rsplit(".", 1)[-1] + ".md")
        try:
            path.write_text(f"# Map\n{layers.BEGIN}\nold\n{layers.END}\nafter\n")
            faults = layers.draw_map(order, path, write=False)
            self.assertIn("drawing differs from layers.txt", faults[0])
            self.assertEqual(layers.draw_map(order, path, write=True), [])
            self.assertEqual(layers.draw_map(order, path, write=False), [])
            text = path.read_text()
            self.assertIn("view\n", text)
            self.assertTrue(text.endswith(f"{layers.END}\nafter\n"))
            self.assertLess(text.index("  views"), text.index("  models"))  # top layer first
        finally:
            path.unlink(missing_ok=True)


if __name__ == "__main__":
    unittest.main()
