#!/usr/bin/env python3
"""Sorts the graphics engine's files into its layer folders and rewrites paths.

Run from the source root:  tools/graphics_layers.py [--dry-run]

Every file of app/graphics/*/ is named in APP_LAYERS by its name without
extension, every file of tests/graphics/*/ in TEST_LAYERS by its file name
(a folder's marker files by "<old folder>/<file>"). The script `git mv`s what
is still at its old place and rewrites every quoted include of a moved
header, of app/graphics and of the tests' helpers, whatever folder it names,
in app/, tests/, bench/ and tools/; the header guards of app/graphics'
headers; the paths of the engine's files in CMake files, tools and the
Markdown pages; and the names of the graphics tests' binaries and suites
(test_graphics_<folder>.<suite>) in CMake files and the pages. It writes
the files a new test folder needs that no old one had (NEW_TEST_FILES). It
may be run again (after a merge brought files to old places, or includes of
old paths): what is already moved stays, and paths are rewritten again.

A file at an old place that a table does not name stops the script before
anything moves: add it to the table, then run it again. At its end it lists
what it leaves to a person (folders named in prose, a binary's other suites)
and the lines of each layer folder.
"""
import collections
import os
import re
import subprocess
import sys

# Layer folder (under app/graphics) -> files, by name without extension.
# A name not (yet) in the tree is allowed: a file a merge brings later.
APP_LAYERS = {
    # Points, sizes, rectangles, boxes, matrices, units of measure and the
    # engine's small enumerations: what every other layer takes.
    "geometry": "Geometry Matrix Types Gradient Units",
    # Messages with variables, names of enumerations, values in XML.
    "text": "FormatString TextUtil XmlProperty",
    # Effect contexts, drawing helpers, bitmaps and masks, text measures,
    # the paint context and what painting keeps, and the skin: its bitmaps,
    # cursors, colours and text styles.
    "render": """ArtProvider Bitmaps DrawLabels DrawUtil EffectDC EffectDCImpl ImagePainter
        PaintKeep PlaceholderSkin PrintedPictures SkinCache SkinManager SkinStyles TextMeasureCache
        TextWrapper ViewContext""",
    # The engine's own controls, modal frames, event hubs, menus, tool bars
    # and the keyboard's state.
    "components": """Button ColorComboBox ColorPicker EventHub FrameExtents ModalFrame
        NotifyEvent ProcessEventHandler GuiUtil""",
    # A picture: its bytes, levels, decoding, cover, what an element draws
    # of it at a size and what a file's pictures may declare.
    "pictures": "Picture PictureLevels PictureCover ResourceBuffer PictureBudget PictureShown",
    # Rich texts: their XML, stored texts, their pictures, layout and measures.
    "richtext": "RichTextXml RichTextXmlWrite StoredRichText RichTextPicture TextRows TextFit",
    # The resource stores: the zip container with its layout check and
    # budgets, and the Base64 one; XML of a later version kept with its
    # entries.
    "storage": """ResourceStore ZipResources ZipResourcesWrite ZipLayout ZipBudget ZipKeptEntries KeptXml
        Base64 Base64Resources""",
    # The element base and factory, every kind, containers with the
    # composition of their paint, documents, masks, documents drawn into
    # bitmaps and the icons of element kinds.
    "elements": """GraphicBase GraphicContainer GraphicElement GraphicDocument DocumentMask
        DocumentBitmap ElementKinds ElementIcons Tags FreeForm GraphicPrimitives GraphicLines
        GraphicShape GraphicImage GraphicImageEdit GraphicUnknown GraphicText GraphicTextCircle
        GraphicTable GraphicTableEdit GraphicTablePaint TableRowsRelease ComposedPaint PaintCover
        PaintAdapter""",
    # The system clipboard in the program's format and what it offers to paste.
    "clipboard": "Clipboard ClipboardWatch",
    # Operations and their history.
    "undo": "ElementOperations ImageTextOperations Operation OperationHistory TableCellOperations",
    # The canvas, its on-canvas controls, handles and drag controllers.
    "view": """ButtonDocument DragController DragInfos DragMoveController DragResizeController
        DragRotateController GraphicControl GraphicHandle PaintPasses View ViewGeometry
        ViewInteraction ViewPaint ViewPixels ViewXmlHandler""",
    # The element dialogs, and the table dialog with its table control.
    "dialogs": """EditShapeDialog EditTableDialog EditTableDialogRows EditTableDialogFormat
        EditTextDialog FormattingDialog MoveResizeDialog RichTextCtrl TextCaret TableCtrl TableCtrlView
        TableCtrlOperation""",
    # The page editor and the print page's preview.
    "editor": """Editor EditorArrange EditorCommands EditorEdit EditorInsert EditorInteraction
        EditorMenus EditorPaint PrintPreview""",
}

