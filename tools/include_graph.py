#!/usr/bin/env python3
"""Checks that the framework's layer folders include only what lies below them.

    tools/include_graph.py [--root SRC] [--svg FILE]

Reads every file under lib/zuvo, maps each quoted "zuvo/..." include to the
layer folder of both ends and fails (exit 1) on an arrow that LAYERS does not
allow, directly or through the layers below. A header never includes upward;
a few sources reach a service of a higher layer through its global instance,
and those are listed one by one in UPWARD_SOURCES (an entry that is no longer
needed fails too, so the list stays short). With --svg the folder graph is
drawn: layers in rows from the bottom up, arrows grey, listed upward arrows
red and dashed.
"""
import argparse
import collections
import os
import re
import sys

# Layer -> the layers it uses directly; what those use it may use too.
# A folder belongs to the longest layer name that is a prefix of it.
LAYERS = {
    "core": [],
    "text": ["core"],
    "containers": ["text"],
    "io": ["containers"],
    "services": ["io"],
    "values": ["services"],
    "wx": ["values"],
    "net": ["values"],
    "net/wx": ["net", "wx"],
    "gui/drawing": ["values"],
    "gui/layout": ["gui/drawing"],
    "gui/window": ["gui/layout"],
    "gui/imaging": ["gui/drawing"],
    "gui/controls": ["gui/window", "gui/imaging"],
    "gui/containers": ["gui/controls"],
    "gui/cellview": ["gui/containers"],
    "gui/builder": ["gui/cellview"],
    "gui/skin": ["gui/builder"],
    "gui/wx": ["gui/skin", "wx"],
    # The composition root (lib/zuvo itself) wires everything.
    "": ["gui/wx", "net/wx"],
}

# Sources (under lib/zuvo) that include a header of a higher layer, each with
# the header: services looked up through their global instance.
UPWARD_SOURCES = {
    ("core/Errors.cpp", "values/StringLocalizer.h"): "localized error texts",
    ("core/Errors.cpp", "services/System.h"): "native paths in error texts",
    ("core/Global.cpp", "io/Package.h"): "registers the framework's own resource package",
    ("core/URI.cpp", "text/Values.h"): "a URI read from a boxed value",
    ("text/Values.cpp", "values/StringLocalizer.h"): "localized parse errors",
    ("containers/MultiEnum.cpp", "values/StringLocalizer.h"): "localized value names",
    ("io/StreamManager.cpp", "wx/DiskStreamFactory.h"): "the default disk stream factory",
    ("gui/layout/GUISize.cpp", "gui/window/Window.h"): "sizes asked of a window",
    ("gui/layout/LayoutSpace.cpp", "gui/window/Window.h"): "a layout group that is a window",
    ("gui/window/WindowBaseLayout.cpp", "gui/containers/FrameWindow.h"): "a frame ends the parent chain",
}

INCLUDE = re.compile(r'^\s*#\s*include\s*"zuvo/([^"]+)"', re.M)
SOURCE_EXT = (".h", ".cpp", ".inc")


def layer_of(folder):
    best = ""
    for name in LAYERS:
        if name and (folder == name or folder.startswith(name + "/")) and len(name) > len(best):
            best = name
    return best


def allowed():
    closure = {}

    def below(name, seen=()):
        if name in closure:
            return closure[name]
        if name in seen:
            sys.exit("include_graph: LAYERS runs in a circle at " + name)
        result = set()
        for used in LAYERS[name]:
            result.add(used)
            result |= below(used, seen + (name,))
        closure[name] = result
        return result
    for name in LAYERS:
        below(name)
    return closure


def read_edges(zuvo):
    """(from layer, to layer) -> list of (source, header), relative to lib/zuvo."""
    edges = collections.defaultdict(list)
    for dirpath, _, files in os.walk(zuvo):
        for entry in sorted(files):
            if not entry.endswith(SOURCE_EXT):
                continue
            path = os.path.join(dirpath, entry)
            rel = os.path.relpath(path, zuvo)
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            for target in INCLUDE.findall(text):
                a = layer_of(os.path.dirname(rel))
                b = layer_of(os.path.dirname(target))
                if a != b:
                    edges[(a, b)].append((rel, target))
    return edges


def check(edges):
    closure = allowed()
    faults = []
    used = set()
    for (a, b), pairs in sorted(edges.items()):
        if b in closure[a]:
            continue
        for source, header in pairs:
            if (source, header) in UPWARD_SOURCES and not source.endswith(".h"):
                used.add((source, header))
            else:
                faults.append("lib/zuvo/%s includes zuvo/%s: %s may not use %s"
                              % (source, header, a or "lib/zuvo", b or "lib/zuvo"))
    for entry in sorted(set(UPWARD_SOURCES) - used):
        faults.append("UPWARD_SOURCES names %s -> %s, which is no upward include (any more)" % entry)
    return faults


