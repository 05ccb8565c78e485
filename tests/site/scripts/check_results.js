// What the editor's Check shows: each case's key, whether it passed and its
// line, then the summary; null while Check has not finished.
const results = document.querySelector('.editor-results');
if (results.hidden) {
  return null;
}
return {
  cases: [...results.querySelectorAll('li')].map((item) => ({
    key: item.dataset.case,
    passed: item.classList.contains('check-passed'),
    text: item.textContent,
  })),
  summary: results.querySelector('p').textContent,
};
