"""What the catalogue's generator (site/build_site.py) and its tests share:
the one Jinja environment its templates render in.

    import catalogue
    environment = catalogue.environment(root / "site" / "templates")
"""
import jinja2


def environment(templates):
    """The environment of the templates in the folder templates: HTML
    escaped, an undefined name an error, and a block tag's own line left
    out of the page."""
    return jinja2.Environment(
        loader=jinja2.FileSystemLoader(templates),
        autoescape=True, undefined=jinja2.StrictUndefined,
        trim_blocks=True, lstrip_blocks=True)