# Test folder (under tests/graphics) -> files: test sources and helpers by
# file name, a folder's markers (private_display, tests.cmake) by
# "<old folder>/<file>". Each helper lies with the subject it serves.
TEST_LAYERS = {
    "geometry": "geometry_test.cpp matrix_test.cpp units_test.cpp GeometryTools.h",
    "text": "formatstring_test.cpp textutil_test.cpp xmlproperty_test.cpp XmlTools.h",
    "render": """artprovider_test.cpp bitmaps_test.cpp drawlabels_test.cpp drawutil_test.cpp
        effectdc_test.cpp imagepainter_test.cpp skinmanager_test.cpp skinstyles_test.cpp
        textmeasurecache_test.cpp textwrapper_test.cpp printedpictures_test.cpp SkinFolder.h Canvas.h
        FakeSkin.h""",
    "components": """button_test.cpp colorcontrols_test.cpp eventhub_test.cpp modalframe_test.cpp
        processeventhandler_test.cpp guiutil_test.cpp components/private_display""",
    "pictures": "picturedamage_test.cpp pictureshown_test.cpp",
    "richtext": "richtextxml_test.cpp richtextpicture_test.cpp storedtext_test.cpp textfit_test.cpp RichTextTools.h",
    "storage": """base64_test.cpp ziplayout_test.cpp zippictures_test.cpp zipresources_test.cpp
        zipxml_test.cpp keptentries_test.cpp ZipTools.h""",
    "elements": """composedpaint_test.cpp documentmask_test.cpp documentxml_test.cpp
        elementxml_test.cpp freeform_test.cpp graphicbase_test.cpp graphiccontainer_test.cpp
        graphicdocument_test.cpp graphicelement_test.cpp graphictext_test.cpp image_test.cpp
        imagebuffers_test.cpp imagecover_test.cpp imageskin_test.cpp lines_test.cpp
        paintcover_test.cpp primitives_test.cpp shape_test.cpp table_test.cpp tablecut_test.cpp
        tableedit_test.cpp tablepaint_test.cpp textpaint_test.cpp documentbitmap_test.cpp
        paintadapter_test.cpp elementicons_test.cpp ImageTools.h ModelFakes.h model/tests.cmake""",
    "clipboard": "clipboard_test.cpp",
    "undo": """elementoperations_test.cpp history_test.cpp imagetextoperations_test.cpp setup.cpp
        tablecelloperations_test.cpp UndoFakes.h""",
    "view": """drag_test.cpp dragmove_test.cpp dragrotate_test.cpp view_test.cpp
        viewinteraction_test.cpp viewpaint_test.cpp DragFixtures.h ViewFakes.h
        view/private_display view/tests.cmake""",
    "dialogs": """editshapedialog_test.cpp edittabledialog_test.cpp edittextdialog_test.cpp
        fontsettings_test.cpp moveresizedialog_test.cpp richtextctrl_test.cpp tablectrl_test.cpp
        DialogTools.h PasteState.h TableFixture.h dialogs/private_display dialogs/tests.cmake""",
    "editor": """editor_test.cpp editorarrange_test.cpp editorclipboard_test.cpp
        editorcommands_test.cpp editorcontextmenu_test.cpp editoredit_test.cpp
        editorframe_test.cpp editorinsert_test.cpp editormouse_test.cpp editorpaint_test.cpp
        CommandFakes.h EditorFakes.h EditorScene.h editor/private_display""",
}

# Files a new test folder needs that no old folder had, written where missing.
NEW_TEST_FILES = {
    "components/tests.cmake":
        "# The focus tests ask GTK where the keyboard is and read the screen.\n"
        "target_link_libraries(${name} PRIVATE PkgConfig::GTK3)\n",
}

# A binary's suites that run together, by its old name -> the binary that
# holds most of them now (their cost is measured again after the move).
SUITE_RENAMES = {
    "test_graphics_model.OtherSuites": "test_graphics_elements.OtherSuites",
    "test_graphics_model.AllSuites": "test_graphics_elements.AllSuites",
}

