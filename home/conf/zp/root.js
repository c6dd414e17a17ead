// root.js: the first script of every page of the site.
//
// Xroot is the site's root: the frameset window of nav/index.html (marked by
// zpRoot in zpFuncs.js), found up the chain of parent frames, or through the
// opener for a filter window of its own. A page opened alone is its own
// root: the functions below then show the pages it links to in the same
// window, so that every page works in the frameset and on its own.
//
// Pages are known by ids: the page of an id lies in html<id/1000>/ under the
// nav directory (this script's own directory), ib<id>.html for the entity
// page and s<id>.html for the source or directory listing.
var id;  // a filter list's first entity (a list without entities has none)

var zpNavBase = (function () {
  var script = document.currentScript;
  if (!script) {
    var all = document.getElementsByTagName('script');
    script = all[all.length - 1];
  }
  return script && script.src ? script.src.replace(/[^\/]*$/, '') : '';
})();

var Xroot = (function () {
  var w = window;
  try {
    while (!w.zpRoot && w.parent && w.parent !== w) w = w.parent;
    if (!w.zpRoot && w.opener && w.opener.zpRoot) w = w.opener;
  } catch (e) {}
  return w.zpRoot ? w : window;
})();

// The address of the page of an id: prefix 'ib' or 's'.
function zpPage(id, prefix) {
  id = Math.floor(Number(id));
  return zpNavBase + 'html' + Math.floor(id / 1000) + '/' + prefix + id + '.html';
}

