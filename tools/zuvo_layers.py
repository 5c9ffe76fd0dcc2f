#!/usr/bin/env python3
"""Sorts the framework's files into their layer folders and rewrites includes.

Run from the source root:  tools/zuvo_layers.py [--dry-run]

Every file of lib/zuvo/ and lib/zuvo/gui/ (outside net/, wx/, skin/ and
gui/wx/) is named in LIB_LAYERS by its name without extension; the test
folders that follow them are named in TEST_FOLDERS. The script `git mv`s
what is still at its old place and rewrites every quoted include that names
an old path, in lib/, app/, tests/, bench/ and tools/, plus the paths in the
tests' CMake files and source strings that name a moved test folder. It may
be run again (after a merge brought files to old places, or includes of old
paths): what is already moved stays, and includes are rewritten again.

A file at an old place that the table does not name stops the script: add it
to the table, then run it again.
"""
import os
import re
import subprocess
import sys

# Layer folder (under lib/zuvo) -> files, by name without extension.
LIB_LAYERS = {
    # Object model, the string type with its encodings, exceptions and error
    # helpers, URIs, the delegate machinery and globals: one knot, since
    # exceptions carry strings and globals hold delegates.
    "core": """Object ObjectDestructListener Exception Errors SysError Global
        Delegate Signal Event Enum WEnum ThreadLocalStorage SimpleArray
        FrailArray String StringObject StringCodec StringCodecInline
        StringCompare StringReplace StringSearch StringSlice CharEncoding
        Unicode UnicodeTables URI URIEscape URIPath""",
    # Text helpers, and the boxed values with their text forms.
    "text": "StringFormat CStringUtil NumberUtil XmlText Values",
    "containers": """Array ArrayOps ConstArray WArray SimpleHashTable MultiEnum
        PartitionedBucket ValueList ObservableValueList""",
    "io": """Stream StreamManager MemoryStream MemoryBlock DataInStream BitIO
        LZWDecoder FileSystem FileSystemManager Package SafeFile SafeFileParts SaveJournal""",
    # Services of the running system; they use no value store.
    "services": """System SystemInformation SystemExitAction TimeManager Timer
        WorkerManager Action LogManager TextFileLog DebugOutput Process
        ProcessManager Crash CrashReportWriter DynamicLibrary Keyboard
        KeyTrigger KeyTriggerManager Math LockFile ResetableInStreamEmulator""",
    # Settings and value stores (which log through the services), the
    # localizer and the argument lists.
    "values": """ArgList ValueStore ValueStoreManager XmlValueStore
        XmlParseLock MultiFormatData StringLocalizer""",
    # The composition root wires every layer and stays at the top.
    "": "CompositionRoot",
    "gui/drawing": "Color Draw Font TextStyles MouseCursor",
    "gui/layout": "Layout LayoutGroup LayoutParams LayoutSpace GrowLayout LayerLayout GUISize",
    "gui/window": """Window WindowBase CoreWindow ControlCore VirtualWindow
        VirtualWindowParent WindowSequence WindowSystem WindowListeners
        WindowMenu InputEvents DropEvents DragDropTarget TextTools""",
    "gui/imaging": """Image ImageScan PixelFormat RGBAImage RGBAImageScan
        RGBA32ImageTools ImageScanConverter ScalingImageScan ImageDraw
        ImagePainter ImageManager ImageLimits LoaderChain GIFImageLoader
        TGAImageLoader Animation AnimationCache AnimationManager Icon
        WindowShapeMask MaskToRects""",
    "gui/controls": """Button CheckBox SelectField DropList DropListItem EditArea
        EditField TextArea TextField TextDisplay SliderBar ProgressBar
        ImageButton ImageDisplay DateTimePicker CanvasWindow MessageBox
        FileDialogs""",
    "gui/containers": """FrameWindow ModalFrameWindow ScrollPanel
        ScrollContentPanel ScrollTopPanel SplitPanel TabView TabViewPage""",
    "gui/cellview": "CellView CellViewColumn CellViewColumnHeader CellViewContentPanel CellViewModel",
    "gui/builder": "GUIBuilder GUIBuilderElements GUIBuilderText",
}

