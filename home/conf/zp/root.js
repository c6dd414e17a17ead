// The site's root: every page of the site reaches the frameset page (the
// window that loaded zpFuncs.js) as Xroot. A page opened on its own is its
// own root and gets the index functions below, so that it still shows.
var Xroot = (function () {
  var w = window;
  try {
    while (w.parent && w.parent !== w && !w.zpRoot) w = w.parent;
  } catch (e) {}
  return w.zpRoot ? w : window;
})();

function zpEscape(text) {
  return String(text).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;')
      .replace(/"/g, '&quot;').replace(/'/g, '&#39;');
}

// Index rows: a letter page calls its frame holder's iH (header), iE (one
// entity) and iF (footer). Defined here for a page that holds itself.
if (typeof window.iE === 'undefined') {
  window.iH = function (title, previous) {
    document.write('<h3>' + zpEscape(title) + '</h3>');
    if (previous) document.write('<a href="' + zpEscape(previous) + '">previous</a> ');
  };
  window.iE = function (id, name, kind, fileId, fileName) {
    document.write('<tr><td><a href="javascript:Xroot.ibLoad(' + Number(id) + ');">' + zpEscape(name) +
                   '</a></td><td>' + zpEscape(kind) + '</td><td>' + zpEscape(fileName) + '</td></tr>');
  };
  window.iF = function (next) {
    if (next) document.write('<p><a href="' + zpEscape(next) + '">next</a></p>');
  };
}

if (!Xroot.ibLoad) {
  Xroot.ibLoad = function (id) {};
  Xroot.viewSource = function (id, line) {};
  Xroot.sourceLoaded = function (page) {};
  Xroot.ibOnLoad = function (page) {};
  Xroot.filterListOnLoad = function (frames, id) {};
  Xroot.filterFramesOnLoad = function (page) {};
  Xroot.filterSelectorOnChange = function (frames) {};
  Xroot.filterFloat = function (flag, page) {};
}
