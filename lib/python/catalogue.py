"""What the catalogue's generator (site/build_site.py) and its tests share:
the one Jinja environment its templates render in, and the Polish catalogue
of the templates' own words (site/locale/pl/LC_MESSAGES/messages.po).

    import catalogue
    english = catalogue.environment(root / "site" / "templates",
                                    build_manifest.flush_causes)
    polish = catalogue.environment(root / "site" / "templates",
                                   build_manifest.flush_causes,
                                   catalogue.translations(po, mo, [templates, build_site]))
"""
import gettext
import pathlib
import signal

import babel.numbers
import jinja2
from babel.messages import checkers, extract, mofile, pofile

from editions import EDITIONS  # the editions, each in a folder of its language's code

# What extracts the messages of each kind of file, as babel.cfg maps them.
EXTRACTORS = {".j2": "jinja2", ".py": "python"}
# The options the jinja2 extractor needs to read the templates as the
# environment does.
JINJA_OPTIONS = {"trim_blocks": "true", "lstrip_blocks": "true"}


class CatalogueError(ValueError):
    """A catalogue that is not complete; the message names the file."""


def environment(templates, flush_causes, translations=None, language="en"):
    """The environment of the templates in the folder templates: HTML
    escaped, an undefined name an error, and a block tag's own line left
    out of the page. Every template sees flush_causes, the manifest's
    causes of a flush by name, and language, the edition's language; its
    words go through translations (gettext's, English as written when None),
    the filter number writes a number as the language does, and
    signal_name(number) names a signal (6: "SIGABRT")."""
    made = jinja2.Environment(
        loader=jinja2.FileSystemLoader(templates),
        autoescape=True, undefined=jinja2.StrictUndefined,
        trim_blocks=True, lstrip_blocks=True,
        extensions=["jinja2.ext.i18n"])
    made.install_gettext_translations(translations or gettext.NullTranslations(),
                                      newstyle=True)
    made.globals["flush_causes"] = flush_causes
    made.globals["language"] = language
    made.globals["editions"] = EDITIONS
    made.filters["number"] = lambda number: written_number(number, language)
    made.globals["signal_name"] = lambda number: signal.Signals(number).name
    return made


# Polish sets thousands apart only from five digits on (1022, but 12 345):
# the Unicode locale data's minimum grouping digits of 2, which the run
# panel's Intl.NumberFormat follows and this Babel does not read.
UNGROUPED_BELOW = {"pl": 10_000}


def written_number(number, language):
    """number as the language writes it."""
    if abs(number) < UNGROUPED_BELOW.get(language, 0):
        return babel.numbers.format_decimal(number, format="0.###", locale=language)
    return babel.numbers.format_decimal(number, locale=language)


def messages(sources):
    """The message ids the files sources say through gettext, each with the
    first place that says it: "<file>:<line>"."""
    found = {}
    for source in sources:
        source = pathlib.Path(source)
        method = EXTRACTORS[source.suffix]
        options = JINJA_OPTIONS if method == "jinja2" else {}
        with open(source, "rb") as file:
            for line, message, _, _ in extract.extract(
                    method, file, keywords=extract.DEFAULT_KEYWORDS, options=options):
                found.setdefault(message, f"{source}:{line}")
    return found


def translations(po, mo, sources):
    """The translations of the catalogue po, compiled by Babel into mo:
    CatalogueError, naming po, when any message of the files sources is
    missing from it, or it has a message left untranslated or fuzzy, or one
    whose placeholders the translation does not keep: one that Babel's
    checks refuse, as msgfmt --check does (a placeholder the message lacks),
    or, in a message without plural forms, a placeholder left out, which
    would lose its value on the page. (A plural form may leave out the
    number, as Polish does in "jeden".)"""
    with open(po, "rb") as file:
        read = pofile.read_po(file)
    problems = []
    if read.locale is None:
        # Babel writes the plural rule into the .mo for a known language only.
        problems.append(f"{po}: its header names no Language, so it has no plural rule")
    for message in read:
        if not message.id:
            continue  # the header
        where = f"{po}:{message.lineno}"
        strings = message.string if isinstance(message.string, tuple) else (message.string,)
        if message.fuzzy:
            problems.append(f"{where}: fuzzy: {_shown(message.id)}")
        elif not all(strings):
            problems.append(f"{where}: untranslated: {_shown(message.id)}")
    for message, errors in read.check():
        problems.extend(f"{po}:{message.lineno}: {error}: {_shown(message.id)}"
                        for error in errors)
    for message in read:
        if message.id and not message.pluralizable and message.python_format:
            lost = _placeholders(message.id) - _placeholders(message.string)
            if lost:
                problems.append(f"{po}:{message.lineno}: the translation leaves out "
                                f"{', '.join(sorted(lost))}: {_shown(message.id)}")
    for message, where in messages(sources).items():
        if message not in read:
            problems.append(f"{po}: misses the message of {where}: {_shown(message)}")
    if problems:
        raise CatalogueError("\n".join(problems))
    pathlib.Path(mo).parent.mkdir(parents=True, exist_ok=True)
    with open(mo, "wb") as file:
        mofile.write_mo(file, read)
    with open(mo, "rb") as file:
        return gettext.GNUTranslations(file)


def _placeholders(text):
    """The placeholders of a Python format string, as written: %(name)s."""
    return {found.group(0) for found in checkers.PYTHON_FORMAT.finditer(text)
            if found.group(0) != "%%"}


def _shown(message):
    """A message id as a problem names it: its singular, on one line."""
    text = message[0] if isinstance(message, tuple) else message
    return repr(text if len(text) <= 60 else text[:57] + "...")
