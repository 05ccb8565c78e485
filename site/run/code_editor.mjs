// The code editor of a program's page: CodeMirror, bundled by the site's
// build (make_editor.mjs) into the classic script run/codemirror.js, whose
// global codeEditor is this module. run/editor.js loads it on "Edit" and
// makes one editor per file of the program.
//
// An editor has line numbers, C++ highlighting (classes tok-keyword,
// tok-string, ..., coloured by the site's style sheet in both colour
// schemes), indentation by four spaces (Enter keeps the indent, Tab and
// Shift+Tab indent and dedent the selected lines), undo and redo. Since it
// takes Tab, Escape then Tab leaves it: Escape holds the next Tab from the
// editor until another key is pressed or the editor loses the focus, so
// that a slow machine has the same Escape as a fast one.
import {EditorState} from '@codemirror/state';
import {EditorView, keymap, lineNumbers, highlightActiveLineGutter} from '@codemirror/view';
import {defaultKeymap, history, historyKeymap, indentWithTab} from '@codemirror/commands';
import {bracketMatching, indentOnInput, indentUnit, syntaxHighlighting} from '@codemirror/language';
import {classHighlighter} from '@lezer/highlight';
import {cpp} from '@codemirror/lang-cpp';

export {EditorView};

// Modifier keys, which leave a held Tab held (Shift+Tab leaves backwards).
const MODIFIERS = new Set(['Shift', 'Control', 'Alt', 'Meta']);

const leaving = EditorView.domEventHandlers({
  keydown(event, view) {
    if (event.key === 'Escape') {
      view.setTabFocusMode(true);
    } else if (event.key !== 'Tab' && !MODIFIERS.has(event.key)) {
      view.setTabFocusMode(false);
    }
    return false;
  },
  blur(event, view) {
    view.setTabFocusMode(false);
    return false;
  },
});

// An editor of text in parent: label names it for assistive technology,
// changed(text) is told each change of the text. The editor's view, with
// text(), setText(text) and goToLine(line) beside it.
export function make({parent, text, label, changed}) {
  const view = new EditorView({
    parent,
    state: EditorState.create({
      doc: text,
      extensions: [
        lineNumbers(),
        highlightActiveLineGutter(),
        history(),
        indentOnInput(),
        bracketMatching(),
        indentUnit.of('    '),
        EditorState.tabSize.of(4),
        cpp(),
        syntaxHighlighting(classHighlighter),
        keymap.of([...defaultKeymap, ...historyKeymap, indentWithTab]),
        leaving,
        // In the page's order of Tab stops, where it is anyway as a
        // field: said so that a checker sees its scrolling block reachable.
        EditorView.contentAttributes.of({
          'aria-label': label, lang: 'pl', spellcheck: 'false', autocapitalize: 'off',
          autocorrect: 'off', tabindex: '0',
        }),
        EditorView.updateListener.of((update) => {
          if (update.docChanged) {
            changed(update.state.doc.toString());
          }
        }),
      ],
    }),
  });
  return {
    view,
    text: () => view.state.doc.toString(),
    // The whole text replaced, as one change that undo takes back.
    setText(replacement) {
      view.dispatch({changes: {from: 0, to: view.state.doc.length, insert: replacement}});
    },
    // The cursor at an offset of the text, in the middle of the view, and
    // the editor focused.
    goTo(offset) {
      view.dispatch({selection: {anchor: offset},
                     effects: EditorView.scrollIntoView(offset, {y: 'center'})});
      view.focus();
    },
    // The cursor at the start of a line (the last where there are fewer),
    // the line in view and the editor focused.
    goToLine(number) {
      const {doc} = view.state;
      const line = doc.line(Math.min(Math.max(1, number), doc.lines));
      view.dispatch({selection: {anchor: line.from}, scrollIntoView: true});
      view.focus();
    },
  };
}
