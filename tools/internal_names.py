#!/usr/bin/env python3
"""Checks that no two sources of one unity object define internal functions of one name.

    tools/internal_names.py --build BUILD [--root SRC] [OBJECT...]

A unity build (ZIRI_UNITY_BUILD) compiles the library and the program's code
in batches of sources included into one, and each test binary as one source.
There an internal function f(int) of one source and f(long) of another are
overloads of each other, and a call of the one source may silently pick the
other's: a file-scope static f and an f of an anonymous namespace as much as
two of anonymous namespaces. For every unity object the build tree makes
(lib/, app/ and each test binary) this lists the functions of internal
linkage, the local functions of its symbol table, with the file that
declares each (from the debug information, -g1 at least: the lines of an
optimised function are often those of code inlined from other sources), and
fails naming any two files of the source tree that define internal functions
one call would find by the same name: a function at namespace scope by its
own name whatever its namespace, a member of a class of an anonymous
namespace with its class. A lambda or a local class counts as part of the
function it is defined in; compiler-made functions (static initialisation,
thunks, local aliases and clones of exported functions) are left out. It
fails too on an object without debug information, where it cannot tell.

Only what is compiled can be seen: an unused or wholly inlined function,
which the compiler leaves out of the object (an optimised build inlines most
small helpers: the Debug tree shows them), is not. Nor are pairs that are no
two functions of the object: a macro of one source that renames or replaces
another's helper, a using declaration or directive that brings one
namespace's helper into another's scope, and function templates of two
sources instantiated with arguments neither shares, which meet only when a
call's arguments fit both. Without a unity build the check passes at once,
saying so.
"""
import argparse
import collections
import concurrent.futures
import glob
import os
import re
import subprocess
import sys

CLONE = re.compile(r" \[clone [^\]]*\]")
ABI_TAG = re.compile(r"\[abi:[^\]]*\]")
THUNK = re.compile(r"^(?:non-virtual thunk to |virtual thunk to |covariant return thunk to )+")
ANON = "(anonymous namespace)"
ANON_MARK = "{anon}"
# Operator names whose characters would read as brackets or separators.
OPERATOR = re.compile(r"\boperator\s*(\(\)|\[\]|<=>|<<=|>>=|<<|>>|<=|>=|->\*|->|\+\+|--|&&|\|\||"
                      r"new\[\]|delete\[\]|[-+*/%^&|~!=<>,]=?|\bnew\b|\bdelete\b)")
# Compiler-made functions: static initialisation and destruction.
MADE = re.compile(r"^(_GLOBAL__|__static_initialization_and_destruction|__tcf_|__cxx_global_var_init)")
OPEN = "(<[{"
CLOSE = ")>]}"


def split_brackets(text, at):
    """The index of the bracket that closes (or, going back, opens) the one at `at`."""
    step = 1 if text[at] in OPEN else -1
    depth = 0
    i = at
    while 0 <= i < len(text):
        if text[i] in OPEN:
            depth += step
        elif text[i] in CLOSE:
            depth -= step
        if depth == 0:
            return i
        i += step
    return -1


QUALIFIERS = r"(?: (?:const|volatile|&&|&))"


def entity_of(name, local=None):
    """The outermost function of a prepared symbol (see outermost_name); a
    True appended to local where the symbol is something defined inside it."""
    name = re.sub(QUALIFIERS + "+$", "", name)
    if not name.endswith(")"):
        return None
    params = split_brackets(name, len(name) - 1)
    if params <= 0:
        return None
    # Back over the qualified name to the return type before it.
    i = params - 1
    while i >= 0 and name[i] not in " *&":
        if name[i] in CLOSE:
            i = split_brackets(name, i)
            if i < 0:
                return None
        i -= 1
    entity = name[i + 1:params]
    # A function that returns a pointer to a function: R (*f(int))(double).
    if entity.startswith("(") and entity.endswith(")"):
        return entity_of(entity[1:-1], local)
    # A lambda, local class or local variable belongs to the function it is
    # defined in: the first parameter list of the name ends that function's.
    depth = 0
    for j, c in enumerate(entity):
        if c in OPEN:
            if c == "(" and depth == 0:
                entity = entity[:j]
                if local is not None:
                    local.append(True)
                break
            depth += 1
        elif c in CLOSE:
            depth -= 1
    # The function's own template arguments; those of its classes stay, which
    # tell the specialisations of a class template apart.
    if entity.endswith(">"):
        opening = split_brackets(entity, len(entity) - 1)
        if opening > 0:
            entity = entity[:opening]
    return entity or None


