// The notice line below the screen: what the page tells the person, each
// thing once, after what it said before.
const notice = document.getElementById('notice');

export function sayNotice(text) {
  const said = notice.textContent;
  if (said.includes(text)) return;
  notice.textContent = said ? said + ' ' + text : text;
}
