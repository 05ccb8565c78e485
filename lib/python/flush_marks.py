"""Reads a .flush file: a case's standard output with a mark <flush:<cause>>
at each point where the program flushes it, the causes being those of the
table tests/flush/causes.tsv that a .flush file may carry, as the manifest
gives them (manifest.load(...).flush_causes).

    import flush_marks
    output, flushes = flush_marks.read(path, built.flush_causes)
"""
import pathlib
import re


def read(path, causes):
    """(the output without its marks, [(its length before a mark, the mark's
    cause from causes)...]). The configure step has refused a .flush file
    with a mark of any other cause; ValueError, naming the file, for text
    that looks like a mark yet names none of them."""
    marks = re.compile("<flush:(" + "|".join(
        re.escape(name) for name, cause in causes.items() if cause.in_files) + ")>")
    flushes = []
    output = ""
    for number, part in enumerate(marks.split(pathlib.Path(path).read_bytes().decode("utf-8"))):
        if number % 2 == 0:
            output += part
        else:
            flushes.append((len(output), causes[part]))
    if "<flush:" in output:
        raise ValueError(f"{path}: a mark <flush:...> of no known cause")
    return output, flushes


def pieces(output, flushes):
    """The output in the pieces the marks cut it into, the last piece ending
    at the end of the output, leaving out the empty ones: what leaves the
    program at each flush."""
    ends = sorted({position for position, _ in flushes} | {len(output)})
    starts = [0, *ends[:-1]]
    return [output[start:end] for start, end in zip(starts, ends) if end > start]