function zpEscape(text) {
  return String(text).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;')
      .replace(/"/g, '&quot;').replace(/'/g, '&#39;');
}

// The window of a load handler's argument (the window, or an element of it).
function zpWindow(page) {
  if (page && page.document) return page;
  if (page && page.ownerDocument) return page.ownerDocument.defaultView;
  return window;
}

// Marks the line of a source page that its address names (#line).
function zpMarkLine(w, line) {
  try {
    var doc = w.document;
    if (w.zpMarked) w.zpMarked.style.backgroundColor = '';
    w.zpMarked = null;
    if (!line) line = String(w.location.hash || '').replace(/^#/, '');
    if (!line) return;
    var anchor = doc.getElementsByName(String(line))[0];
    if (!anchor || !anchor.parentNode) return;
    w.zpMarked = anchor.parentNode;
    w.zpMarked.style.backgroundColor = '#ffff99';
    if (anchor.scrollIntoView) anchor.scrollIntoView(true);
  } catch (e) {}
}

// A diagram's image lies in graphics/g<id/1000>/ under nav; its name is
// e<id>.<view>.<png|jpg> of safe characters only.
function zpDiagramImage(eid, file) {
  eid = Math.floor(Number(eid));
  file = String(file);
  if (!(eid >= 0) || !/^e[0-9]+\.[A-Za-z0-9._-]+\.(png|jpg)$/.test(file)) return '';
  return zpNavBase + 'graphics/g' + Math.floor(eid / 1000) + '/' + file;
}

// The graphics page showing one diagram of an entity.
function zpDiagramPage(eid, file, view) {
  return zpNavBase + 'graphics/zpGraphics.html?eid=' + encodeURIComponent(eid) + '&file=' +
         encodeURIComponent(file) + '&view=' + encodeURIComponent(view);
}

// The graphics page (graphics/zpGraphics.html): the diagram its address
// names, with the view's name above it.
function zpShowDiagram(w) {
  try {
    var doc = w.document;
    var place = doc.getElementById('zpDiagram');
    var query = {};
    var pairs = String(w.location.search || '').replace(/^\?/, '').split('&');
    for (var i = 0; i < pairs.length; ++i) {
      var at = pairs[i].indexOf('=');
      if (at > 0) query[decodeURIComponent(pairs[i].slice(0, at))] = decodeURIComponent(pairs[i].slice(at + 1));
    }
    var image = zpDiagramImage(query.eid, query.file);
    if (!place || !image) return;
    place.innerHTML = '<b>' + zpEscape(query.view || '') + '</b><br><img id="zpDiagramImage" alt="' +
                      zpEscape(query.view || '') + '" src="' + zpEscape(image) + '">';
  } catch (e) {}
}

// Below the tree of an entity page: links to its diagrams and reports.
function zpShowExtras(w) {
  try {
    var doc = w.document;
    var items = [];
    var graphics = w.graphics || [];
    for (var i = 0; i < graphics.length; ++i) {
      var g = graphics[i];
      if (!g) continue;
      if (g.prob) items.push(zpEscape(g.vname) + ': ' + zpEscape(g.prob));
      else items.push('<a class="zpDiagram" target="' + (Xroot.zpRoot ? 'view' : '_blank') + '" href="' +
                      zpEscape(zpDiagramPage(g.eid, g.file, g.vname)) + '">' + zpEscape(g.vname) + '</a>');
    }
    var reports = w.ioreports || [];
    for (var k = 0; k < reports.length; ++k) {
      var r = reports[k];
      if (r) items.push('<a target="_blank" href="' + zpEscape(zpNavBase + '../ioreports/' + r.file) + '">' +
                        zpEscape(r.name) + '</a>');
    }
    if (!items.length || !doc.body) return;
    var list = doc.createElement('div');
    list.style.marginTop = '8px';
    list.innerHTML = '<b>Diagrams and reports</b><br>' + items.join('<br>');
    doc.body.appendChild(list);
  } catch (e) {}
}

// Index rows: a letter page calls iH (head), iE (one entity) and iF (foot)
// of the window that holds its frame. A letter page opened alone holds
// itself, and writes its rows with these.
function iH(title, previous) {
  document.write('<h3>' + zpEscape(title) + '</h3>');
  if (previous) document.write('<a href="' + zpEscape(previous) + '">previous</a> ');
}
function iE(id, name, kind, fileId, fileName) {
  document.write(zpIndexRow(id, name, kind, fileId, fileName));
}
function iF(next) {
  if (next) document.write('<p><a href="' + zpEscape(next) + '">next</a></p>');
}
function zpIndexRow(id, name, kind, fileId, fileName) {
  var row = '<tr><td><a href="javascript:Xroot.ibLoad(' + Number(id) + ');">' + zpEscape(name) + '</a></td><td>' +
            zpEscape(kind) + '</td><td>';
  if (Number(fileId) > 0)
    row += '<a href="javascript:Xroot.ibLoad(' + Number(fileId) + ');">' + zpEscape(fileName) + '</a>';
  return row + '</td></tr>';
}

// The letter page of the index search form: the chosen index ("fullindex"
// ...) at the chosen initial, or its letter table.
function zpIndexPage(form) {
  var name = form.findA.options[form.findA.selectedIndex].value;
  if (!/^[a-z]+$/.test(name)) name = 'fullindex';
  var letter = String(form.search_string.value || '*').toLowerCase();
  return /^[a-z]$/.test(letter) ? name + '_' + letter + '.html' : name + '.html';
}

// The filter frame set (filters/frames.html): the select page above, the
// chosen filter's list below.
function zpFilterShow(frames) {
  try {
    var select = frames.fltrSelect.document.forms[0].filter;
    var option = select.options[select.selectedIndex];
    if (!option) return;
    frames.fltrList.location.href = zpNavBase + 'filters/' + encodeURIComponent(option.value || option.text) + '.html';
  } catch (e) {}
}

// The entry points of a page that is its own root.
if (!window.zpRoot) {
  window.ibLoad = function (id) {
    if (Number(id) > 0) window.location.href = zpPage(id, 'ib');
  };
  window.viewSource = function (id, line) {
    if (Number(id) > 0) window.location.href = zpPage(id, 's') + (Number(line) > 0 ? '#' + Number(line) : '');
  };
  window.sourceLoaded = function (page) { zpMarkLine(zpWindow(page)); };
  window.ibOnLoad = function (page) { zpShowExtras(zpWindow(page)); };
  window.filterFramesOnLoad = function (page) { zpFilterShow(zpWindow(page)); };
  window.filterSelectorOnChange = function (frames) { zpFilterShow(frames); };
  window.filterListOnLoad = function (frames, id) {};
  window.filterFloat = function (flag, page) {
    window.open(zpNavBase + 'filters/frames.html', '_blank', 'width=300,height=500,resizable=yes,scrollbars=yes');
  };
  window.showThisIndex = function (form) {};
  window.indexOnLoad = function () {};
  window.indexOnUnload = function () {};
}
