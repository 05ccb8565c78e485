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


def document_parser():
    """The reader of the repository's README."""
    return MarkdownIt("commonmark", {"html": False}).enable("table")
