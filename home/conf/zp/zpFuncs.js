// The site's root: the functions of the frameset page nav/index.html, which
// every page reaches as Xroot. Frames: jdb (menu), filters (filter frame
// set), info (entity pages) and view (source pages, listings, indexes).
// Addresses are built from the nav directory (zpNavBase of root.js), never
// relative, since a call may come from a page of any directory.
var zpRoot = true;
var Xroot = window;

function zpFrame(name) {
  try { return window.frames[name] || null; } catch (e) { return null; }
}

// The address of a frame's page without its #fragment ('' when unknown).
function zpFrameAddress(frame) {
  try { return String(frame.location.href).replace(/#.*$/, ''); } catch (e) { return ''; }
}

// Shows the entity page of an entity or directory id in the info frame; its
// load handler (ibOnLoad) then shows its source.
function ibLoad(id) {
  var info = zpFrame('info');
  if (info && Number(id) > 0) info.location.href = zpPage(id, 'ib');
}

// Shows the source page of a file at a line.
function viewSource(id, line) {
  var view = zpFrame('view');
  if (!view || !(Number(id) > 0)) return;
  var page = zpPage(id, 's');
  line = Number(line) > 0 ? Math.floor(Number(line)) : 0;
  if (zpFrameAddress(view) === page) {
    if (line) view.location.hash = '#' + line;
    zpMarkLine(view, line);
  } else {
    view.location.href = page + (line ? '#' + line : '');
  }
}

function showNoSource() {
  var view = zpFrame('view');
  if (view) view.location.href = zpNavBase + 'zpNoSrc.html';
}

function indexOnLoad() {
  var jdb = zpFrame('jdb'), filters = zpFrame('filters'), view = zpFrame('view');
  if (jdb) jdb.location.href = zpNavBase + 'jdb.html';
  if (filters) filters.location.href = zpNavBase + 'filters/frames.html';
  if (view) view.location.href = zpNavBase + 'index/zpIndex.html';
}
function indexOnUnload() {}

// A source or directory listing page has loaded: mark its line and name its
// file in the menu frame.
function sourceLoaded(page) {
  var w = zpWindow(page);
  zpMarkLine(w);
  try {
    var label = zpFrame('jdb').document.getElementById('zpSource');
    if (label) label.textContent = w === zpFrame('view') && Xroot.sname ? String(Xroot.sname) : '';
  } catch (e) {}
}

// An entity page has loaded: show its source (a directory its listing).
function ibOnLoad(page) {
  var w = zpWindow(page);
  zpShowExtras(w);
  if (w.kindname === 'Directory') {
    var view = zpFrame('view');
    if (view && Number(w.id) > 0) view.location.href = zpPage(w.id, 's');
  } else if (Number(w.srcid) > 0) {
    viewSource(w.srcid, w.srcline);
  } else {
    showNoSource();
  }
}

function filterFramesOnLoad(page) { zpFilterShow(zpWindow(page)); }
function filterSelectorOnChange(frames) { zpFilterShow(frames); }
// A filter list has loaded: while no entity is shown yet, show its first.
function filterListOnLoad(frames, id) {
  var info = zpFrame('info');
  if (info && Number(id) > 0 && !/\/ib[0-9]+\.html$/.test(zpFrameAddress(info))) ibLoad(id);
}
var zpFilterWindows = 0;
function filterFloat(flag, page) {
  var width = typeof listWindowWidth == 'number' ? listWindowWidth : 300;
  var height = typeof listWindowHeight == 'number' ? listWindowHeight : 500;
  window.open(zpNavBase + 'filters/frames.html', 'zpFilter' + (++zpFilterWindows),
              'width=' + width + ',height=' + height + ',resizable=yes,scrollbars=yes');
}

// The index frame set (index/zpIndex.html) in the view frame: shows the
// index and initial chosen in its search form.
function showThisIndex(form) {
  var view = zpFrame('view');
  var index = view && view.frames ? view.frames['index'] : null;
  if (index) index.location.href = zpNavBase + 'index/' + zpIndexPage(form);
}