# The map of the layers in docs/program.md, a line each, in the order of
# tools/include_graph.py (bottom first).
MAP_PAGE = "docs/program.md"
MAP_HEADING = "## The graphics engine's layers"
MAP_INTRO = (
    "`app/graphics/` is in layer folders, each a subject. A layer includes its own\n"
    "folder and the layers below it, never one above (`tools/include_graph.py`\n"
    "checks this as the ctest `include_graph`; `tools/graphics_layers.py` holds\n"
    "the file-to-folder table and moves what a merge brings to an old place);\n"
    "from the bottom up:\n")
MAP_LINES = {
    "geometry": "points, sizes, rectangles, boxes, matrices, gradients, units and the basic enumerations",
    "text": "messages with variables, names of enumerations, values in XML",
    "render": "effect contexts, drawing helpers, bitmaps, text measures, the paint context and what painting "
              "keeps, the skin's bitmaps, cursors, colours and text styles",
    "components": "the engine's own controls, modal frames, event hubs, menus, tool bars and the keyboard",
    "pictures": "a picture's bytes, levels, decoding and cover, and what a file's pictures may declare",
    "richtext": "rich texts: their XML, stored texts, their pictures, rows, fitting and measures",
    "storage": "the resource stores: the zip container with its layout check and budgets, the Base64 one",
    "elements": "the element base and factory, every kind of element, containers and the composition of their "
                "paint, documents, masks, documents drawn into bitmaps, the icons of element kinds",
    "clipboard": "the system clipboard in the program's format and what it offers to paste",
    "undo": "operations and their history",
    "view": "the canvas, its on-canvas controls, handles and drag controllers",
    "dialogs": "the element dialogs, and the table dialog with its table control",
    "editor": "the page editor and the print page's preview",
}
# The line of the README's layout that names the engine's folders.
README = "README.md"
README_OLD = re.compile(r"\(`app/graphics/` splits into\s+`model/`, `render/`, \.\.\.\)")
README_NEW = "(`app/graphics/` splits into\n  layer folders, `geometry/` at the bottom: see `docs/program.md`)"
# Examples in the pages that name a test folder that goes (measures taken
# of an old binary stay as they were).
EXAMPLES = [
    ("tests/README.md", "(`tests/graphics/model/` ->\n`test_graphics_model`)",
     "(`tests/graphics/elements/` ->\n`test_graphics_elements`)"),
    ("tests/README.md", "ctest -R 'graphics_model|slv_project'", "ctest -R 'graphics_elements|slv_project'"),
]
# The ctest that checks the layers: every tree once the engine is in them.
LAYER_TEST = "tests/CMakeLists.txt"
LAYER_TEST_PIN = " --tree zuvo)"

APP = "app/graphics"
TESTS = "tests/graphics"
SEARCH_ROOTS = ["app", "tests", "bench", "tools", "lib"]
SOURCE_EXT = (".h", ".hpp", ".cpp", ".cc", ".c", ".inc", ".ipp")
CMAKE_EXT = (".cmake",)
TOOL_EXT = (".py", ".sh", ".mjs", ".js")
OWN_TOOLS = ("graphics_layers.py", "include_graph.py", "zuvo_layers.py")
SKIP_DIRS = {".git", "build", "node_modules", "__pycache__"}

INCLUDE = re.compile(r'^(\s*#\s*include\s*")([^"]+)(")', re.M)


def git(*args, dry=False):
    if dry:
        print("git " + " ".join(args))
        return
    subprocess.run(["git"] + list(args), check=True)


def app_table():
    """name without extension -> layer folder."""
    table = {}
    for folder, names in APP_LAYERS.items():
        for name in names.split():
            if name in table:
                sys.exit("graphics_layers: %s named twice in APP_LAYERS" % name)
            table[name] = folder
    return table


def test_table():
    """file name (or "<old folder>/<marker>") -> test folder."""
    table = {}
    for folder, names in TEST_LAYERS.items():
        for name in names.split():
            if name in table:
                sys.exit("graphics_layers: %s named twice in TEST_LAYERS" % name)
            table[name] = folder
    return table


