"""Runs the pages' command of README.md, as a reader copies it, and finds
every local link of the pages it made: each must name a file that is there.

    check_pages_command.py --root <source folder> --site <SITE_DIR>

The command is the block of code under the README's heading "The pages":
its `cmake` commands are run from the source folder, in order, each to
succeed; the installs (`apt-get`, `npm ci`) are the reader's to have run
before, and the browser is not opened. `npm ci --prefix compiler` must come
before `cmake --preset site`, whose configure step looks for the compiler it
brings (without it the pages have no editor).

So that the command must make the downloads itself, the files that the
target `site` alone does not make (the zip and the handouts' PDFs) are
moved away first; whatever the command does not make again is put back
after the check, so that the other tests find the site whole. Every href and
src of every page (a, link, script, img, iframe, source) without a scheme
or a host is resolved against the page's folder, without its query and
fragment. Fails naming each dead link and a page that has it.
"""
import argparse
import collections
import html.parser
import pathlib
import shlex
import shutil
import subprocess
import sys
import tempfile
import urllib.parse

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "lib" / "python"))
import markdown_text  # noqa: E402  (the project's one Markdown reader, in lib/python/)

HEADING = "The pages"
LINKING = {"a": "href", "link": "href", "script": "src", "img": "src", "iframe": "src",
           "source": "src"}


def pages_block(readme):
    """The text of the first block of code under the heading HEADING."""
    tokens = markdown_text.document_parser().parse(readme.read_text(encoding="utf-8"))
    under = False
    for token, following in zip(tokens, tokens[1:] + tokens[-1:]):
        if token.type == "heading_open":
            under = following.content == HEADING
        elif under and token.type in ("code_block", "fence"):
            return token.content
    raise SystemExit(f"{readme}: no block of code under the heading \"{HEADING}\"")


def commands(block):
    """Each command of the block, split into its words, in order: a line
    continued by a backslash is one line, and `&&` separates commands."""
    found = []
    for line in block.replace("\\\n", " ").splitlines():
        words = shlex.split(line, posix=True)
        command = []
        for word in words + ["&&"]:
            if word == "&&":
                if command:
                    found.append(command)
                command = []
            else:
                command.append(word)
    return found


class Links(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.addresses = []

    def handle_starttag(self, tag, attributes):
        name = LINKING.get(tag)
        for attribute, value in attributes:
            if attribute == name and value:
                self.addresses.append(value)


def dead_links(site):
    """{the missing file: a page that links it} over every page of site."""
    dead = collections.OrderedDict()
    for page in sorted(site.rglob("*.html")):
        parser = Links()
        parser.feed(page.read_text(encoding="utf-8"))
        for address in parser.addresses:
            parts = urllib.parse.urlsplit(address)
            if parts.scheme or parts.netloc or not parts.path:
                continue  # another site, or a place in this page
            target = (page.parent / urllib.parse.unquote(parts.path)).resolve()
            if not target.exists():
                dead.setdefault(target, page)
    return dead


def main():
    arguments = argparse.ArgumentParser(description=__doc__.partition("\n\n")[0])
    arguments.add_argument("--root", type=pathlib.Path, required=True)
    arguments.add_argument("--site", type=pathlib.Path, required=True)
    options = arguments.parse_args()
    readme = options.root / "README.md"
    steps = commands(pages_block(readme))
    names = [" ".join(step[:3]) for step in steps]
    configure = next((i for i, step in enumerate(steps)
                      if step[:3] == ["cmake", "--preset", "site"]), None)
    if configure is None:
        raise SystemExit(f"{readme}: the pages' block has no `cmake --preset site`: {names}")
    npm = next((i for i, step in enumerate(steps) if step[:2] == ["npm", "ci"]
                and "compiler" in step), None)
    if npm is None or npm > configure:
        raise SystemExit(f"{readme}: the pages' block runs `npm ci --prefix compiler` "
                         f"{'after' if npm is not None else 'nowhere before'} `cmake --preset "
                         "site`, whose configure step looks for it: the pages would have no editor")

    site = options.site.resolve()
    downloads = [site / "polskie-programy.zip", *sorted(site.glob("*/*.pdf"))]
    with tempfile.TemporaryDirectory() as kept:
        moved = []
        for number, path in enumerate(downloads):
            if path.exists():
                away = pathlib.Path(kept) / str(number)
                shutil.move(path, away)
                moved.append((away, path))
        try:
            for step in steps:
                if step[0] != "cmake":
                    continue
                print("+", shlex.join(step), flush=True)
                done = subprocess.run(step, cwd=options.root, check=False)
                if done.returncode != 0:
                    raise SystemExit(f"{readme}: `{shlex.join(step)}` failed ({done.returncode})")
            dead = dead_links(site)
        finally:
            for away, path in moved:
                if not path.exists():
                    path.parent.mkdir(parents=True, exist_ok=True)
                    shutil.move(away, path)
    if dead:
        for target, page in dead.items():
            shown = target.relative_to(site) if target.is_relative_to(site) else target
            print(f"{page.relative_to(site)}: links {shown}, which the README's command did "
                  "not make", file=sys.stderr)
        return 1
    print(f"every local link of the pages in {site} names a file there")
    return 0


if __name__ == "__main__":
    sys.exit(main())
