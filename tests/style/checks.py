"""What the style checks' scripts share: their command line, which names
the source root, and how they report what they find.

    checks.main(__doc__, problems)  # problems(root) gives a list of texts
"""
import argparse
import pathlib
import sys


def main(doc, problems):
    """Runs problems(root) on the root the command line names, prints each
    problem on standard error, and returns the exit status: 1 where there
    is a problem, else 0."""
    parser = argparse.ArgumentParser(description=doc.partition("\n\n")[0])
    parser.add_argument("--root", type=pathlib.Path, required=True, help="the source root")
    found = problems(parser.parse_args().root.resolve())
    for problem in found:
        print(problem, file=sys.stderr)
    return 1 if found else 0
