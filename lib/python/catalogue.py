"""What the catalogue's generator (site/build_site.py) and its tests share:
the one Jinja environment its templates render in.

    import catalogue
    environment = catalogue.environment(root / "site" / "templates",
                                        build_manifest.flush_causes)
"""
import jinja2


def environment(templates, flush_causes):
    """The environment of the templates in the folder templates: HTML
    escaped, an undefined name an error, and a block tag's own line left
    out of the page. Every template sees flush_causes, the manifest's
    causes of a flush by name."""
    made = jinja2.Environment(
        loader=jinja2.FileSystemLoader(templates),
        autoescape=True, undefined=jinja2.StrictUndefined,
        trim_blocks=True, lstrip_blocks=True)
    made.globals["flush_causes"] = flush_causes
    return made