# Whole folders under lib/zuvo that move.
LIB_FOLDERS = {
    "gui/format": "gui/imaging/format",
}

# Folders that keep their place.
LIB_FIXED = {"net", "wx", "gui", "gui/skin", "gui/wx"}

# Test folders (under tests/zuvo) that move.
TEST_FOLDERS = {
    "errors": "core/errors",
    "listeners": "core/listeners",
    "math": "services/math",
    "string": "core/string",
    "unicode": "core/unicode",
    "uri": "core/uri",
    "format": "text/format",
    "numbers": "text/numbers",
    "xmltext": "text/xmltext",
    "bucket": "containers/bucket",
    "streams": "io/streams",
    "filesystem": "io/filesystem",
    "arglist": "values/arglist",
    "valuestore": "values/valuestore",
    "values_text": "text/values",
    "crash": "services/crash",
    "log": "services/log",
    "workers": "services/workers",
    "netpackage": "net/package",
    "http": "net/http",
    "crashhandling": "wx/crash",
    "debug": "wx/debug",
    "disk": "wx/disk",
    "keyboard": "wx/keyboard",
    "platform_display": "wx/display",
    "platform_errors": "wx/errors",
    "platform_time": "wx/time",
    "platform_timers": "wx/timers",
    "process": "wx/process",
    "system": "wx/system",
    "threads": "wx/threads",
    "gui/animation": "gui/imaging/animation",
    "gui/loaders": "gui/imaging/loaders",
    "gui/shapemask": "gui/imaging/shapemask",
    "gui/sizer": "gui/layout",
    "gui/frames": "gui/containers/frames",
    "gui/controls2": "gui/controls/more",
    "gui/controls3": "gui/controls/views",
}

SEARCH_ROOTS = ["lib", "app", "tests", "bench", "tools"]
SOURCE_EXT = (".h", ".hpp", ".cpp", ".cc", ".c", ".inc", ".ipp")
CMAKE_NAMES = ("CMakeLists.txt",)
CMAKE_EXT = (".cmake",)
TOOL_EXT = (".mjs", ".js", ".py", ".sh")
OWN_TOOLS = ("zuvo_layers.py", "include_graph.py")

INCLUDE = re.compile(r'^(\s*#\s*include\s*")([^"]+)(")', re.M)


def git(*args, dry=False):
    if dry:
        print("git " + " ".join(args))
        return
    subprocess.run(["git"] + list(args), check=True)


def unit_table():
    table = {}
    for folder, names in LIB_LAYERS.items():
        old_dir = "gui" if folder.startswith("gui/") else ""
        for name in names.split():
            key = (old_dir, name)
            if key in table:
                sys.exit("zuvo_layers: %s named twice" % name)
            table[key] = folder
    return table


def lib_moves():
    """old path -> new path, both relative to lib/zuvo."""
    table = unit_table()
    moves = {}
    unknown = []
    for old_dir in ("", "gui"):
        here = os.path.join("lib/zuvo", old_dir)
        for entry in sorted(os.listdir(here)):
            path = os.path.join(here, entry)
            rel = os.path.join(old_dir, entry) if old_dir else entry
            if os.path.isdir(path):
                known = LIB_FIXED | set(LIB_FOLDERS) | set(LIB_FOLDERS.values()) | set(LIB_LAYERS)
                if rel not in known:
                    unknown.append(rel + "/")
                continue
            name = os.path.splitext(entry)[0]
            if not entry.endswith(SOURCE_EXT):
                continue
            folder = table.get((old_dir, name))
            if folder is None:
                unknown.append(rel)
                continue
            new = os.path.join(folder, entry) if folder else entry
            if new != rel:
                moves[rel] = new
    for old, new in LIB_FOLDERS.items():
        here = os.path.join("lib/zuvo", old)
        if not os.path.isdir(here):
            continue
        for dirpath, _, files in os.walk(here):
            for entry in files:
                full = os.path.join(dirpath, entry)
                rel = os.path.relpath(full, "lib/zuvo")
                moves[rel] = new + rel[len(old):]
    if unknown:
        sys.exit("zuvo_layers: not in the table: " + ", ".join("lib/zuvo/" + u for u in unknown))
    return moves


