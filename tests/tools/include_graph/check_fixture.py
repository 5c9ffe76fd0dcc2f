#!/usr/bin/env python3
"""The layer check (tools/include_graph.py) on small trees of the graphics
engine's folders: it passes on includes that go down or stay in a folder, and
fails on an include that climbs (from a header or a source), on a folder that
is no layer, on an include of the program's other namespaces, and on an
allowed upward source that no longer includes upward.

    check_fixture.py
"""
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
TOOLS = os.path.normpath(os.path.join(HERE, "..", "..", "..", "tools"))
CHECK = os.path.join(TOOLS, "include_graph.py")
sys.path.insert(0, TOOLS)
import include_graph  # noqa: E402

LAYERS = include_graph.GRAPHICS_LAYERS
CLOSURE = include_graph.allowed(include_graph.GRAPHICS)
BOTTOM = next(name for name, used in LAYERS.items() if not used)
TOP = next(name for name in LAYERS if all(name not in used for used in LAYERS.values()))
# A layer and one it uses, directly.
UPPER, LOWER = next((name, used[0]) for name, used in LAYERS.items() if used)


def write_tree(root, files):
    """files: path under app/graphics -> the headers it includes (paths under app/graphics)."""
    for path, includes in files.items():
        full = os.path.join(root, "app", "graphics", path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            for header in includes:
                f.write(("#include %s\n" if header.startswith("<") else '#include "%s"\n') % header)


def run(files):
    with tempfile.TemporaryDirectory() as root:
        write_tree(root, files)
        result = subprocess.run([sys.executable, CHECK, "--root", root, "--tree", "graphics"],
                                capture_output=True, text=True)
    return result.returncode, result.stdout + result.stderr


def clean_tree():
    """A file in every layer, each including a header of every layer below it."""
    files = {}
    for name in LAYERS:
        files["%s/%sThing.h" % (name, name.capitalize())] = ["graphics/%s/%sThing.h" % (below, below.capitalize())
                                                            for below in sorted(CLOSURE[name])]
        files["%s/%sThing.cpp" % (name, name.capitalize())] = ["graphics/%s/%sThing.h" % (name, name.capitalize())]
    files["%s/Own.cpp" % BOTTOM] = ["zuvo/core/Object.h", "wxutil/WXString.h", "<wx/bitmap.h>"]
    return files


def upward_check(files, upward):
    """The faults of the check on the tree with those allowed upward sources."""
    tree = include_graph.GRAPHICS
    kept = tree.upward
    tree.upward = upward
    try:
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, files)
            edges, faults = include_graph.read_edges(tree, os.path.join(root, "app", "graphics"))
            return faults + include_graph.check(tree, edges)
    finally:
        tree.upward = kept


# The cases main() checks.
CASES = 9


def main():
    failures = []

    def expect(name, files, code, words=()):
        got, output = run(files)
        if got != code or any(word not in output for word in words):
            failures.append("%s: exit %d (wanted %d), output:\n%s" % (name, got, code, output))

    expect("clean", clean_tree(), 0, ["none against the order"])
    climb = clean_tree()
    climb["%s/Low.h" % LOWER] = ["graphics/%s/%sThing.h" % (UPPER, UPPER.capitalize())]
    expect("a header that climbs", climb, 1, ["%s/Low.h includes graphics/%s/" % (LOWER, UPPER),
                                              "%s may not use %s" % (LOWER, UPPER)])
    climb = clean_tree()
    climb["%s/Low.cpp" % BOTTOM] = ["graphics/%s/%sThing.h" % (TOP, TOP.capitalize())]
    expect("a source that climbs to the top", climb, 1, ["%s/Low.cpp includes graphics/%s/" % (BOTTOM, TOP)])
    stray = clean_tree()
    stray["misc/Thing.h"] = []
    expect("a folder that is no layer", stray, 1, ["misc/Thing.h lies in no layer"])
    stray = clean_tree()
    stray["%s/Low.cpp" % BOTTOM] = ["graphics/misc/Thing.h"]
    expect("an include of a folder that is no layer", stray, 1, ["graphics/misc/Thing.h, which lies in no layer"])
    outside = clean_tree()
    outside["%s/Low.cpp" % TOP] = ["slv/project/Project.h"]
    expect("an include of another namespace", outside, 1, ["includes slv/project/Project.h"])

    # The allowed upward sources: used, a source passes; a header never does;
    # one that no longer includes upward fails.
    entry = ("%s/Low.cpp" % LOWER, "%s/%sThing.h" % (UPPER, UPPER.capitalize()))
    listed = clean_tree()
    listed[entry[0]] = ["graphics/" + entry[1]]
    faults = upward_check(listed, {entry: "a service of the layer above"})
    if faults:
        failures.append("a listed upward source failed: %s" % faults)
    header_entry = ("%s/Low.h" % LOWER, entry[1])
    listed = clean_tree()
    listed[header_entry[0]] = ["graphics/" + entry[1]]
    faults = upward_check(listed, {header_entry: "a header"})
    if not any("Low.h includes" in fault for fault in faults):
        failures.append("a listed header that climbs passed: %s" % faults)
    faults = upward_check(clean_tree(), {entry: "no longer needed"})
    if not any("no upward include (any more)" in fault for fault in faults):
        failures.append("an upward source no longer needed passed: %s" % faults)

    for failure in failures:
        print(failure)
    print("%d passed, %d failed" % (CASES - len(failures), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