def list_files(top):
    """(folder, file) of every file one folder below top."""
    found = []
    if not os.path.isdir(top):
        return found
    for folder in sorted(os.listdir(top)):
        here = os.path.join(top, folder)
        if not os.path.isdir(here):
            continue
        for dirpath, dirnames, files in os.walk(here):
            dirnames.sort()
            for entry in sorted(files):
                rel = os.path.relpath(os.path.join(dirpath, entry), here)
                found.append((folder, rel))
    return found


def app_moves(table):
    """old path -> new path, relative to app/graphics; and where each name lies."""
    moves = {}
    unknown = []
    places = collections.defaultdict(set)
    for folder, rel in list_files(APP):
        name = os.path.splitext(os.path.basename(rel))[0]
        if "/" in rel or not rel.endswith(SOURCE_EXT):
            unknown.append("%s/%s/%s (not a source of a layer folder)" % (APP, folder, rel))
            continue
        places[name].add(folder)
        target = table.get(name)
        if target is None:
            unknown.append("%s/%s/%s" % (APP, folder, rel))
            continue
        if target != folder:
            moves[os.path.join(folder, rel)] = os.path.join(target, rel)
    for name, folders in places.items():
        if len(folders) > 1:
            unknown.append("%s in %s at once" % (name, ", ".join(sorted(folders))))
    if unknown:
        sys.exit("graphics_layers: not in APP_LAYERS: " + "; ".join(unknown))
    return moves


def test_moves(table):
    """old path -> new path, relative to tests/graphics."""
    moves = {}
    unknown = []
    # Markers already in their folder (moved before, or written there).
    placed = {(folder, name.split("/", 1)[1]) for name, folder in table.items() if "/" in name}
    placed |= {tuple(rel.split("/", 1)) for rel in NEW_TEST_FILES}
    for folder, rel in list_files(TESTS):
        marker = "%s/%s" % (folder, rel)
        if marker in table:
            target = table[marker]
        elif (folder, rel) in placed:
            target = folder
        elif "/" not in rel and rel in table:
            target = table[rel]
        else:
            unknown.append("%s/%s" % (TESTS, marker))
            continue
        if target != folder:
            moves[os.path.join(folder, rel)] = os.path.join(target, os.path.basename(rel))
    if unknown:
        sys.exit("graphics_layers: not in TEST_LAYERS: " + ", ".join(unknown))
    return moves


def check_names(apptable, testtable):
    """A test helper of an app header's name would make "graphics/..." ambiguous."""
    clash = [name for name in testtable
             if name.endswith(".h") and "/" not in name and os.path.splitext(name)[0] in apptable]
    if clash:
        sys.exit("graphics_layers: test helpers named as the engine's headers: " + ", ".join(clash))


def do_moves(moves, top, dry):
    for old, new in sorted(moves.items()):
        src = os.path.join(top, old)
        dst = os.path.join(top, new)
        if os.path.exists(dst):
            sys.exit("graphics_layers: %s is in the way of %s" % (dst, src))
        if not dry:
            os.makedirs(os.path.dirname(dst), exist_ok=True)
        git("mv", src, dst, dry=dry)
    if dry:
        return
    # Old folders left empty go.
    for folder in sorted(os.listdir(top)):
        here = os.path.join(top, folder)
        if os.path.isdir(here) and not os.listdir(here):
            os.rmdir(here)


def write_new_test_files(dry):
    written = []
    for rel, content in NEW_TEST_FILES.items():
        path = os.path.join(TESTS, rel)
        if os.path.exists(path) or not os.path.isdir(os.path.dirname(path)):
            continue
        written.append(path)
        if dry:
            print("write " + path)
            continue
        with open(path, "w", encoding="utf-8") as f:
            f.write(content)
        git("add", path)
    return written


def app_header_map(apptable):
    """Include path of every engine header whatever folder it names -> its place now."""
    where = {}
    for folder, rel in list_files(APP):
        where[os.path.splitext(rel)[0]] = folder
    mapping = {}
    for name, folder in apptable.items():
        if where.get(name) == folder:
            mapping[name] = folder
    return mapping


def test_header_map(testtable):
    where = {}
    for folder, rel in list_files(TESTS):
        if rel.endswith(".h"):
            where[rel] = folder
    return {name: folder for name, folder in where.items() if testtable.get(name) == folder}


