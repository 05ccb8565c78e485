"""axe-core, the accessibility engine, run on the page a WebDriver has open,
in each of the views a reader may have: light and dark, desktop width and a
360-pixel phone.

    import axe_check
    for view in axe_check.views(driver):          # sets each view in turn
        found = axe_check.violations(driver)      # the whole document
        found = axe_check.violations(driver, "#run")  # or one part of it
        assert not found, f"{view}:\n{axe_check.describe(found)}"

The script comes from the npm package pinned in tests/site/package-lock.json
(installed by `npm ci --ignore-scripts --prefix tests/site`) and is injected
by the test, so the page itself loads nothing. The rules are those of WCAG
2.2 at levels A and AA, and axe's best practices.
"""
import pathlib

HERE = pathlib.Path(__file__).resolve().parent
SCRIPT = HERE / "node_modules" / "axe-core" / "axe.min.js"
# What runs it on the page, with the rules of TAGS.
RUN = HERE / "scripts" / "axe_run.js"
TAGS = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22aa", "best-practice"]
DESKTOP = None  # the window's own size
PHONE = {"width": 360, "height": 740, "deviceScaleFactor": 1, "mobile": True}


def set_dark(driver, dark):
    """Makes the page see prefers-color-scheme: dark, or light."""
    driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
        "features": [{"name": "prefers-color-scheme", "value": "dark" if dark else "light"}]})


def set_size(driver, metrics):
    """Gives the page a phone's screen (PHONE), or the window's (DESKTOP)."""
    if metrics is None:
        driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
    else:
        driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", metrics)


def views(driver):
    """Sets each of the four views on the open page in turn, without reloading
    it (so a page's state, such as a dialogue under way, stays), and yields
    its name; light at desktop width is restored afterwards."""
    try:
        for dark in (False, True):
            for size, metrics in (("desktop", DESKTOP), ("360 px", PHONE)):
                set_dark(driver, dark)
                set_size(driver, metrics)
                yield f"{'dark' if dark else 'light'}, {size}"
    finally:
        set_dark(driver, False)
        set_size(driver, DESKTOP)


def violations(driver, context=None):
    """axe-core's violations on the open page, or within the elements that the
    CSS selector context picks: a list of dicts as axe reports them (id,
    impact, help, and the nodes that fail, each with its target and why)."""
    if not driver.execute_script("return typeof window.axe === 'object'"):
        driver.execute_script(SCRIPT.read_text(encoding="utf-8"))
    driver.set_script_timeout(60)
    result = driver.execute_async_script(RUN.read_text(encoding="utf-8"), context, TAGS)
    if isinstance(result, dict):
        raise RuntimeError(f"axe-core failed: {result['error']}")
    return result


def describe(found):
    """The violations as lines to read: each rule, then each element that
    fails it, with axe's own explanation."""
    lines = []
    for violation in found:
        lines.append(f"{violation['id']} ({violation['impact']}): {violation['help']}")
        for node in violation["nodes"]:
            summary = node["failureSummary"].replace("\n", "\n        ")
            lines.append(f"    {' '.join(map(str, node['target']))}:\n        {summary}")
    return "\n".join(lines)