def outermost_name(name, local=None):
    """The qualified name of the function a demangled symbol belongs to, without
    its parameters, its template arguments and its return type; None for a
    symbol that is no function of a source. A True is appended to local where
    the symbol is a lambda or a member of a local class of that function."""
    name = ABI_TAG.sub("", name.replace(ANON, ANON_MARK))
    name = THUNK.sub("", name)
    if MADE.match(name):
        return None
    # Operators as placeholders, so that brackets balance and no blank is left
    # inside a name: first those of symbols, then conversions, whose type runs
    # to their empty parameter list.
    operators = []

    def hide(text):
        operators.append(text)
        return "operator@%d@" % (len(operators) - 1)

    name = OPERATOR.sub(lambda m: hide(m.group(0)), name)
    name = re.sub(r"\b(operator .+?)(?=\(\)" + QUALIFIERS + r"*(?:::|$))", lambda m: hide(m.group(1)), name)
    name = re.sub(r"(operator@\d+@) <", r"\1<", name)
    # The qualifiers of an enclosing member function: f() const::{lambda()#1}.
    name = re.sub(r"\)(" + QUALIFIERS + r"+)::", lambda m: ")" + m.group(1).replace(" ", "@") + "::", name)
    entity = entity_of(name, local)
    if entity is None:
        return None
    entity = re.sub(r"operator@(\d+)@", lambda m: operators[int(m.group(1))], entity)
    return entity.replace(ANON_MARK, ANON).replace("@", " ")


def scopes(name):
    """The parts of a qualified name between its "::" outside brackets."""
    parts = []
    depth = 0
    begin = 0
    i = 0
    while i < len(name):
        c = name[i]
        if c in OPEN:
            depth += 1
        elif c in CLOSE:
            depth -= 1
        elif depth == 0 and name.startswith("::", i):
            parts.append(name[begin:i])
            begin = i + 2
            i += 1
        i += 1
    parts.append(name[begin:])
    return parts


def call_name(name):
    """The name by which a call finds the function of that qualified name: a
    function at namespace scope by its own name, whatever its namespace (a
    file-scope static f and an f of an anonymous namespace are overloads of
    each other in one unity source); a member of a class of an anonymous
    namespace with its class, from there on."""
    parts = scopes(name)
    if ANON in parts:
        last = len(parts) - 1 - parts[::-1].index(ANON)
        return "::".join(parts[last + 1:])
    # A member of a class template's specialisation for a type of its own
    # (internal for that type's sake) keeps its whole name.
    if any("<" in part for part in parts[:-1]):
        return name
    return parts[-1]


def source_file(path, root, build):
    """The file as a path under the source tree, where it lies there."""
    # -ffile-prefix-map names files of the source tree relative to its root;
    # others are relative to the compile folder, or absolute.
    for base in (root, build):
        full = os.path.realpath(os.path.join(base, path))
        if os.path.isfile(full):
            return os.path.relpath(full, root) if full.startswith(root + os.sep) else full
    return os.path.normpath(path)


def readelf(*args):
    return subprocess.run(["readelf", "-W"] + list(args), check=True, capture_output=True, text=True,
                          errors="replace").stdout




def code_sections(obj):
    """The object's code sections by name: (index, size) each; a name that
    several sections share (None) tells none of them."""
    sections = {}
    for match in re.finditer(r"\[\s*(\d+)\] (\S+)\s+PROGBITS\s+[0-9a-f]+ [0-9a-f]+ ([0-9a-f]+) [0-9a-f]+ +(\S*X\S*) ",
                             readelf("-S", obj)):
        name = match.group(2)
        sections[name] = None if name in sections else (match.group(1), int(match.group(3), 16))
    return sections


DIE = re.compile(r"^ <\d+><([0-9a-f]+)>: Abbrev Number: \d+ \((DW_TAG_\w+)\)")
ATTRIBUTE = re.compile(r"^    <([0-9a-f]+)> +(DW_AT_low_pc|DW_AT_decl_file|DW_AT_specification|DW_AT_abstract_origin)"
                       r" *: \(\w+\) (?:<0x([0-9a-f]+)>|(\S+))")