def levels():
    level = {}

    def of(name):
        if name not in level:
            level[name] = 1 + max((of(u) for u in LAYERS[name]), default=-1)
        return level[name]
    for name in LAYERS:
        of(name)
    return level


def esc(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def write_svg(edges, path):
    closure = allowed()
    level = levels()
    # Columns of the picture: the services' platform and the network on the
    # left, the toolkit on the right with imaging beside the windows.
    column = {name: (0 if name.startswith("net") else 2 if name.startswith("gui/") else 1)
              for name in LAYERS}
    column["gui/imaging"] = 3
    column["gui/layout"] = 1
    box_w, box_h, gap_x, gap_y, margin = 132, 34, 70, 40, 24
    columns = max(column.values()) + 1
    width = margin * 2 + columns * box_w + (columns - 1) * gap_x
    top = max(level.values())
    height = margin * 2 + (top + 1) * box_h + top * gap_y + 20
    pos = {}
    for name in LAYERS:
        pos[name] = (margin + column[name] * (box_w + gap_x),
                     margin + (top - level[name]) * (box_h + gap_y))
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" '
           'viewBox="0 0 %d %d" font-family="sans-serif" font-size="13">' % (width, height, width, height),
           '<defs>',
           '<marker id="a" viewBox="0 0 10 10" refX="10" refY="5" markerWidth="7" markerHeight="7" '
           'orient="auto-start-reverse"><path d="M0,0L10,5L0,10z" fill="#777"/></marker>',
           '<marker id="r" viewBox="0 0 10 10" refX="10" refY="5" markerWidth="7" markerHeight="7" '
           'orient="auto-start-reverse"><path d="M0,0L10,5L0,10z" fill="#c33"/></marker>',
           '</defs>',
           '<rect width="100%" height="100%" fill="white"/>']
    for (a, b), pairs in sorted(edges.items()):
        if a not in pos or b not in pos:
            continue
        upward = b not in closure[a]
        ax, ay = pos[a]
        bx, by = pos[b]
        x1, x2 = ax + box_w / 2, bx + box_w / 2
        if by > ay:
            y1, y2 = ay + box_h, by
        elif by < ay:
            y1, y2 = ay, by + box_h
        else:
            y1 = y2 = ay + box_h / 2
            x1, x2 = (ax + box_w, bx) if bx > ax else (ax, bx + box_w)
        # Arrows that skip rows bend aside, so that they pass beside the boxes.
        skip = abs(level[a] - level[b]) > 1
        bend = 0.0
        if skip:
            side = -1 if column[a] + column[b] < 3 else 1
            if x1 == x2:
                bend = side * (box_w * 0.55 + 5 * abs(level[a] - level[b]))
        cx, cy = (x1 + x2) / 2 + bend, (y1 + y2) / 2
        if upward:
            style = 'stroke="#c33" stroke-dasharray="5,4" marker-end="url(#r)"'
        elif skip:
            style = 'stroke="#bbb" marker-end="url(#a)"'
        else:
            style = 'stroke="#666" marker-end="url(#a)"'
        out.append('<path d="M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f" fill="none" stroke-width="1.2" %s>'
                   '<title>%s -&gt; %s: %d includes</title></path>'
                   % (x1, y1, cx, cy, x2, y2, style, esc(a or "lib/zuvo"), esc(b or "lib/zuvo"), len(pairs)))
    for name, (x, y) in pos.items():
        label = "lib/zuvo" if not name else name
        fill = "#e8f0fb" if name.startswith("gui") else ("#f4f4f4" if name else "#fbf3e0")
        out.append('<rect x="%.1f" y="%.1f" width="%d" height="%d" rx="5" fill="%s" stroke="#445"/>'
                   % (x, y, box_w, box_h, fill))
        out.append('<text x="%.1f" y="%.1f" text-anchor="middle">%s</text>'
                   % (x + box_w / 2, y + box_h / 2 + 4.5, esc(label)))
    out.append('<text x="%d" y="%d" font-size="11" fill="#555">Arrows point from a layer to a layer it '
               'includes; red dashed: a listed source that reaches a higher layer\'s service.</text>'
               % (margin, height - margin / 2))
    out.append("</svg>")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=".", help="the source root")
    parser.add_argument("--svg", help="write the folder graph as SVG to this file")
    args = parser.parse_args()
    zuvo = os.path.join(args.root, "lib", "zuvo")
    if not os.path.isdir(zuvo):
        sys.exit("include_graph: no lib/zuvo under " + args.root)
    edges = read_edges(zuvo)
    if args.svg:
        write_svg(edges, args.svg)
    faults = check(edges)
    for fault in faults:
        print(fault)
    if faults:
        print("include_graph: %d arrows run against the layers" % len(faults))
        return 1
    print("include_graph: %d arrows between %d layers, none against the order"
          % (len(edges), len(LAYERS)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
