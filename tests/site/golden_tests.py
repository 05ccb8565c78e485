"""The golden tests that CTest really runs in a build, each with the files
its command compares: what the catalogue's tests check the pages against,
rather than choosing expected files themselves.

    tests = golden_tests.listed(ctest, build folder, "golden")  # or "wasm"
    tests["golden.grades_raw.sample"]["OUT"]  # the file that test compares
    golden_tests.read(tests["golden.grades_raw.sample"], "STATUS")  # its exit status
"""
import json
import pathlib
import re
import subprocess


def listed(ctest, build, kind):
    """{test name: {"IN": ..., "OUT": ..., "ERR": ..., "CODE": ...}} for every
    test of that kind (golden, or wasm on a build with WebAssembly) that
    CTest lists, with the -D definitions of its command; an empty IN is an
    input the case does not have, an empty CODE an exit status of 0."""
    listing = subprocess.run([ctest, "--test-dir", str(build), "--show-only=json-v1"],
                             capture_output=True, check=True)
    tests = {}
    for test in json.loads(listing.stdout)["tests"]:
        if test["name"].startswith(f"{kind}.") and "command" in test:
            definitions = dict(re.match(r"-D([A-Z_]+)=(.*)", arg, re.S).groups()
                               for arg in test["command"] if re.match(r"-D[A-Z_]+=", arg))
            if "OUT" in definitions:
                tests[test["name"]] = definitions
    return tests


def read(definitions, kind):
    """What a test expects of one kind: the text of its IN (empty where it
    has none), OUT or ERR file, or for STATUS its exit status, the number in
    its CODE file (0 where it has none), as the test's runner reads it."""
    if kind == "STATUS":
        return int(read(definitions, "CODE").strip() or 0)
    path = definitions[kind]
    return pathlib.Path(path).read_bytes().decode("utf-8") if path else ""