def declared_files(obj):
    """The file that declares each function the object holds code of, by its
    code section's name and its address there: from the debug information
    (the function's own declaration, or that of the function it is an
    instance of), so that code inlined from other sources does not mislead;
    None where the object has none, or not of one unit."""
    rawline = readelf("--debug-dump=rawline", obj)
    tables = re.findall(r"The Directory Table[^\n]*\n(.*?)\n\n.*?The File Name Table[^\n]*\n(.*?)\n\n",
                        rawline, re.S)
    if len(tables) != 1:
        return None
    folders = [line.rsplit(": ", 1)[-1].split("\t")[-1] for line in tables[0][0].splitlines()[1:]]
    files = []
    for line in tables[0][1].splitlines()[1:]:
        # The entry's number, then its folder's, each value after its form.
        fields = line.split("\t")
        numbers = [field for field in fields[1:] if field.strip().isdigit()]
        if len(fields) < 3 or not numbers:
            return None
        folder = int(numbers[0])
        name = fields[-1].rsplit(": ", 1)[-1]
        files.append(name if os.path.isabs(name) or folder >= len(folders) else os.path.join(folders[folder], name))
    info = subprocess.run("readelf -W --debug-dump=info '%s' | grep -E 'DW_TAG_|DW_AT_low_pc|DW_AT_decl_file|"
                          "DW_AT_specification|DW_AT_abstract_origin'" % obj.replace("'", "'\\''"), shell=True,
                          check=False, capture_output=True, text=True, errors="replace").stdout
    relocations = subprocess.run(["objdump", "-r", "-j", ".debug_info", obj], check=False, capture_output=True,
                                 text=True, errors="replace").stdout
    targets = {int(m.group(1), 16): m.group(2) for m in
               re.finditer(r"^([0-9a-f]+) R_X86_64_64 +(\S+?)(?:\+0x[0-9a-f]+)?$", relocations, re.M)}
    declared = {}
    links = {}
    placed = []
    die = None
    for line in info.splitlines():
        m = DIE.match(line)
        if m:
            die = int(m.group(1), 16) if m.group(2) == "DW_TAG_subprogram" else None
            continue
        if die is None:
            continue
        m = ATTRIBUTE.match(line)
        if not m:
            continue
        kind = m.group(2)
        if kind == "DW_AT_decl_file":
            declared[die] = int(m.group(4), 0)
        elif kind == "DW_AT_low_pc":
            section = targets.get(int(m.group(1), 16))
            if section is not None:
                placed.append((die, section, int(m.group(4), 0)))
        elif m.group(3):
            links[die] = int(m.group(3), 16)
    if not placed:
        return None
    found = {}
    for die, section, address in placed:
        at = die
        for _ in range(8):
            if at in declared or at not in links:
                break
            at = links[at]
        index = declared.get(at)
        if index is not None and index < len(files):
            found[(section, address)] = files[index]
    return found


def internal_functions(obj, root, build):
    """(name a call finds it by, file, symbol) of the object's internal
    functions; None when the object has no debug information to tell their
    files."""
    declared = declared_files(obj)
    if declared is None:
        return None
    names = {place[0]: name for name, place in code_sections(obj).items() if place is not None}
    found = []
    for line in readelf("-s", "-C", obj).splitlines():
        parts = line.split(None, 7)
        if len(parts) < 8 or parts[3] != "FUNC" or parts[4] != "LOCAL" or parts[6] not in names:
            continue
        symbol = parts[7]
        clones = CLONE.findall(symbol)
        if any(".localalias" in clone for clone in clones):
            continue
        symbol = CLONE.sub("", symbol)
        # Thunks are made where their function's class is: their function
        # is there itself.
        if THUNK.match(symbol):
            continue
        local = []
        key = outermost_name(symbol, local)
        if key is None:
            continue
        # What a function holds is internal whatever the function is: its
        # whole name, unless the function is internal itself. (The local
        # things of a function without parameters in its name, one of C's,
        # follow its name as braces.)
        names_of_key = scopes(key)
        braces = [n for n, part in enumerate(names_of_key) if part.startswith("{")]
        if braces:
            key = "::".join(names_of_key[:braces[0]])
            local.append(True)
        # A clone (a part, a specialisation for constants) of a function is
        # internal whatever the function is: one whose name does not tell it
        # internal is another's, defined once.
        if clones and ANON not in scopes(key) and len(scopes(key)) > 1:
            continue
        if not local or ANON in scopes(key) or len(scopes(key)) == 1:
            key = call_name(key)
        file = declared.get((names[parts[6]], int(parts[1], 16)))
        if file is not None:
            found.append((key, source_file(file, root, build), symbol))
    return found