def include_map():
    """Every include path of a moved file, old -> new, whether moved yet or not."""
    table = unit_table()
    mapping = {}
    for (old_dir, name), folder in table.items():
        old = "zuvo/" + (old_dir + "/" if old_dir else "") + name + ".h"
        new = "zuvo/" + (folder + "/" if folder else "") + name + ".h"
        if old != new:
            mapping[old] = new
    for old, new in LIB_FOLDERS.items():
        for dirpath, _, files in os.walk(os.path.join("lib/zuvo", new)):
            for entry in files:
                rel = os.path.relpath(os.path.join(dirpath, entry), "lib/zuvo")
                mapping["zuvo/" + old + rel[len(new):]] = "zuvo/" + rel
    return mapping


def test_include_map():
    """Include paths of the tests' own headers (tests/ is an include folder)."""
    mapping = {}
    for old, new in TEST_FOLDERS.items():
        here = os.path.join("tests/zuvo", new)
        if not os.path.isdir(here):
            continue
        for dirpath, _, files in os.walk(here):
            for entry in files:
                rel = os.path.relpath(os.path.join(dirpath, entry), here)
                mapping["zuvo/%s/%s" % (old, rel)] = "zuvo/%s/%s" % (new, rel)
    return mapping


def move_tests(dry):
    moved = {}
    for old, new in TEST_FOLDERS.items():
        src = os.path.join("tests/zuvo", old)
        dst = os.path.join("tests/zuvo", new)
        if not os.path.isdir(src):
            continue
        if os.path.isdir(dst):
            # The folder exists (a layer folder of its own, or moved before):
            # move the entries one by one.
            for entry in sorted(os.listdir(src)):
                if os.path.exists(os.path.join(dst, entry)):
                    sys.exit("zuvo_layers: tests/zuvo/%s/%s is in the way" % (new, entry))
                git("mv", os.path.join(src, entry), os.path.join(dst, entry), dry=dry)
        else:
            if not dry:
                os.makedirs(os.path.dirname(dst), exist_ok=True)
            git("mv", src, dst, dry=dry)
        moved[old] = new
    return moved


def source_files():
    for root in SEARCH_ROOTS:
        for dirpath, dirnames, files in os.walk(root):
            dirnames[:] = [d for d in dirnames if d not in ("build", ".git", "node_modules")]
            for entry in files:
                yield os.path.join(dirpath, entry)


def test_folder_of(path):
    """The moved test folder (new name) a file lies in, and its old name."""
    best = None
    for old, new in TEST_FOLDERS.items():
        prefix = os.path.join("tests/zuvo", new) + "/"
        if path.startswith(prefix) and (best is None or len(new) > len(best[1])):
            best = (old, new)
    return best


def old_location(path):
    """Where a test file lay before the move (its own path if it did not move)."""
    found = test_folder_of(path)
    if found is None:
        return path
    old, new = found
    return os.path.join("tests/zuvo", old) + path[len(os.path.join("tests/zuvo", new)):]


def new_location(path):
    """Where a file that lay at path before the move lies now."""
    best = None
    for old, new in TEST_FOLDERS.items():
        prefix = os.path.join("tests/zuvo", old) + "/"
        if path.startswith(prefix) and (best is None or len(old) > len(best[0])):
            best = (old, new)
    if best is None:
        return path
    old, new = best
    return os.path.join("tests/zuvo", new) + path[len(os.path.join("tests/zuvo", old)):]


def rewrite_relative(path, target):
    """A relative include or ${dir} path of a test file, for the file's new place."""
    if os.path.exists(os.path.join(os.path.dirname(path), target)):
        return target
    old_dir = os.path.dirname(old_location(path))
    resolved = os.path.normpath(os.path.join(old_dir, target))
    moved = new_location(resolved)
    if not os.path.exists(moved):
        return target
    return os.path.relpath(moved, os.path.dirname(path))


