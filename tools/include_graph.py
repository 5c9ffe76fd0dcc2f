#!/usr/bin/env python3
"""Checks that the layer folders of the framework and of the graphics engine include only what lies below them.

    tools/include_graph.py [--root SRC] [--tree zuvo|graphics]... [--svg FILE] [--graphics-svg FILE]

Reads every file under lib/zuvo (the tree "zuvo") and under app/graphics
(the tree "graphics"), both when no --tree is given, maps each quoted
"zuvo/..." or "graphics/..." include to the layer folder of both ends and
fails (exit 1) on an arrow that the tree's layers do not allow, directly or
through the layers below. A header never includes upward; a few sources reach
a service of a higher layer through its global instance, and those are listed
one by one in the tree's upward sources (an entry that is no longer needed
fails too, so the list stays short). In the graphics engine every folder is a
layer of its own (a folder that is none fails), and it includes nothing of
the program but the framework and wxutil. With --svg (the framework) or
--graphics-svg the folder graph is drawn: layers in rows from the bottom up,
arrows grey, listed upward arrows red and dashed.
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

# The graphics engine's layers (folders of app/graphics), bottom first:
# geometry (points, sizes, boxes, matrices, units, the basic enumerations);
# text (messages with variables, names of enumerations, values in XML);
# render (effect contexts, drawing helpers, bitmaps, the paint context and
# what painting keeps, the skin's bitmaps, cursors, colours and text styles);
# components (the engine's own controls, modal frames, event hubs, menus,
# tool bars and the keyboard); pictures (a picture's bytes, levels, decoding,
# cover, what an element draws of it at a size, what a file's pictures may
# declare); richtext (the rich-text XML, stored
# texts, their pictures, layout and measures); storage (the resource stores:
# the zip and Base64 containers, their layout check and budgets); elements
# (the element base and factory, every element kind, containers with the
# composition of their paint, documents, masks, documents drawn into
# bitmaps); clipboard (the system clipboard in the program's format and what
# it offers to paste); undo (operations and their history); view (the
# canvas, its on-canvas controls, handles and drag controllers); dialogs (the
# element dialogs, the table dialog with its table control); editor (the
# page editor and the print page's preview).
GRAPHICS_LAYERS = {
    "geometry": [],
    "text": ["geometry"],
    "render": ["text"],
    "components": ["render"],
    "pictures": ["render"],
    "richtext": ["pictures"],
    "storage": ["richtext"],
    "elements": ["storage"],
    "clipboard": ["elements"],
    "undo": ["elements"],
    "view": ["undo", "components"],
    "dialogs": ["view", "clipboard"],
    "editor": ["dialogs"],
}

# Sources (under app/graphics) that include a header of a higher layer, each
# with the header and why. None: what a lower layer would ask of a higher one
# lives with the higher one (the icons of element kinds are drawn by the
# elements, the stores' defaults for pictures and texts are the stores').
GRAPHICS_UPWARD_SOURCES = {}

# What the graphics engine includes of the program's other namespaces.
GRAPHICS_OUTSIDE = ("zuvo/", "wxutil/")

SOURCE_EXT = (".h", ".cpp", ".inc")


class Tree:
    """A source tree whose folders are layers, and its include prefix."""

    def __init__(self, name, folder, prefix, layers, upward, root_name, every_folder_a_layer=False,
                 outside=None):
        self.name = name
        self.folder = folder
        self.prefix = prefix
        self.layers = layers
        self.upward = upward
        # How the tree's own folder is named in messages.
        self.root_name = root_name
        self.every_folder_a_layer = every_folder_a_layer
        self.outside = outside
        self.include = re.compile(r'^\s*#\s*include\s*"(%s[^"]+)"' % re.escape(prefix), re.M)
        self.any_include = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)

    def layer_of(self, folder):
        """The layer a folder (relative to the tree) belongs to; None for none."""
        best = ""
        for name in self.layers:
            if name and (folder == name or folder.startswith(name + "/")) and len(name) > len(best):
                best = name
        if self.every_folder_a_layer and best == "" and "" not in self.layers:
            return None
        return best

    def label(self, layer):
        return layer or self.root_name


ZUVO = Tree("zuvo", os.path.join("lib", "zuvo"), "zuvo/", LAYERS, UPWARD_SOURCES, "lib/zuvo")
GRAPHICS = Tree("graphics", os.path.join("app", "graphics"), "graphics/", GRAPHICS_LAYERS, GRAPHICS_UPWARD_SOURCES,
                "app/graphics", every_folder_a_layer=True, outside=GRAPHICS_OUTSIDE)
TREES = {tree.name: tree for tree in (ZUVO, GRAPHICS)}


def allowed(tree):
    closure = {}

    def below(name, seen=()):
        if name in closure:
            return closure[name]
        if name in seen:
            sys.exit("include_graph: the layers of %s run in a circle at %s" % (tree.root_name, name))
        result = set()
        for used in tree.layers[name]:
            result.add(used)
            result |= below(used, seen + (name,))
        closure[name] = result
        return result
    for name in tree.layers:
        below(name)
    return closure


def read_edges(tree, top):
    """(from layer, to layer) -> list of (source, header), relative to the tree;
    and the faults of files that lie in no layer or include outside what the
    tree may."""
    edges = collections.defaultdict(list)
    faults = []
    for dirpath, dirnames, files in os.walk(top):
        dirnames.sort()
        for entry in sorted(files):
            if not entry.endswith(SOURCE_EXT):
                continue
            path = os.path.join(dirpath, entry)
            rel = os.path.relpath(path, top)
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            a = tree.layer_of(os.path.dirname(rel))
            if a is None:
                faults.append("%s/%s lies in no layer: add its folder to the layers" % (tree.root_name, rel))
                continue
            if tree.outside is not None:
                for target in tree.any_include.findall(text):
                    if "/" in target and not target.startswith(tree.prefix) and not target.startswith(tree.outside):
                        faults.append("%s/%s includes %s, which %s may not use"
                                      % (tree.root_name, rel, target, tree.root_name))
            for target in tree.include.findall(text):
                target = target[len(tree.prefix):]
                b = tree.layer_of(os.path.dirname(target))
                if b is None:
                    faults.append("%s/%s includes %s%s, which lies in no layer"
                                  % (tree.root_name, rel, tree.prefix, target))
                    continue
                if a != b:
                    edges[(a, b)].append((rel, target))
    return edges, faults


def check(tree, edges):
    closure = allowed(tree)
    faults = []
    used = set()
    for (a, b), pairs in sorted(edges.items()):
        if b in closure[a]:
            continue
        for source, header in pairs:
            if (source, header) in tree.upward and not source.endswith(".h"):
                used.add((source, header))
            else:
                faults.append("%s/%s includes %s%s: %s may not use %s"
                              % (tree.root_name, source, tree.prefix, header, tree.label(a), tree.label(b)))
    for entry in sorted(set(tree.upward) - used):
        faults.append("the upward sources of %s name %s -> %s, which is no upward include (any more)"
                      % ((tree.root_name,) + entry))
    return faults


def levels(tree):
    level = {}

    def of(name):
        if name not in level:
            level[name] = 1 + max((of(u) for u in tree.layers[name]), default=-1)
        return level[name]
    for name in tree.layers:
        of(name)
    return level


def esc(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def zuvo_columns():
    # Columns of the picture: the services' platform and the network on the
    # left, the toolkit on the right with imaging beside the windows.
    column = {name: (0 if name.startswith("net") else 2 if name.startswith("gui/") else 1)
              for name in LAYERS}
    column["gui/imaging"] = 3
    column["gui/layout"] = 1
    return column


def zuvo_fill(name):
    return "#e8f0fb" if name.startswith("gui") else ("#f4f4f4" if name else "#fbf3e0")


def graphics_columns():
    # The engine's stack in the middle; the controls and the clipboard, which
    # only the windows above them use, to its right.
    column = {name: 0 for name in GRAPHICS_LAYERS}
    column["components"] = 1
    column["clipboard"] = 1
    return column


def graphics_fill(name):
    if name in ("components", "view", "dialogs", "editor"):
        return "#e8f0fb"
    return "#fbf3e0"


def write_svg(tree, edges, path, column, fill):
    closure = allowed(tree)
    level = levels(tree)
    box_w, box_h, gap_x, gap_y, margin = 132, 34, 70, 40, 24
    columns = max(column.values()) + 1
    width = margin * 2 + columns * box_w + (columns - 1) * gap_x
    top = max(level.values())
    height = margin * 2 + (top + 1) * box_h + top * gap_y + 20
    pos = {}
    for name in tree.layers:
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
                   % (x1, y1, cx, cy, x2, y2, style, esc(tree.label(a)), esc(tree.label(b)), len(pairs)))
    for name, (x, y) in pos.items():
        out.append('<rect x="%.1f" y="%.1f" width="%d" height="%d" rx="5" fill="%s" stroke="#445"/>'
                   % (x, y, box_w, box_h, fill(name)))
        out.append('<text x="%.1f" y="%.1f" text-anchor="middle">%s</text>'
                   % (x + box_w / 2, y + box_h / 2 + 4.5, esc(tree.label(name))))
    out.append('<text x="%d" y="%d" font-size="11" fill="#555">Arrows point from a layer to a layer it '
               'includes; red dashed: a listed source that reaches a higher layer\'s service.</text>'
               % (margin, height - margin / 2))
    out.append("</svg>")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=".", help="the source root")
    parser.add_argument("--tree", action="append", choices=sorted(TREES),
                        help="a tree to check (repeatable; every tree when none is given)")
    parser.add_argument("--svg", help="write the framework's folder graph as SVG to this file")
    parser.add_argument("--graphics-svg", help="write the graphics engine's folder graph as SVG to this file")
    args = parser.parse_args()
    names = args.tree or sorted(TREES, key=list(TREES).index)
    if args.svg and "zuvo" not in names:
        names.append("zuvo")
    if args.graphics_svg and "graphics" not in names:
        names.append("graphics")
    failed = False
    for name in names:
        tree = TREES[name]
        top = os.path.join(args.root, tree.folder)
        if not os.path.isdir(top):
            sys.exit("include_graph: no %s under %s" % (tree.folder, args.root))
        edges, faults = read_edges(tree, top)
        if name == "zuvo" and args.svg:
            write_svg(tree, edges, args.svg, zuvo_columns(), zuvo_fill)
        if name == "graphics" and args.graphics_svg:
            write_svg(tree, edges, args.graphics_svg, graphics_columns(), graphics_fill)
        faults += check(tree, edges)
        for fault in faults:
            print(fault)
        if faults:
            print("include_graph: %d arrows run against the layers of %s" % (len(faults), tree.root_name))
            failed = True
        else:
            print("include_graph: %d arrows between %d layers of %s, none against the order"
                  % (len(edges), len(tree.layers), tree.root_name))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
