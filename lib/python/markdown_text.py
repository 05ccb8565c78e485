"""The project's one Markdown reader: markdown-it-py, set up once.

Two set-ups, both from here:

- text_parser(): what the teaching texts use (the programs' README.md and
  exercises.md, the golden folders' README.md) and nothing more: paragraphs,
  "- " lists, "## " headings, fenced blocks, `code` and [links](address).
  Emphasis and HTML are off, so that `*`, `_` and `<` stay text.
- document_parser(): the repository's README as a page: CommonMark with
  tables, and no HTML of its own.
"""
from markdown_it import MarkdownIt

TEXT_RULES = ["list", "heading", "fence", "backticks", "link"]


def text_parser():
    """The reader of the teaching texts."""
    return MarkdownIt("zero").enable(TEXT_RULES)


def link_addresses(text):
    """The address of every link of a teaching text, in order."""
    return [child.attrGet("href") for token in text_parser().parse(text)
            if token.type == "inline" for child in token.children
            if child.type == "link_open"]


def document_parser():
    """The reader of the repository's README."""
    return MarkdownIt("commonmark", {"html": False}).enable("table")
