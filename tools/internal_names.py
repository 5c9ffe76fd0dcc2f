#!/usr/bin/env python3
"""Checks that no two sources of one unity object define internal functions of one name.

    tools/internal_names.py --build BUILD [--root SRC] [OBJECT...]

A unity build (ZIRI_UNITY_BUILD) compiles the library and the program's code
in batches of sources included into one, and each test binary as one source.
There an internal function f(int) of one source and f(double) of another are
overloads of each other, and a call of the one source may silently pick the
other's. For every unity object of the build tree (lib/, app/ and each test
binary) this lists the functions of internal linkage, the local functions of
its symbol table, with the file that defines each (from the line table that
-g1 leaves), and fails naming any two files of the source tree that define
internal functions of the same qualified name in one object (parameters and
template arguments of the function itself left aside). A lambda or a local class counts as part of the
function it is defined in; compiler-made functions (static initialisation,
clones, local aliases of exported functions) are left out.

Only what is compiled can be seen: an unused inline function, which the
compiler leaves out of the object, is not. Without a unity build the check
passes at once, saying so.
"""
import argparse
import bisect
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


def entity_of(name):
    """The outermost function of a prepared symbol (see outermost_name)."""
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
        return entity_of(entity[1:-1])
    # A lambda, local class or local variable belongs to the function it is
    # defined in: the first parameter list of the name ends that function's.
    depth = 0
    for j, c in enumerate(entity):
        if c in OPEN:
            if c == "(" and depth == 0:
                entity = entity[:j]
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


def outermost_name(name):
    """The qualified name of the function a demangled symbol belongs to, without
    its parameters, its template arguments and its return type; None for a
    symbol that is no function of a source."""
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
    entity = entity_of(name)
    if entity is None:
        return None
    entity = re.sub(r"operator@(\d+)@", lambda m: operators[int(m.group(1))], entity)
    return entity.replace(ANON_MARK, ANON).replace("@", " ")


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


END_ROW = re.compile(r"^\S+ +- +(0x[0-9a-f]+|0)$", re.M)


def text_lines(obj):
    """The index of the .text section, the start addresses there of the line
    table's rows and each row's file: no rows for an empty section, None
    without a line table."""
    match = re.search(r"\[\s*(\d+)\] \.text\s+PROGBITS\s+[0-9a-f]+ [0-9a-f]+ ([0-9a-f]+)", readelf("-S", obj))
    if not match or int(match.group(2), 16) == 0:
        return None, [], []
    index, size = match.group(1), int(match.group(2), 16)
    # One sequence of rows a code section, each ended by a row without a line;
    # the .text sequence ends where the section does (the longest one, should
    # another end there too). Rows name their file's base name only, readelf
    # the whole path on a line of its own where the file changes.
    dump = readelf("--debug-dump=decodedline", obj)
    ends = list(END_ROW.finditer(dump))
    spans = [((ends[k - 1].end() if k else 0), m.start()) for k, m in enumerate(ends) if int(m.group(1), 16) == size]
    if not spans:
        return index, None, None
    begin, end = max(spans, key=lambda span: dump.count("\n", span[0], span[1]))
    current = None
    header = dump.rfind(":\n", 0, begin)
    if header >= 0:
        current = dump[dump.rfind("\n", 0, header) + 1:header]
    addresses = []
    files = []
    for line in dump[begin:end].splitlines():
        if not line or line.startswith(("File name", "Contents of")):
            continue
        if line.endswith(":"):
            current = line[4:-1] if line.startswith("CU: ") else line[:-1]
            continue
        parts = line.split(None, 3)
        if len(parts) < 3 or current is None:
            continue
        address = int(parts[2], 16)
        if not addresses or addresses[-1] != address:
            addresses.append(address)
            files.append(current)
    if any(a > b for a, b in zip(addresses, addresses[1:])):
        pairs = sorted(zip(addresses, files))
        addresses, files = [a for a, _ in pairs], [f for _, f in pairs]
    return index, addresses, files


def internal_functions(obj, root, build):
    """(qualified name, file, symbol) of the object's internal functions; None
    when the object has no line table."""
    index, addresses, files = text_lines(obj)
    if addresses is None:
        return None
    found = []
    for line in readelf("-s", "-C", obj).splitlines():
        parts = line.split(None, 7)
        if len(parts) < 8 or parts[3] != "FUNC" or parts[4] != "LOCAL" or parts[6] != index:
            continue
        symbol = parts[7]
        clones = CLONE.findall(symbol)
        if any(".localalias" in clone for clone in clones):
            continue
        symbol = CLONE.sub("", symbol)
        key = outermost_name(symbol)
        if key is None:
            continue
        at = bisect.bisect_right(addresses, int(parts[1], 16)) - 1
        if at < 0:
            continue
        found.append((key, source_file(files[at], root, build), symbol))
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
        print("%d of %d unity objects without a line table, for instance %s: build with -g1 to check them." %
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
    print("%d unity objects: no two sources define internal functions of one name." %
          (len(objects) - len(untabled)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