def check(obj, root, build):
    """The names that more than one file of the source tree defines, each with
    a symbol of each file; None without a line table."""
    found = internal_functions(obj, root, build)
    if found is None:
        return None
    files = collections.defaultdict(dict)
    for key, file, symbol in found:
        # Code of the compiler's and the system's headers is no source's own.
        if not os.path.isabs(file):
            files[key].setdefault(file, symbol)
    return [(key, sorted(by_file.items())) for key, by_file in sorted(files.items()) if len(by_file) > 1]


def cache_value(build, name):
    try:
        with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8", errors="replace") as cache:
            for line in cache:
                if line.startswith(name + ":"):
                    return line.rstrip("\n").split("=", 1)[1]
    except OSError:
        pass
    return None


def unity_objects(build):
    """The unity objects the build tree makes: those its Ninja file names (a
    change of batches leaves the sources of old ones behind), else those
    that lie there."""
    pattern = r"(?:[^ :]*/)?CMakeFiles/[^/ ]+\.dir/Unity/unity_\d+_cxx\.cxx\.o"
    try:
        with open(os.path.join(build, "build.ninja"), encoding="utf-8", errors="replace") as ninja:
            named = set(re.findall(r"^build (" + pattern + r")", ninja.read(), re.M))
        return sorted(os.path.join(build, obj) for obj in named)
    except OSError:
        return sorted(glob.glob(os.path.join(build, "**", "CMakeFiles", "*.dir", "Unity", "unity_*.cxx.o"),
                                recursive=True))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", required=True, help="the build tree")
    parser.add_argument("--root", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                        help="the source tree")
    parser.add_argument("objects", nargs="*", help="only these objects (default: every unity object of the tree)")
    args = parser.parse_args()
    root = os.path.realpath(args.root)
    build = os.path.realpath(args.build)

    unity = cache_value(build, "ZIRI_UNITY_BUILD")
    if unity is None or unity.upper() in ("OFF", "0", "NO", "FALSE", "N", ""):
        print("Not a unity build (ZIRI_UNITY_BUILD is %s): nothing to check." % (unity or "unset"))
        return 0
    objects = [os.path.realpath(obj) for obj in args.objects] or unity_objects(build)
    if not objects:
        print("No unity objects in %s: configure and build the tree first." % build)
        return 1
    missing = [obj for obj in objects if not os.path.isfile(obj)]
    if missing:
        print("%d of %d unity objects not built, for instance %s: build the tree first." %
              (len(missing), len(objects), os.path.relpath(missing[0], build)))
        return 1

    # In processes of their own: the reading of the tables is Python's work.
    with concurrent.futures.ProcessPoolExecutor(max_workers=min(len(objects), os.cpu_count() or 2)) as pool:
        results = list(pool.map(check, objects, [root] * len(objects), [build] * len(objects)))
    untabled = [obj for obj, result in zip(objects, results) if result is None]
    if untabled:
        print("%d of %d unity objects without debug information to tell their sources' functions apart, for "
              "instance %s: build with it (-g1 at least) to check them." %
              (len(untabled), len(objects), os.path.relpath(untabled[0], build)))
    failures = 0
    for obj, collisions in zip(objects, results):
        for key, by_file in collisions or []:
            failures += 1
            print("%s: internal functions named %s in %d sources:" %
                  (os.path.relpath(obj, build), key, len(by_file)))
            for file, symbol in by_file:
                print("    %s: %s" % (file, symbol))
    if failures:
        print("%d names defined by more than one source of a unity object: give each a name of its own, "
              "or share one definition in a header." % failures)
        return 1
    if untabled:
        return 1
    print("%d unity objects: no two sources define internal functions of one name." %
          (len(objects) - len(untabled)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
