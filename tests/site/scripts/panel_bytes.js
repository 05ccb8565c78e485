// Each case whose bytes the page says differ in the run panel: its test, the
// reason given, and what the page says the panel prints of standard output,
// of standard error and as the exit status, each null where the page shows
// none (it shows only what differs).
return [...document.querySelectorAll('.panel-bytes')].map((e) => {
  const block = (id) => e.querySelector(`pre[aria-labelledby$="-panel-${id}"]`);
  const code = e.querySelector('.panel-status strong');
  return {test: e.dataset.panelTest,
    why: e.querySelector('.panel-why').textContent,
    out: block('out') && block('out').textContent,
    err: block('err') && block('err').textContent,
    status: code && Number(code.textContent)};
});
