#!/usr/bin/env python3
"""The unity name check (tools/internal_names.py) on small pairs of sources
compiled into one object as the build compiles a batch: it fails on a
file-scope static helper and an anonymous-namespace helper of one name
(which there are overloads of each other), passes on helpers of names of
their own and on a class whose destructor has virtual thunks, and fails on
an object without a line table, where it cannot tell the files.

    check_fixture.py --compiler CXX
"""
import argparse
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
CHECK = os.path.join(os.path.dirname(os.path.dirname(HERE)), "..", "tools", "internal_names.py")
# As the build compiles a batch: warnings are errors; line tables only, or
# optimised with full debug information.
BUILDS = {
    "Debug": ["-O0", "-g1"],
    "RelWithDebInfo": ["-O2", "-g"],
}


def compile_unity(compiler, sources, flags, folder, name):
    """The object of one source that includes the sources given, in order."""
    unity = os.path.join(folder, name + ".cxx")
    with open(unity, "w", encoding="utf-8") as f:
        for source in sources:
            f.write('#include "%s"\n' % os.path.join(HERE, source))
    obj = os.path.join(folder, name + ".o")
    subprocess.run([compiler, "-std=c++17", "-Wall", "-Wextra", "-Werror", "-c", unity, "-o", obj] + flags,
                   check=True)
    return obj


def run_check(folder, obj):
    result = subprocess.run([sys.executable, CHECK, "--build", folder, "--root", HERE, obj],
                            capture_output=True, text=True)
    return result.returncode, result.stdout + result.stderr


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--compiler", default="c++")
    args = parser.parse_args()
    failures = []
    with tempfile.TemporaryDirectory(prefix="internal-names-") as folder:
        with open(os.path.join(folder, "CMakeCache.txt"), "w", encoding="utf-8") as cache:
            cache.write("ZIRI_UNITY_BUILD:BOOL=ON\n")
        cases = [
            # (sources, flags (None: each build's), whether the check passes, a text its output holds). An
            # optimised build inlines such helpers, leaving nothing to see: the clash is looked for in Debug.
            (["static_scaled.cpp", "anonymous_scaled.cpp"], ["-O0", "-g1"], False,
             "internal functions named scaled in 2"),
            (["anonymous_scaled.cpp", "static_scaled.cpp"], ["-O0", "-g1"], False,
             "internal functions named scaled in 2"),
            (["static_scaled.cpp", "anonymous_doubled.cpp"], None, True, "no two sources"),
            (["thunked.cpp", "static_scaled.cpp"], None, True, "no two sources"),
            (["static_scaled.cpp", "thunked.cpp"], None, True, "no two sources"),
            (["static_scaled.cpp", "anonymous_doubled.cpp"], ["-O0", "-g0"], False, "without debug information"),
        ]
        number = 0
        for sources, flags, passes, said in cases:
            for build, build_flags in BUILDS.items():
                if flags is not None and build != "Debug":
                    continue
                if flags is not None:
                    build = "Debug"
                number += 1
                obj = compile_unity(args.compiler, sources, flags or build_flags, folder, "unity_%d" % number)
                code, output = run_check(folder, obj)
                what = "%s in %s%s" % (" + ".join(sources), build, "" if flags is None else " " + " ".join(flags))
                if (code == 0) != passes or said not in output:
                    failures.append("%s: the check %s, expected to %s saying \"%s\":\n%s" %
                                    (what, "passed" if code == 0 else "failed", "pass" if passes else "fail",
                                     said, output))
                else:
                    print("%s: %s as expected" % (what, "passes" if passes else "fails"))
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