def source_files():
    for root in SEARCH_ROOTS:
        for dirpath, dirnames, files in os.walk(root):
            dirnames[:] = sorted(d for d in dirnames if d not in SKIP_DIRS)
            for entry in sorted(files):
                yield os.path.join(dirpath, entry)
    for entry in sorted(os.listdir(".")):
        if os.path.isfile(entry):
            yield entry
    for dirpath, dirnames, files in os.walk("docs"):
        dirnames.sort()
        for entry in sorted(files):
            yield os.path.join(dirpath, entry)


def suite_binaries():
    """Suite -> the graphics test binaries that define it (after the moves)."""
    suites = collections.defaultdict(set)
    pattern = re.compile(r"^\s*(?:TEST|TEST_F|TEST_P|TYPED_TEST)\s*\(\s*(\w+)\s*,", re.M)
    instances = re.compile(r"INSTANTIATE_(?:TEST_SUITE|TEST_CASE|TYPED_TEST_SUITE)_P\s*\(\s*(\w+)\s*,\s*(\w+)")
    for folder, rel in list_files(TESTS):
        if not rel.endswith(".cpp"):
            continue
        binary = "test_graphics_" + os.path.dirname(os.path.join(folder, rel)).replace("/", "_")
        with open(os.path.join(TESTS, folder, rel), encoding="utf-8", errors="replace") as f:
            text = f.read()
        for suite in pattern.findall(text):
            suites[suite].add(binary)
        for prefix, suite in instances.findall(text):
            suites["%s/%s" % (prefix, suite)].add(binary)
    return suites


class Rewriter:
    def __init__(self, apptable, testtable):
        self.app = app_header_map(apptable)
        self.apptable = apptable
        self.tests = test_header_map(testtable)
        self.suites = suite_binaries()
        self.app_files = {}
        for folder, rel in list_files(APP):
            self.app_files[rel] = folder
        # Test files by name, where the name is one folder's only (not a marker).
        self.test_files = {}
        seen = collections.Counter(rel for _, rel in list_files(TESTS))
        for folder, rel in list_files(TESTS):
            if seen[rel] == 1:
                self.test_files[rel] = folder
        self.left = []
        folders = "|".join(sorted(set(APP_LAYERS) | old_folders()))
        self.app_path = re.compile(r"(?<![\w/.])((?:app/)?graphics)/(%s)/(\w+)\.(h|cpp)\b" % folders)
        self.test_path = re.compile(r"(?<![\w/.])tests/graphics/(\w+)/([\w.]+)")
        self.suite_name = re.compile(r"\btest_graphics_(\w+?)\.([\w/]+)")

    def include(self, path, target):
        """The include as it should read now; the same where it is right."""
        parts = target.split("/")
        if len(parts) == 3 and parts[0] == "graphics":
            folder, entry = parts[1], parts[2]
            name = os.path.splitext(entry)[0]
            if entry.endswith(".h") and name in self.app and self.app[name] != folder:
                return "graphics/%s/%s" % (self.app[name], entry)
            if entry in self.tests and self.tests[entry] != folder and path.startswith(("tests/", "bench/")):
                return "graphics/%s/%s" % (self.tests[entry], entry)
            return target
        if len(parts) == 1 and path.startswith(TESTS + "/"):
            # A helper of the test's own folder that lies elsewhere now.
            if not os.path.exists(os.path.join(os.path.dirname(path), target)) and target in self.tests:
                return "graphics/%s/%s" % (self.tests[target], target)
        return target

    def app_token(self, m):
        prefix, folder, name, ext = m.group(1), m.group(2), m.group(3), m.group(4)
        now = self.app_files.get(name + "." + ext)
        if now is None or now == folder:
            return m.group(0)
        return "%s/%s/%s.%s" % (prefix, now, name, ext)

    def test_token(self, m):
        folder, entry = m.group(1), m.group(2)
        now = self.test_files.get(entry)
        if now is None or now == folder:
            return m.group(0)
        return "tests/graphics/%s/%s" % (now, entry)

    def suite_token(self, m):
        whole = m.group(0)
        if whole in SUITE_RENAMES:
            return SUITE_RENAMES[whole]
        binary = "test_graphics_" + m.group(1)
        suite = m.group(2)
        if suite in ("OtherSuites", "AllSuites"):
            return whole
        found = self.suites.get(suite, set())
        if len(found) == 1 and binary not in found:
            return "%s.%s" % (next(iter(found)), suite)
        if len(found) > 1:
            self.left.append("suite %s is in %s" % (suite, ", ".join(sorted(found))))
        return whole

    def guards(self, path, text):
        """Header guards of the engine's headers name their folder."""
        if not (path.startswith(APP + "/") and path.endswith(".h")):
            return text
        folder = path[len(APP) + 1:].split("/")[0]
        name = os.path.splitext(os.path.basename(path))[0]
        right = "GRAPHICS_%s_%s_H" % (folder.upper(), name.upper())
        pattern = re.compile(r"\bGRAPHICS_(%s)_%s_H\b" % ("|".join(sorted(f.upper() for f in
                                                                         set(APP_LAYERS) | old_folders())),
                                                         re.escape(name.upper())))
        return pattern.sub(right, text)

    def rewrite(self, path, text):
        base = os.path.basename(path)
        is_source = path.endswith(SOURCE_EXT)
        is_cmake = path.endswith(CMAKE_EXT) or base == "CMakeLists.txt"
        is_tool = path.startswith("tools/") and path.endswith(TOOL_EXT) and base not in OWN_TOOLS
        is_page = path.endswith(".md")
        if not (is_source or is_cmake or is_tool or is_page):
            return text
        if path.startswith("lib/") and not is_page:
            return text
        new = text
        if is_source:
            new = sort_changed_runs(
                path, text, INCLUDE.sub(lambda m: m.group(1) + self.include(path, m.group(2)) + m.group(3), new))
            new = self.guards(path, new)
        if is_cmake or is_tool or is_page:
            new = self.app_path.sub(self.app_token, new)
            new = self.test_path.sub(self.test_token, new)
        if is_cmake or is_page:
            new = self.suite_name.sub(self.suite_token, new)
        return new


