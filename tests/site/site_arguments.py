"""The command line that the catalogue's tests share: the site, the build and
the source root, which every one of them reads, the edition, which the tests
of an edition's pages, of its handouts and in a browser take, and CTest,
which the pages' tests and the browser tests ask for their golden tests;
each test adds its own tools. What unittest's own options are is left for
unittest.

    parser = site_arguments.parser(__doc__, edition=True, ctest=True)
    parser.add_argument("--compiler", required=True, help="...")
    OPTIONS, UNITTEST_ARGUMENTS = parser.parse_known_args()
"""
import argparse
import pathlib

import editions  # the catalogue's editions, in lib/python/


def parser(doc, edition=False, ctest=False):
    """The parser described by the first paragraph of doc, with --site,
    --build and --root, and --edition and --ctest where asked for."""
    parser = argparse.ArgumentParser(description=doc.split("\n\n")[0])
    parser.add_argument("--site", type=pathlib.Path, required=True, help="the catalogue's folder")
    if edition:
        parser.add_argument("--edition", required=True, choices=sorted(editions.EDITIONS),
                            help="the edition, by its language: its folder in the site")
    parser.add_argument("--build", type=pathlib.Path, required=True,
                        help="the build folder, with manifest.tsv and CTest's tests")
    parser.add_argument("--root", type=pathlib.Path, required=True, help="the source root")
    if ctest:
        parser.add_argument("--ctest", required=True, help="the ctest command")
    return parser
