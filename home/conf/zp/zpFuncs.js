// The functions of the frameset page: the site's scripts reach them as
// Xroot. Pages are known by ids; the page of an id lies in html<id/1000>.
var zpRoot = true;
var Xroot = window;

function zpSubDir(id) { return 'html' + Math.floor(id / 1000) + '/'; }

function ibLoad(id) {
  if (window.info) window.info.location.href = zpSubDir(id) + 'ib' + id + '.html';
  if (window.view) window.view.location.href = zpSubDir(id) + 's' + id + '.html';
}
function viewSource(id, line) {
  if (window.view) window.view.location.href = zpSubDir(id) + 's' + id + '.html' + (line ? '#' + line : '');
}
function indexOnLoad() {
  if (window.jdb) window.jdb.location.href = 'jdb.html';
  if (window.filters) window.filters.location.href = 'filters/frames.html';
  if (window.view) window.view.location.href = 'index/zpIndex.html';
}
function indexOnUnload() {}
function sourceLoaded(page) {}
function ibOnLoad(page) {}
function filterFramesOnLoad(page) {
  try { filterSelectorOnChange(page); } catch (e) {}
}
function filterListOnLoad(frames, id) {}
function filterSelectorOnChange(frames) {
  var select = frames.fltrSelect.document.forms[0].filter;
  var option = select.options[select.selectedIndex];
  frames.fltrList.location.href = encodeURIComponent(option.value || option.text) + '.html';
}
function filterFloat(flag, page) {
  window.open('filters/frames.html', 'zpFilter', 'width=' + listWindowWidth + ',height=' + listWindowHeight);
}
function showThisIndex(form) {
  var index = form.findA.options[form.findA.selectedIndex].value;
  var letter = String(form.search_string.value || '*').toLowerCase();
  var page = /^[a-z]$/.test(letter) ? index + '_' + letter + '.html' : index + '.html';
  if (window.view && window.view.index) window.view.index.location.href = page;
}
