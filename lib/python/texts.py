"""The teaching texts as HTML: a program's README.md (what to notice), its
exercises' questions and answers, and each case's sentence, read by
markdown_text's text parser and rendered here, with their links to cases and
their glossary terms. The catalogue shows what this module makes, and the
texts' check refuses what it refuses, so both read a text alike.

    import texts
    glossary = texts.Glossary(texts.read_glossary(root / "site" / "glossary.tsv"))
    html = texts.html(readme_text, readme_path, cases, glossary)
    html_pl = texts.html(polish_text, polish_path, cases, glossary.polish)

A text is paragraphs and "- " lists of `code`, [links](address) and words. A
link with a scheme (https:) goes where it says; any other link leads, from
the text's own folder, to the common expected output <case>.out of one of
the cases shown beside the text, and becomes a link to that case's block on
the page: the common file names the case whatever variant's file a build
takes. Anything else stops with TextError, naming the file.
"""
import csv
import functools
import pathlib
import re

import markupsafe

import markdown_text

GLOSSARY_FIELDS = ["term", "polish", "polish_forms", "explanation", "polish_explanation"]
# The columns of a term's name and its explanation in each language.
GLOSSARY_COLUMNS = {"en": ("term", "explanation"), "pl": ("polish", "polish_explanation")}
SCHEME = re.compile(r"[a-z]+:")

_PARSER = markdown_text.text_parser()


class TextError(ValueError):
    """A text, or the glossary, that breaks its rule; the message names the file."""


def common_output(case):
    """The case's common expected output, <case>.out in its golden folder."""
    return case.out.parent / f"{case.name}.out"


def linked_case(source, address, cases):
    """The case among cases whose common .out the relative link address in
    the text at source leads to."""
    target = (pathlib.Path(source).parent / address).resolve()
    for case in cases:
        if common_output(case).resolve() == target:
            return case
    raise TextError(f"{source}: the link {address} names no case shown on its page "
                    f"(a link leads to a case's <case>.out)")


def linked_cases(text, source, cases):
    """The cases the text links to, in order, each once."""
    named = []
    for token in _inline_tokens(text, source):
        address = token.attrGet("href") if token.type == "link_open" else None
        if address is not None and not SCHEME.match(address):
            case = linked_case(source, address, cases)
            if case not in named:
                named.append(case)
    return named


def case_addresses(text, source):
    """The addresses of the text's links to cases (every link without a
    scheme), in order, as written."""
    return [token.attrGet("href") for token in _inline_tokens(text, source)
            if token.type == "link_open" and not SCHEME.match(token.attrGet("href"))]


def plain_text(text, source):
    """The text's characters as a reader sees them, without its syntax: the
    words of its paragraphs and items, its code and its links' labels, a line
    feed between one paragraph or item and the next."""
    return "\n".join(
        "".join(_words(child.content) if child.type == "text" else child.content
                for child in token.children if child.type in ("text", "code_inline"))
        for token in _blocks(text, source) if token.type == "inline")


# The mark that starts the first paragraph of a program's notes in each
# translation's language (README.pl.md): the paragraph is the program's
# description in that language, which its pages show where the original's
# show the opening comment of its source.
DESCRIPTION_MARKS = {"pl": "Opis: "}


def translated_description(text, source, language):
    """A translation's notes (README.<language>.md) split into the
    program's description (its first paragraph, after the language's mark
    of DESCRIPTION_MARKS: `code` and words on one line, which inline_html
    shows) and what to notice (the rest); TextError, naming the file, when
    the first paragraph is not a description."""
    mark = DESCRIPTION_MARKS[language]
    first, _, rest = text.lstrip("\n").partition("\n\n")
    if not first.startswith(mark):
        raise TextError(f"{source}: has no description of the program; its first paragraph "
                        f"begins \"{mark.strip()}\" and says in the file's language what the "
                        "source's opening comment says")
    description = _words(first[len(mark):]).strip()
    if not description:
        raise TextError(f"{source}: its description, after \"{mark.strip()}\", "
                        "is empty")
    return description, rest.lstrip("\n")


