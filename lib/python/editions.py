"""The catalogue's editions, and how a thing is seen in one of them.

Every text is written first in ORIGINAL, English, and translated into each
other edition's language. A record of the manifest carries a text's
translations beside it, in fields of the same name with the language's code
after it (why, why_pl: record_in picks one); a text made by the generator is a Translated, the
text by language. The generator hands each edition's templates a View of
what it shows, in which every such text is already the edition's: a
template never asks which edition it is in.

    import editions
    editions.text(case, "why", "pl")      # the manifest's why_pl
    page = editions.View(program, "pl")   # program.notes is then Polish
"""
import dataclasses
from types import SimpleNamespace

# The editions, each in a folder of its language's code and named in its own
# language, the Polish first; and the language every text is written in
# first.
EDITIONS = {"pl": "Polski", "en": "English"}
ORIGINAL = "en"
# The handouts each edition prints, by file name (.html as written, .pdf as
# printed): whether each has the answers.
HANDOUTS = {"handout": False, "handout-answers": True}


def field_name(field, language):
    """The name of the field that holds the text field in language: the
    field itself in the original's language, else <field>_<language>."""
    return field if language == ORIGINAL else f"{field}_{language}"


def text(record, field, language):
    """The text field of record (a manifest's record, or any object with
    the fields) in language."""
    return getattr(record, field_name(field, language))


class Translated(dict):
    """One text in every edition's language: {language: text}."""

    @classmethod
    def of(cls, record, field):
        """The text field of record in every edition's language."""
        return cls({language: text(record, field, language) for language in EDITIONS})

    @classmethod
    def made(cls, make):
        """The text that make(language) gives in every edition's language."""
        return cls({language: make(language) for language in EDITIONS})


class View:
    """What a template of one edition sees of a thing: its attributes as
    they are, but each Translated the text in the edition's language, and
    each record, list or mapping among them seen the same way."""

    def __init__(self, thing, language):
        self._thing = thing
        self._language = language

    def __getattr__(self, name):
        return seen(getattr(self._thing, name), self._language)

    def __eq__(self, other):
        return isinstance(other, View) and self._thing is other._thing

    def __hash__(self):
        return id(self._thing)


def seen(value, language):
    """value as an edition in language sees it (View says how)."""
    if isinstance(value, Translated):
        return value[language]
    if isinstance(value, View):
        return value
    if isinstance(value, SimpleNamespace):
        return record_in(value, language)
    if dataclasses.is_dataclass(value) and not isinstance(value, type):
        return View(value, language)
    if isinstance(value, list):
        return [seen(item, language) for item in value]
    if isinstance(value, dict):
        return {key: seen(item, language) for key, item in value.items()}
    return value


def record_in(record, language):
    """A manifest's record (a SimpleNamespace) as an edition in language
    sees it: each text field that has a translation into language (a field
    <field>_<language>) holding that translation, and no field of another
    language's."""
    fields = vars(record)
    suffixes = tuple(f"_{other}" for other in EDITIONS if other != ORIGINAL)
    return SimpleNamespace(**{
        name: fields.get(field_name(name, language), value)
        for name, value in fields.items() if not name.endswith(suffixes)})


# Whether a cause's sentence of a flush goes on, in the language, after the
# words that say a flush is missing ("tu przypadek wymaga, by"), and so
# starts in lower case, as sprawdz says it.
FLUSH_SENTENCE_GOES_ON = {"pl": True, "en": False}


def needed_flush(sentence, language):
    """A cause's sentence as the checker says it after "here the case needs
    this:": without its full stop, and in a language where it continues the
    sentence before it, with a lower-case first letter (an ASCII capital
    only, as sprawdz lowers it)."""
    sentence = sentence.removesuffix(".")
    if FLUSH_SENTENCE_GOES_ON[language] and "A" <= sentence[:1] <= "Z":
        sentence = sentence[0].lower() + sentence[1:]
    return sentence