QUOTED = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def sort_changed_runs(path, before, after):
    """Each run of quoted includes (lines next to each other) that the rewrite
    changed is put in order again, the source's own header kept first."""
    old_lines = before.split("\n")
    lines = after.split("\n")
    if len(old_lines) != len(lines):
        return after
    own = os.path.splitext(os.path.basename(path))[0] + ".h"
    at = 0
    while at < len(lines):
        if not QUOTED.match(lines[at]):
            at += 1
            continue
        end = at
        while end < len(lines) and QUOTED.match(lines[end]):
            end += 1
        if lines[at:end] != old_lines[at:end]:
            run = lines[at:end]
            first = [line for line in run[:1] if os.path.basename(QUOTED.match(line).group(1)) == own]
            rest = run[len(first):]
            rest.sort(key=lambda line: QUOTED.match(line).group(1))
            lines[at:end] = first + rest
        at = end
    return "\n".join(lines)


def old_folders():
    return {"model", "render", "view", "undo", "editor", "dialogs", "components"}


def rewrite_all(apptable, testtable, dry):
    rewriter = Rewriter(apptable, testtable)
    changed = []
    for path in source_files():
        try:
            with open(path, encoding="utf-8", newline="") as f:
                text = f.read()
        except (UnicodeDecodeError, OSError):
            continue
        new = rewriter.rewrite(path, text)
        if new != text:
            changed.append(path)
            if not dry:
                with open(path, "w", encoding="utf-8", newline="") as f:
                    f.write(new)
    return changed, rewriter.left


def leftovers():
    """Mentions of folders that are no layer any more, for a person to reword."""
    gone = sorted(old_folders() - set(APP_LAYERS))
    if not gone:
        return []
    words = "|".join(gone)
    pattern = re.compile(r"(?:app|tests)/graphics/(?:%s)\b|test_graphics_(?:%s)\b|graphics_(?:%s)\b|"
                         r"graphics/(?:%s)/" % (words, words, words, words))
    found = []
    for path in source_files():
        base = os.path.basename(path)
        if base in OWN_TOOLS:
            continue
        if not path.endswith((".md", ".cmake", ".txt", ".py", ".sh") + SOURCE_EXT):
            continue
        try:
            with open(path, encoding="utf-8") as f:
                lines = f.read().splitlines()
        except (UnicodeDecodeError, OSError):
            continue
        for number, line in enumerate(lines, 1):
            if pattern.search(line):
                found.append("%s:%d: %s" % (path, number, line.strip()))
    return found