def read_glossary(path):
    """The glossary's rows, each a dict of term, polish (its Polish name),
    polish_forms (the Polish words that name it in a text, each as written
    in some case and number, separated by "|"), explanation and
    polish_explanation (the same definition in Polish): a TSV with that
    header, five non-empty fields a row, each term once, each Polish form
    under one term only."""
    problems, entries, terms, forms = [], [], set(), {}
    with open(path, encoding="utf-8", newline="") as file:
        rows = csv.DictReader(file, delimiter="\t", quoting=csv.QUOTE_NONE, restkey="extra")
        if rows.fieldnames != GLOSSARY_FIELDS:
            raise TextError(f"{path}:1: the header must be " + "<TAB>".join(GLOSSARY_FIELDS))
        for row in rows:
            where = f"{path}:{rows.line_num}"
            if "extra" in row or not all(row[name] and row[name].strip()
                                         for name in GLOSSARY_FIELDS):
                problems.append(f"{where}: needs {len(GLOSSARY_FIELDS)} non-empty fields")
            elif row["term"] in terms:
                problems.append(f"{where}: {row['term']} is there already")
            else:
                terms.add(row["term"])
                entries.append(row)
                for form in row["polish_forms"].split("|"):
                    if form != " ".join(form.split()) or not form:
                        problems.append(f"{where}: the Polish form \"{form}\" must be words "
                                        "separated by single spaces, forms by \"|\"")
                    elif form.lower() in forms:
                        problems.append(f"{where}: the Polish form \"{form}\" names "
                                        f"{forms[form.lower()]} already")
                    else:
                        forms[form.lower()] = row["term"]
    if problems:
        raise TextError("\n".join(problems))
    return entries


def polish_forms(entry):
    """The Polish words that name a glossary entry's term in a text."""
    return entry["polish_forms"].split("|")


def term_id(term):
    """The id of a term's entry in the glossary's page."""
    return "term-" + (re.sub(r"[^a-z0-9]+", "-", term.lower()).strip("-") or "x")


class Glossary:
    """The glossary's terms, each with its entry's id, and a pattern that
    finds them in a text of one language, whole words in any case: in
    English each term as named, with a plural ending; in Polish
    (language "pl") each of its polish_forms, as listed, since a Polish
    word changes its ending by its role in the sentence and no one ending
    fits them all."""

    def __init__(self, entries, language="en"):
        self.entries = [dict(entry, id=term_id(entry["term"])) for entry in entries]
        # Each form, lower case, and the term it names.
        self.terms = {form.lower(): entry["term"] for entry in self.entries
                      for form in (polish_forms(entry) if language == "pl" else [entry["term"]])}
        # The longest form first, so that a form holding a shorter one (a
        # null pointer, a pointer) is taken whole.
        forms = sorted(self.terms, key=len, reverse=True)
        ending = r"(?:e?s)?" if language == "en" else ""
        self.pattern = re.compile(
            r"(?<![\w-])(" + "|".join(re.escape(form) for form in forms) + ")" + ending
            + r"(?![\w-])", re.IGNORECASE)
        self.ids = {entry["term"]: entry["id"] for entry in self.entries}

    @functools.cached_property
    def polish(self):
        """The same glossary, finding its terms in Polish texts."""
        return Glossary(self.entries, "pl")

    def in_language(self, language):
        """The same glossary, finding its terms in texts of language."""
        return self if language == "en" else self.polish

    def linked(self, text, seen):
        """text, escaped, with the first use of each term not in seen linked
        to its entry; adds the terms it links to seen."""
        parts, last = [], 0
        for match in self.pattern.finditer(text):
            term = self.terms[match.group(1).lower()]
            if term in seen:
                continue
            seen.add(term)
            parts.append(markupsafe.escape(text[last:match.start()]))
            parts.append(markupsafe.Markup('<a class="term" href="glossary.html#{}">{}</a>')
                         .format(self.ids[term], match.group(0)))
            last = match.end()
        parts.append(markupsafe.escape(text[last:]))
        return markupsafe.Markup("").join(parts)


