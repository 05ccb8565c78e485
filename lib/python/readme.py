"""The repository's README as a page, and its Polish version held to it.

    import readme
    html = readme.page(root / "README.md")
    html_pl = readme.page(root / "README.pl.md", original=root / "README.md")

README.pl.md is README.md in Polish, block for block: the same headings,
paragraphs, lists, tables and code blocks in the same order; each block of
code the same bytes, and each paragraph, list item, heading and table cell
with the same `code` and the same link addresses (in any order, since a
Polish sentence may put them elsewhere). Only the words inside a <...>
placeholder of the code may differ: `<case>.out` may read `<przypadek>.out`.
Each heading of the Polish page takes the id of the original's heading at
its place, so that a link to a section leads to the same place in both
editions. A Polish text out of step stops with readme.OutOfStep, naming the
file and the line.

    python3 readme.py README.md README.pl.md

checks a pair and prints what is out of step.
"""
import collections
import pathlib
import re
import sys

import markupsafe

import markdown_text

# A placeholder of the code, whose words name what to put there.
PLACEHOLDER = re.compile(r"<[^<>\n]*>")
CODE = ("code_block", "fence")


class OutOfStep(ValueError):
    """The Polish README differs from the original in its blocks, its code or
    its links; the message names the file and the line."""


def heading_id(text):
    """The id of a heading of the README's page, from its words."""
    return re.sub(r"[^a-z0-9]+", "-", text.lower()).strip("-")


def _tokens(path):
    return markdown_text.document_parser().parse(pathlib.Path(path).read_text(encoding="utf-8"))


def _code(text):
    """Code with each placeholder's words left out."""
    return PLACEHOLDER.sub("<…>", text)


def _blocks(tokens):
    """Each block token with its line (1-based): the line it starts on, a
    closing token that of the block it closes; and each block's inline
    content."""
    opened, blocks, line = [], [], 1
    for token in tokens:
        if token.type == "inline":
            blocks[-1][2] = token
            continue
        if token.map:
            line = token.map[0] + 1
        if token.nesting == 1:
            opened.append(line)
        blocks.append([token, opened.pop() if token.nesting == -1 else line, None])
    return blocks


def _describe(token):
    return f"{token.type} <{token.tag}>" if token.tag else token.type


def _inline_parts(inline):
    """The code and the link addresses of a block's text, each sorted."""
    children = inline.children if inline is not None else []
    code = sorted(_code(child.content) for child in children if child.type == "code_inline")
    links = sorted(child.attrGet("href") for child in children if child.type == "link_open")
    return code, links


def _difference(kind, ours, theirs, original):
    """What the Polish block has of one kind (code or link) that the
    original's block at original has not, and the reverse."""
    extra, missing = collections.Counter(ours), collections.Counter(theirs)
    extra.subtract(theirs)
    missing.subtract(ours)
    said = [f"the {kind} {value!r}, which {original} has not" for value, count in
            sorted(extra.items()) if count > 0]
    said += [f"not the {kind} {value!r} of {original}" for value, count in
             sorted(missing.items()) if count > 0]
    return "has " + ", and ".join(said)


def problems(original, polish):
    """What keeps the Polish README at polish from being the original's
    blocks, code and links, each naming the Polish file and line; an empty
    list when it is in step."""
    ours, theirs = _blocks(_tokens(polish)), _blocks(_tokens(original))
    found = []
    for (token, line, inline), (their, their_line, their_inline) in zip(ours, theirs):
        where = f"{polish}:{line}"
        if (token.type, token.tag, token.nesting) != (their.type, their.tag, their.nesting):
            # The rest would differ only because of this one.
            return found + [f"{where}: {_describe(token)} where {original}:{their_line} has "
                            f"{_describe(their)}: the Polish README has the original's "
                            "blocks, in the same order"]
        if token.type in CODE and _code(token.content) != _code(their.content):
            found.append(f"{where}: a block of code that differs from {original}:{their_line}; "
                         "code stays as it is, but for the words of a <…> placeholder")
        for kind, mine, theirs_ in zip(("code", "link"), _inline_parts(inline),
                                       _inline_parts(their_inline)):
            if mine != theirs_:
                found.append(f"{where}: " + _difference(
                    kind, mine, theirs_, f"{original}:{their_line}"))
    if len(ours) != len(theirs):
        found.append(f"{polish}: ends {'after' if len(ours) > len(theirs) else 'before'} "
                     f"{original}, which has {len(theirs)} block tokens to its {len(ours)}")
    return found


def page(path, original=None):
    """The README at path as HTML: each heading with an id from its words,
    or from the words of original's heading at its place where path is its
    Polish version (which must be in step, or OutOfStep), and each block of
    commands and each table focusable, since it may scroll."""
    if original is not None:
        found = problems(original, path)
        if found:
            raise OutOfStep("\n".join(found))
    parser = markdown_text.document_parser()
    tokens = parser.parse(pathlib.Path(path).read_text(encoding="utf-8"))
    named = _tokens(original) if original is not None else tokens
    headings = [following.content for token, following in zip(named, named[1:])
                if token.type == "heading_open"]
    opening = (token for token in tokens if token.type == "heading_open")
    for token, words in zip(opening, headings):
        token.attrSet("id", heading_id(words))
    html = parser.renderer.render(tokens, parser.options, {})
    return markupsafe.Markup(html.replace("<pre>", '<pre tabindex="0">')
                             .replace("<table>", '<table tabindex="0">'))


def main(arguments):
    if len(arguments) != 2:
        print("usage: readme.py <README.md> <README.pl.md>", file=sys.stderr)
        return 2
    found = problems(*arguments)
    print("\n".join(found), file=sys.stderr, end="\n" if found else "")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