def rewrite(paths_map, dry):
    changed = []
    test_strings = {"/tests/zuvo/%s/" % o: "/tests/zuvo/%s/" % n for o, n in TEST_FOLDERS.items()}
    cmake_token = re.compile(r"(?<![\w/.])zuvo/[\w/]+\.h\b")
    lib_token = re.compile(r"(?<![\w/.])lib/(zuvo/[\w/]+)(\.h|\.cpp)\b")
    dir_token = re.compile(r"\$\{dir\}/([\w./]+)")
    for path in source_files():
        is_source = path.endswith(SOURCE_EXT)
        is_cmake = path.endswith(CMAKE_EXT) or os.path.basename(path) in CMAKE_NAMES
        # Generators in tools/ that write into the framework name its paths.
        is_tool = path.startswith("tools/") and path.endswith(TOOL_EXT) and \
            os.path.basename(path) not in OWN_TOOLS
        if not (is_source or is_cmake or is_tool):
            continue
        try:
            with open(path, encoding="utf-8", newline="") as f:
                text = f.read()
        except (UnicodeDecodeError, OSError):
            continue
        new_text = text
        if is_source:
            here_old = os.path.dirname(old_location(path))

            def fix(m):
                target = m.group(2)
                if target in paths_map:
                    return m.group(1) + paths_map[target] + m.group(3)
                if "/" not in target and path.startswith("lib/zuvo/"):
                    # A same-folder include inside a moved file.
                    old = os.path.join(lib_old_dir(path)[len("lib/"):], target)
                    if old in paths_map:
                        return m.group(1) + paths_map[old] + m.group(3)
                if path.startswith("tests/") and not target.startswith("zuvo/"):
                    if os.path.exists(os.path.normpath(os.path.join(here_old, target))) or \
                            os.path.exists(new_location(os.path.normpath(os.path.join(here_old, target)))):
                        return m.group(1) + rewrite_relative(path, target) + m.group(3)
                return m.group(0)
            new_text = INCLUDE.sub(fix, new_text)
            for old, new in test_strings.items():
                new_text = new_text.replace(old, new)
        elif is_tool:
            new_text = cmake_token.sub(lambda m: paths_map.get(m.group(0), m.group(0)), new_text)
            new_text = lib_token.sub(
                lambda m: "lib/" + paths_map.get(m.group(1) + ".h", m.group(1) + ".h")[:-2] + m.group(2),
                new_text)
        else:
            new_text = cmake_token.sub(lambda m: paths_map.get(m.group(0), m.group(0)), new_text)
            if path.startswith("tests/"):
                new_text = dir_token.sub(
                    lambda m: "${dir}/" + rewrite_relative(path, m.group(1)), new_text)
        if new_text != text:
            changed.append(path)
            if not dry:
                with open(path, "w", encoding="utf-8", newline="") as f:
                    f.write(new_text)
    return changed


_LIB_OLD = {}


def lib_old_dir(path):
    """The folder a lib file lay in before the move."""
    return _LIB_OLD.get(path, os.path.dirname(path))


def main():
    dry = "--dry-run" in sys.argv[1:]
    if not os.path.isdir("lib/zuvo") or not os.path.isdir("tests/zuvo"):
        sys.exit("zuvo_layers: run from the source root")
    moves = lib_moves()
    for old, new in sorted(moves.items()):
        src = os.path.join("lib/zuvo", old)
        dst = os.path.join("lib/zuvo", new)
        _LIB_OLD[dst] = os.path.dirname(src)
        if not dry:
            os.makedirs(os.path.dirname(dst), exist_ok=True)
        git("mv", src, dst, dry=dry)
    moved_tests = move_tests(dry)
    paths_map = include_map()
    if dry:
        paths_map.update({"zuvo/" + o: "zuvo/" + n for o, n in moves.items()})
    paths_map.update(test_include_map())
    changed = rewrite(paths_map, dry)
    print("zuvo_layers: %d files moved, %d test folders moved, %d files rewritten"
          % (len(moves), len(moved_tests), len(changed)))


if __name__ == "__main__":
    main()