def linked_terms(text, source, glossary):
    """The glossary's terms whose first use in the text html links to their
    entry, in the glossary's order."""
    seen = set()
    for token in _blocks(text, source):
        if token.type == "inline":
            for kind, content in _parts(token.children):
                if kind == "words":
                    glossary.linked(content, seen)
    return [entry["term"] for entry in glossary.entries if entry["term"] in seen]


def html(text, source, cases, glossary=None):
    """A text of paragraphs and "- " lists as HTML, its blocks on lines of
    their own; with a glossary, the first use of each term in the text links
    to its entry."""
    seen = set()
    blocks, items = [], None
    for token in _blocks(text, source):
        if token.type == "bullet_list_open":
            items = []
        elif token.type == "bullet_list_close":
            blocks.append(markupsafe.Markup("<ul>{}</ul>").format(
                markupsafe.Markup("").join(items)))
            items = None
        elif token.type == "inline":
            shown = _inline_html(token.children, source, cases, glossary, seen)
            if items is not None:
                items.append(markupsafe.Markup("<li>{}</li>").format(shown))
            else:
                blocks.append(markupsafe.Markup("<p>{}</p>").format(shown))
    return markupsafe.Markup("\n").join(blocks)


def inline_html(text, source, cases):
    """One line of text (a case's sentence) as HTML."""
    return _inline_html(_PARSER.parseInline(text)[0].children, source, cases, None, set())


# The block tokens of a text: paragraphs, and lists of one level whose items
# are each one paragraph.
_BLOCKS = {"paragraph_open", "paragraph_close", "inline", "bullet_list_open",
           "bullet_list_close", "list_item_open", "list_item_close"}
_REFUSED = {"heading_open": "a heading", "fence": "a fenced block", "code_block": "a code block",
            "ordered_list_open": "a numbered list", "bullet_list_open": "a list within a list"}


def _blocks(text, source):
    """The text's block tokens, refusing any block a text does not have."""
    depth = 0
    for token in _PARSER.parse(text):
        if token.type == "bullet_list_open":
            depth += 1
        elif token.type == "bullet_list_close":
            depth -= 1
        if token.type not in _BLOCKS or depth > 1:
            line = f":{token.map[0] + 1}" if token.map else ""
            what = _REFUSED.get(token.type, token.type)
            raise TextError(f"{source}{line}: {what} has no place in this text, which is "
                            f"paragraphs and \"- \" lists of `code`, [links](address) and words")
        yield token


def _inline_tokens(text, source):
    """Every inline token of the text, in order."""
    return [child for token in _blocks(text, source) if token.type == "inline"
            for child in token.children]


def _words(text):
    """A run of text, its line breaks and the spaces around them one space."""
    return re.sub(r"[ \t]*\n[ \t]*", " ", text)


def _parts(tokens):
    """A run of inline tokens as the reader sees it, in order: ("words",
    text) for each stretch of words between code and links, ("code",
    content), and ("link", (address, the label's tokens))."""
    words = ""
    tokens = iter(tokens)
    for token in tokens:
        if token.type == "text":
            words += _words(token.content)
        elif token.type in ("code_inline", "link_open"):
            if words:
                yield "words", words
                words = ""
            if token.type == "code_inline":
                yield "code", token.content
            else:
                label = []
                for inner in tokens:
                    if inner.type == "link_close":
                        break
                    label.append(inner)
                yield "link", (token.attrGet("href"), label)
    if words:
        yield "words", words


def _inline_html(tokens, source, cases, glossary, seen):
    parts = []
    for kind, content in _parts(tokens):
        if kind == "words":
            parts.append(glossary.linked(content, seen) if glossary
                         else markupsafe.escape(content))
        elif kind == "code":
            parts.append(markupsafe.Markup("<code>{}</code>").format(content))
        else:
            address, label = content
            target = (address if SCHEME.match(address)
                      else "#" + linked_case(source, address, cases).anchor)
            parts.append(markupsafe.Markup('<a href="{}">{}</a>').format(
                target, _inline_html(label, source, cases, None, set())))
    return markupsafe.Markup("").join(parts)
