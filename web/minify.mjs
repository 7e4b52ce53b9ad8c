// The site's scripts and style sheets as they are sent: without their
// comments, indentation and blank lines. Nothing else changes: every line
// break of the code stays (so that no two statements join), and strings,
// template literals and regular expressions stay as they are written.
//   minifyScript(text), minifyStyle(text), minifyPage(text)

const RegexAfterWord = new Set(['return', 'typeof', 'instanceof', 'in', 'of', 'new', 'delete', 'void', 'throw',
  'case', 'do', 'else', 'yield', 'await']);

// The script's code with its comments taken out (a comment over lines
// stands as a line break, one within a line as a blank), each line trimmed,
// runs of blanks between tokens made one, blank lines dropped; a template
// literal's lines stay whole.
export function minifyScript(text) {
  const lines = [];
  let segments = [];   // the line being built: { code, text }, code to be trimmed
  let last = '';       // the last character written but blanks, for a slash's meaning
  let lastWord = '';   // the last word of code written, or ''
  const braces = [];   // for each template literal whose ${ } is open, the depth of its braces
  const endLine = () => {
    const pieces = segments.map(({ code, text: piece }) => (code ? piece.replace(/[ \t]+/g, ' ') : piece));
    if (segments.length > 0 && segments[0].code) pieces[0] = pieces[0].replace(/^ /, '');
    const end = pieces.length - 1;
    if (segments.length > 0 && segments[end].code) pieces[end] = pieces[end].replace(/ $/, '');
    const joined = pieces.join('');
    if (joined !== '' || segments.some(({ code }) => !code)) lines.push(joined);
    segments = [];
  };
  // Code, joined to the code before it on the line.
  const code = (piece) => {
    const previous = segments[segments.length - 1];
    if (previous && previous.code) previous.text += piece;
    else segments.push({ code: true, text: piece });
    if (piece.trim() !== '') last = piece.trim().slice(-1);
  };
  // A literal as it is written; its line breaks end lines.
  const literal = (piece) => {
    const parts = piece.split('\n');
    parts.forEach((part, k) => {
      if (k > 0) endLine();
      segments.push({ code: false, text: part });
    });
    last = piece.slice(-1);
    lastWord = '';
  };
  const fail = (what, at) => {
    throw new Error(`minify: ${what} at line ${text.slice(0, at).split('\n').length}`);
  };
  // Where the string, template text or regular expression that starts at
  // i ends (the index after it).
  const stringEnd = (i, quote) => {
    let j = i + 1;
    for (; text[j] !== quote; ++j) {
      if (j >= text.length || text[j] === '\n') fail('an unended string', i);
      if (text[j] === '\\') ++j;
    }
    return j + 1;
  };
  const templateEnd = (i) => {
    let j = i + 1;
    for (; text[j] !== '`' && !(text[j] === '$' && text[j + 1] === '{'); ++j) {
      if (j >= text.length) fail('an unended template literal', i);
      if (text[j] === '\\') ++j;
    }
    return text[j] === '`' ? j + 1 : j + 2;
  };
  const regexEnd = (i) => {
    let j = i + 1;
    for (let inClass = false; inClass || text[j] !== '/'; ++j) {
      if (j >= text.length || text[j] === '\n') fail('an unended regular expression', i);
      if (text[j] === '\\') ++j;
      else if (text[j] === '[') inClass = true;
      else if (text[j] === ']') inClass = false;
    }
    for (++j; /[a-z]/i.test(text[j] || ''); ++j);
    return j;
  };
  // A slash begins a regular expression where a value may begin.
  const regexMayStart = () => {
    if (last === '') return true;
    if (/[\w$]/.test(last)) return RegexAfterWord.has(lastWord);
    return !/[)\]}'"`]/.test(last);
  };
  let i = 0;
  while (i < text.length) {
    const c = text[i];
    const next = text[i + 1];
    if (c === '\n') {
      endLine();
      ++i;
    } else if (c === '/' && next === '/') {
      while (i < text.length && text[i] !== '\n') ++i;
    } else if (c === '/' && next === '*') {
      const end = text.indexOf('*/', i + 2);
      if (end < 0) fail('an unended comment', i);
      if (text.slice(i, end).includes('\n')) endLine();
      else code(' ');
      i = end + 2;
    } else if (c === '\'' || c === '"') {
      const end = stringEnd(i, c);
      literal(text.slice(i, end));
      i = end;
    } else if (c === '`' || (c === '}' && braces.length > 0 && braces[braces.length - 1] === 0)) {
      // A template literal's text, from its start or from the end of a ${ }.
      if (c === '}') braces.pop();
      const end = templateEnd(i);
      literal(text.slice(i, end));
      if (text[end - 1] === '{') braces.push(0);
      i = end;
    } else if (c === '/' && regexMayStart()) {
      const end = regexEnd(i);
      literal(text.slice(i, end));
      i = end;
    } else if (/[\w$]/.test(c)) {
      let end = i;
      while (end < text.length && /[\w$]/.test(text[end])) ++end;
      lastWord = text.slice(i, end);
      code(lastWord);
      i = end;
    } else {
      if (braces.length > 0 && c === '{') braces[braces.length - 1] += 1;
      if (braces.length > 0 && c === '}') braces[braces.length - 1] -= 1;
      if (c.trim() !== '') lastWord = '';
      code(c);
      ++i;
    }
  }
  endLine();
  return lines.join('\n') + '\n';
}

// The style sheet without its comments and blank lines, each line trimmed.
export function minifyStyle(text) {
  const lines = [];
  for (const raw of text.replace(/\/\*[\s\S]*?\*\//g, '').split('\n')) {
    const trimmed = raw.trim();
    if (trimmed !== '') lines.push(trimmed);
  }
  return lines.join('\n') + '\n';
}

// The page (HTML without scripts or preformatted text of its own) without
// its comments and blank lines, each line's indentation gone: a line break
// stays between what the lines held, as white space in the page.
export function minifyPage(text) {
  if (/<(script|pre|textarea|style)\b[^>]*>[^<]/i.test(text)) throw new Error('minify: a page with text whose blanks count');
  const lines = [];
  for (const raw of text.replace(/<!--[\s\S]*?-->/g, '').split('\n')) {
    const trimmed = raw.trim();
    if (trimmed !== '') lines.push(trimmed);
  }
  return lines.join('\n') + '\n';
}
