// What the editor's Check shows: the explanation of the marks of invisible
// bytes (null where none shows), each case's key, whether it passed, its
// line and its every difference (null where it shows none), then the
// summary; null while Check has not finished.
const results = document.querySelector('.editor-results');
if (results.hidden) {
  return null;
}
const marks = results.querySelector('.check-marks');
return {
  marks: marks ? marks.textContent : null,
  cases: [...results.querySelectorAll('li')].map((item) => {
    const details = item.querySelector('.check-details');
    return {
      key: item.dataset.case,
      passed: item.classList.contains('check-passed'),
      text: [...item.childNodes].filter((node) => node !== details)
        .map((node) => node.textContent).join(''),
      details: details ? details.textContent : null,
    };
  }),
  summary: results.querySelector('.check-summary').textContent,
};
