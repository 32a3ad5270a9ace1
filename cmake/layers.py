#!/usr/bin/python3
"""The layering check and the map's drawing, both made from cmake/layers.txt.

  layers.py check LAYERS LINKS      compares the build's link graph (LINKS, written by
                                    cmake/ZorvaLayers.cmake at configure time) with the layer order
  layers.py map [LAYERS MAP] [--write]
                                    compares the drawing in MAP with the one LAYERS gives, or
                                    writes it there

Both exit 1 with one line per fault.
"""

import difflib
import re
import sys
from pathlib import Path

BEGIN = "<!-- layers: drawn from cmake/layers.txt by `python3 cmake/layers.py map --write` -->"
END = "<!-- /layers -->"
WIDTH = 100


class LayerError(Exception):
    pass


class Order:
    """The stacks of cmake/layers.txt, each with its layers bottom to top."""

    def __init__(self, text):
        self.stacks = []  # dicts: name, folders, title, on, layers [(name, title, [libs])]
        self.place = {}  # library -> (stack, layer index)
        self.exceptions = {}  # (from, to) -> reason
        self.optional = set()  # libraries that only some configurations build
        for number, raw in enumerate(text.splitlines(), 1):
            line = raw.split("#", 1)[0].strip()
            if not line:
                continue
            fields = [field.strip() for field in line.split("|")]
            try:
                self._take(fields)
            except LayerError as error:
                raise LayerError(f"layers.txt:{number}: {error}") from None

    def _take(self, fields):
        kind, values = fields[0], fields[1:]
        stack = self.stacks[-1] if self.stacks else None
        if kind == "stack" and len(values) == 3:
            self.stacks.append(dict(name=values[0], folders=values[1], title=values[2], on=[],
                                    layers=[]))
        elif kind == "on" and len(values) == 1 and stack:
            stack["on"] = values[0].split()
        elif kind == "layer" and len(values) == 2 and stack:
            stack["layers"].append((values[0], values[1], []))
        elif kind == "libs" and len(values) == 1 and stack and stack["layers"]:
            for library in values[0].split():
                if library.endswith("?"):
                    library = library[:-1]
                    self.optional.add(library)
                if library in self.place:
                    raise LayerError(f"{library} is placed twice")
                self.place[library] = (stack["name"], len(stack["layers"]) - 1)
                stack["layers"][-1][2].append(library)
        elif kind == "except" and len(values) == 2 and "->" in values[0]:
            source, target = (name.strip() for name in values[0].split("->"))
            self.exceptions[(source, target)] = values[1]
        else:
            raise LayerError(f"cannot read {' | '.join(fields)!r}")

    def stack(self, name):
        return next(stack for stack in self.stacks if stack["name"] == name)

    def refusal(self, source, target):
        """Why the rules refuse the link source -> target, or None."""
        (source_stack, source_layer), (target_stack, target_layer) = (
            self.place[source], self.place[target])
        if source_stack == target_stack:
            if target_layer > source_layer:
                layers = self.stack(source_stack)["layers"]
                return (f"{source} ({source_stack}/{layers[source_layer][0]}) links {target} on "
                        f"the higher layer {source_stack}/{layers[target_layer][0]}")
            return None
        if target_stack not in self.stack(source_stack)["on"]:
            return (f"{source} ({source_stack}) links {target} of {target_stack}, which "
                    f"{source_stack} does not stand on")
        return None


def read_links(text):
    """Library -> (folder, [direct links to targets of ours]) from the configure step's file."""
    rows = [line.split("\t") for line in text.splitlines() if line]
    libraries = {row[0]: row for row in rows}
    graph = {}
    for name, _type, folder, links in rows:
        # Generator expressions ($<LINK_ONLY:x>, $<LINK_LIBRARY:WHOLE_ARCHIVE,x>, conditions) name
        # the linked target among their words; every word that names one of ours counts.
        targets = []
        for word in re.split(r"[\s;,>]+|\$<", links):
            word = re.sub(r"^:*(?:[A-Z_]+:(?!:))?", "", word)
            if word in libraries and word != name and word not in targets:
                targets.append(word)
        graph[name] = (folder, targets)
    return graph


def circles(graph):
    """One link of each circle, with the way back: [(source, target, [target ... source])]."""
    found, seen = [], []
    for source, (_folder, targets) in sorted(graph.items()):
        for target in targets:
            way = way_back(graph, target, source)
            if way and set(way) not in seen:
                seen.append(set(way))
                found.append((source, target, way))
    return found


