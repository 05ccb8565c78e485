"""Reads the build's manifest, manifest.tsv (written by write_manifest in
cmake/Programs.cmake): its programs, their golden cases and the causes of a
flush, each field taken by the name that the manifest's "#<kind>" line gives
it.

    import manifest
    built = manifest.load(build_folder / "manifest.tsv")
    for program in built.programs:
        for case in built.cases_of(program.name): ...

An empty field is None; a list (a program's sources and features) is a list,
empty when the field is; a yes-or-no field is a bool; a case's "in" is its
attribute input, its "status" a number. Paths are
pathlib.Path objects: a program's folder and sources are from the source root,
all other paths are absolute.
"""
import pathlib
from types import SimpleNamespace

PATHS = {"folder", "sources", "executable", "input", "screen", "notes", "exercises", "wasm",
         "notes_pl", "exercises_pl",
         "in", "out", "err", "code", "flush", "wasm_out", "wasm_err", "wasm_code",
         "windows_out", "windows_err", "windows_code", "inpage_out", "inpage_err", "inpage_code"}
LISTS = {"sources", "features", "warnings", "wasm_variants", "windows_variants",
         "inpage_variants"}
NUMBERS = {"address_space", "status", "wasm_status", "windows_status", "inpage_status"}
FLAGS = {"in_files", "at_line_end"}
# Fields whose names Python cannot take as attributes.
ATTRIBUTES = {"in": "input"}


def _value(field, text):
    if text == "":
        return [] if field in LISTS else None
    if field in LISTS:
        items = text.split(";")
        return [pathlib.Path(item) for item in items] if field in PATHS else items
    if field in PATHS:
        return pathlib.Path(text)
    if field in NUMBERS:
        return int(text)
    if field in FLAGS:
        return text == "yes"
    return text


class Manifest:
    def __init__(self, programs, cases, build, flush_causes):
        self.programs = programs
        self.cases = cases
        # What holds for every program of the build: its warnings.
        self.build = build
        # The causes of a flush, in the table's order, by name.
        self.flush_causes = {cause.cause: cause for cause in flush_causes}

    def program(self, name):
        """The program of that name; KeyError when there is none."""
        for program in self.programs:
            if program.name == name:
                return program
        raise KeyError(name)

    def cases_of(self, name):
        """The program's golden cases, in the manifest's order."""
        return [case for case in self.cases if case.program == name]


def load(path):
    """The manifest at path; ValueError, saying where, for a record whose kind
    has no "#<kind>" line before it."""
    fields = {}
    records = {"program": [], "case": [], "build": [], "flush_cause": []}
    text = pathlib.Path(path).read_bytes().decode("utf-8")
    for number, line in enumerate(text.splitlines(), start=1):
        kind, *values = line.split("\t")
        if kind.startswith("#"):
            fields[kind[1:]] = values
        elif kind not in fields:
            raise ValueError(f"{path}:{number}: a {kind} record before the #{kind} line")
        else:
            records.setdefault(kind, []).append(SimpleNamespace(
                **{ATTRIBUTES.get(field, field): _value(field, value)
                   for field, value in zip(fields[kind], values)}))
    if len(records["build"]) != 1:
        raise ValueError(f"{path}: not one build record")
    return Manifest(records["program"], records["case"], records["build"][0],
                    records["flush_cause"])