def line_counts():
    """Non-blank lines of each layer folder, and its share of app/graphics."""
    counts = collections.Counter()
    files = collections.Counter()
    for folder, rel in list_files(APP):
        with open(os.path.join(APP, folder, rel), encoding="utf-8", errors="replace") as f:
            counts[folder] += sum(1 for line in f if line.strip())
        files[folder] += 1
    total = sum(counts.values())
    rows = []
    for folder in sorted(counts, key=lambda f: list(APP_LAYERS).index(f) if f in APP_LAYERS else 99):
        share = 100.0 * counts[folder] / total if total else 0
        rows.append("  %-11s %3d files %6d lines %5.1f %%%s"
                    % (folder, files[folder], counts[folder], share, "  over 30 %" if share > 30 else ""))
    rows.append("  %-11s %3d files %6d lines" % ("in all", sum(files.values()), total))
    return rows


def layer_order():
    """The layer folders bottom first, as tools/include_graph.py orders them."""
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import include_graph
    tree = include_graph.GRAPHICS
    if set(tree.layers) != set(APP_LAYERS):
        sys.exit("graphics_layers: the layers of tools/include_graph.py are not those of APP_LAYERS: "
                 + ", ".join(sorted(set(tree.layers) ^ set(APP_LAYERS))))
    level = include_graph.levels(tree)
    return sorted(APP_LAYERS, key=lambda name: (level[name], list(APP_LAYERS).index(name)))


def write_map(dry):
    """The map of the layers in docs/program.md, replaced whole where it is."""
    lines = [MAP_HEADING, "", MAP_INTRO.rstrip("\n"), ""]
    for name in layer_order():
        lines += wrap("- `%s/` – %s." % (name, MAP_LINES[name]))
    section = "\n".join(lines) + "\n"
    with open(MAP_PAGE, encoding="utf-8") as f:
        text = f.read()
    at = text.find("\n" + MAP_HEADING + "\n")
    if at >= 0:
        end = text.find("\n## ", at + 1)
        new = text[:at + 1] + section + (text[end:] if end >= 0 else "")
    else:
        new = text.rstrip("\n") + "\n\n" + section
    changed = []
    if new != text:
        changed.append(MAP_PAGE)
        if not dry:
            with open(MAP_PAGE, "w", encoding="utf-8") as f:
                f.write(new)
    rewrites = [(README, lambda text: README_OLD.sub(README_NEW, text)), (LAYER_TEST, unpin)]
    rewrites += [(path, lambda text, old=old, new=new: text.replace(old, new)) for path, old, new in EXAMPLES]
    for path, rewrite in rewrites:
        with open(path, encoding="utf-8") as f:
            text = f.read()
        new = rewrite(text)
        if new != text:
            changed.append(path)
            if not dry:
                with open(path, "w", encoding="utf-8") as f:
                    f.write(new)
    return changed


def unpin(text):
    """The include_graph test without its pin to the framework's tree."""
    at = text.find("add_test(NAME include_graph\n")
    end = text.find(")", at)
    pin = LAYER_TEST_PIN[:-1]
    if at < 0 or text[end - len(pin):end] != pin:
        return text
    return text[:end - len(pin)] + text[end:]


def wrap(line, width=80):
    """A list item wrapped at the width, its next lines indented by two."""
    out = []
    words = line.split(" ")
    current = ""
    for word in words:
        if current and len(current) + 1 + len(word) > width:
            out.append(current)
            current = "  " + word
        else:
            current = current + " " + word if current else word
    out.append(current)
    return out


def main():
    dry = "--dry-run" in sys.argv[1:]
    if not os.path.isdir(APP) or not os.path.isdir(TESTS):
        sys.exit("graphics_layers: run from the source root")
    apptable = app_table()
    testtable = test_table()
    layer_order()
    check_names(apptable, testtable)
    moves = app_moves(apptable)
    tmoves = test_moves(testtable)
    do_moves(moves, APP, dry)
    do_moves(tmoves, TESTS, dry)
    written = write_new_test_files(dry)
    if dry:
        print("graphics_layers: %d files and %d test files would move (nothing rewritten in a dry run)"
              % (len(moves), len(tmoves)))
        return
    changed, left = rewrite_all(apptable, testtable, dry)
    changed += write_map(dry)
    print("graphics_layers: %d files and %d test files moved, %d written, %d files rewritten"
          % (len(moves), len(tmoves), len(written), len(changed)))
    rest = left + leftovers()
    if rest:
        print("graphics_layers: left to a person:")
        for line in rest:
            print("  " + line)
    print("graphics_layers: lines of app/graphics by folder (non-blank):")
    for row in line_counts():
        print(row)


if __name__ == "__main__":
    main()