def way_back(graph, start, goal):
    seen, queue = {start: None}, [start]
    while queue:
        node = queue.pop(0)
        if node == goal:
            way = []
            while node is not None:
                way.append(node)
                node = seen[node]
            return list(reversed(way))
        for nxt in graph.get(node, ("", []))[1]:
            if nxt not in seen:
                seen[nxt] = node
                queue.append(nxt)
    return None


def check(order, graph):
    faults = []
    for library, (folder, _targets) in sorted(graph.items()):
        if library not in order.place:
            faults.append(f"{library} ({folder}) has no layer: give it a libs line in layers.txt")
    for library in sorted(set(order.place) - set(graph) - order.optional):
        faults.append(f"{library} is in layers.txt but the build defines no such library")
    used, allowed, kept = set(), [], {}
    for source, (folder, targets) in sorted(graph.items()):
        kept[source] = (folder, [])
        for target in targets:
            refusal = None
            if source in order.place and target in order.place:
                refusal = order.refusal(source, target)
            if (source, target) in order.exceptions:
                if refusal:
                    used.add((source, target))
                else:
                    allowed.append((source, target))
            elif refusal:
                faults.append(refusal)
            else:
                kept[source][1].append(target)
    # A circle through a refused link is named by that link's refusal; what is left are circles
    # among the libraries of one layer, which an exception may break.
    used.update((source, target) for source, target in allowed
                if way_back(kept, target, source))
    for source, target, way in circles(kept):
        faults.append(f"{source} links {target}, which links it back: {' -> '.join(way)}")
    for source, target in sorted(set(order.exceptions) - used):
        faults.append(f"the exception {source} -> {target} is no longer needed: remove it")
    return faults


def drawing(order):
    lines = []
    for stack in order.stacks:
        others = [other["name"] for other in order.stacks if other is not stack]
        on = "every other stack" if stack["on"] == others else ", ".join(stack["on"])
        lines.append(f"{stack['name']} · {stack['folders']} · {stack['title']}"
                     + (f" · also links {on}" if on else ""))
        width = max(len(layer[0]) for layer in stack["layers"])
        for name, title, libraries in reversed(stack["layers"]):
            head = f"  {name.ljust(width)}  "
            rows, row = [], ""
            for library in libraries:
                if row and len(head) + len(row) + 1 + len(library) > WIDTH:
                    rows.append(row)
                    row = ""
                row = f"{row} {library}".strip()
            rows.append(row)
            lines.append(head + rows[0])
            lines += [" " * len(head) + row for row in rows[1:]]
            lines.append(" " * len(head) + "· " + title)
        for (source, target), reason in sorted(order.exceptions.items()):
            if order.place.get(source, ("",))[0] == stack["name"]:
                lines.append(f"  exception: {source} -> {target} ({reason})")
        lines.append("")
    return "```text\n" + "\n".join(lines).rstrip() + "\n```"


def draw_map(order, path, write):
    text = path.read_text(encoding="utf-8")
    begin, end = text.find(BEGIN), text.find(END)
    if begin < 0 or end < begin:
        return [f"{path.name} has no drawing between {BEGIN!r} and {END!r}"]
    current = text[begin + len(BEGIN):end].strip("\n")
    wanted = drawing(order)
    if current == wanted:
        return []
    if write:
        path.write_text(text[:begin + len(BEGIN)] + "\n" + wanted + "\n" + text[end:],
                        encoding="utf-8")
        return []
    diff = difflib.unified_diff(current.splitlines(), wanted.splitlines(), "in the map",
                                "from layers.txt", lineterm="")
    return [f"{path.name}'s drawing differs from layers.txt; redraw it with "
            f"`python3 cmake/layers.py map --write`:"] + list(diff)


def main(argv):
    here = Path(__file__).resolve().parent
    command, arguments = (argv[1], argv[2:]) if len(argv) > 1 else ("", [])
    write = "--write" in arguments
    files = [Path(argument) for argument in arguments if argument != "--write"]
    if command == "map" and len(files) in (0, 2):
        layers, target = files or (here / "layers.txt", here.parent / "ARCHITECTURE.md")
        faults = draw_map(Order(layers.read_text(encoding="utf-8")), target, write)
    elif command == "check" and len(files) == 2 and not write:
        order = Order(files[0].read_text(encoding="utf-8"))
        faults = check(order, read_links(files[1].read_text(encoding="utf-8")))
    else:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv))
    except (LayerError, OSError) as error:
        print(error)
        sys.exit(1)
