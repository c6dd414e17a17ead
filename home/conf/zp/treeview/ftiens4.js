// The folder tree of the site's entity and filter pages.
//
// A page builds its tree in a script: foldersTree = gFld(text, link) makes
// the root, insFld(parent, gFld(text, link)) adds a folder and
// insDoc(parent, gLnk(target, text, link)) a document; the texts are HTML.
// initializeDocument() then writes the tree where it is called. Folders open
// and close by their joint (the plus or minus image) or by their icon.
//
// Settings a page may give before initializeDocument: STARTALLOPEN (every
// folder open at first; otherwise the root and its folders), HIGHLIGHT (a
// clicked row stays marked), PERSERVESTATE (the open folders are kept for the
// browser session, per treeID), USEICONS (folder and document icons),
// ICONPATH (the directory of the images), USETEXTLINKS (a node's link, when
// it has one, on its text).
var USETEXTLINKS = 0, STARTALLOPEN = 0, HIGHLIGHT = 1, PERSERVESTATE = 0, USEICONS = 1, ICONPATH = '';
var foldersTree = null;
var zpTreeNodes = [];
var zpTreeMarked = -1;

function zpTreeNode(text, link, isFolder) {
  return { text: String(text == null ? '' : text), link: String(link == null ? '' : link), isFolder: isFolder,
           children: [], open: false, index: -1, xID: '', treeID: '' };
}
function gFld(text, link) { return zpTreeNode(text, link, true); }
function gLnk(target, text, link) { return zpTreeNode(text, link, false); }
function insFld(parent, child) {
  if (parent && parent.children) parent.children.push(child);
  return child;
}
function insDoc(parent, child) { return insFld(parent, child); }

function zpTreeImage(name, extra) {
  return '<img src="' + ICONPATH + name + '" width=16 height=22 border=0 align=absmiddle' + (extra || '') + '>';
}

function zpTreeStateKey() {
  return 'zpTree:' + (foldersTree && foldersTree.treeID ? foldersTree.treeID : location.pathname);
}
function zpTreeLoadState() {
  if (!PERSERVESTATE) return null;
  try {
    var saved = window.sessionStorage.getItem(zpTreeStateKey());
    return saved ? saved.split(',') : null;
  } catch (e) { return null; }
}
function zpTreeSaveState() {
  if (!PERSERVESTATE) return;
  var open = [];
  for (var i = 0; i < zpTreeNodes.length; ++i)
    if (zpTreeNodes[i].isFolder && zpTreeNodes[i].open) open.push(zpTreeNodes[i].xID || ('#' + i));
  try { window.sessionStorage.setItem(zpTreeStateKey(), open.join(',')); } catch (e) {}
}

function zpTreeJoint(node, last) {
  if (node.isFolder && node.children.length)
    return node.open ? (last ? 'ftv2mlastnode.gif' : 'ftv2mnode.gif') : (last ? 'ftv2plastnode.gif' : 'ftv2pnode.gif');
  return last ? 'ftv2lastnode.gif' : 'ftv2node.gif';
}
function zpTreeIcon(node) {
  if (!node.isFolder) return 'ftv2doc.gif';
  return node.open && node.children.length ? 'ftv2folderopen.gif' : 'ftv2folderclosed.gif';
}

// The HTML of a node and its subtree; prefix is the indentation of its row.
function zpTreeHtml(node, prefix, last, depth, out) {
  var n = node.index;
  var isRoot = depth == 0;
  var toggle = node.isFolder && node.children.length ? ' style="cursor:pointer" onclick="zpTreeToggle(' + n + ')"' : '';
  var row = '<div class="zpTreeRow" style="white-space:nowrap">' + prefix;
  if (!isRoot) row += '<span id="zpJ' + n + '">' + zpTreeImage(zpTreeJoint(node, last), toggle) + '</span>';
  if (USEICONS) row += '<span id="zpI' + n + '">' + zpTreeImage(zpTreeIcon(node), toggle) + '</span>';
  var text = node.text;
  if (USETEXTLINKS && node.link) text = '<a href="' + node.link + '">' + text + '</a>';
  row += '<span id="zpN' + n + '" onclick="zpTreeMark(' + n + ')"> ' + text + '</span></div>';
  out.push(row);
  if (!node.isFolder || !node.children.length) return;
  out.push('<div id="zpC' + n + '" style="display:' + (node.open ? 'block' : 'none') + '">');
  var inner = isRoot ? '' : prefix + zpTreeImage(last ? 'ftv2blank.gif' : 'ftv2vertline.gif');
  for (var i = 0; i < node.children.length; ++i)
    zpTreeHtml(node.children[i], inner, i == node.children.length - 1, depth + 1, out);
  out.push('</div>');
}

// Numbers the nodes and sets which folders are open.
function zpTreeIndex(node, depth, saved) {
  node.index = zpTreeNodes.length;
  zpTreeNodes.push(node);
  if (node.isFolder) {
    if (saved) {
      var key = node.xID || ('#' + node.index);
      node.open = depth == 0 || saved.indexOf(key) >= 0;
    } else {
      node.open = STARTALLOPEN ? true : depth <= 1;
    }
  }
  for (var i = 0; i < node.children.length; ++i) zpTreeIndex(node.children[i], depth + 1, saved);
}

function zpTreeToggle(n) {
  var node = zpTreeNodes[n];
  if (!node || !node.isFolder || !node.children.length) return;
  node.open = !node.open;
  var box = document.getElementById('zpC' + n);
  if (box) box.style.display = node.open ? 'block' : 'none';
  var last = false;
  var joint = document.getElementById('zpJ' + n);
  if (joint && joint.firstChild) {
    last = /last/.test(joint.firstChild.getAttribute('src'));
    joint.firstChild.src = ICONPATH + zpTreeJoint(node, last);
  }
  var icon = document.getElementById('zpI' + n);
  if (icon && icon.firstChild) icon.firstChild.src = ICONPATH + zpTreeIcon(node);
  zpTreeSaveState();
}

function zpTreeMark(n) {
  if (!HIGHLIGHT) return;
  var before = document.getElementById('zpN' + zpTreeMarked);
  if (before) before.style.backgroundColor = '';
  var now = document.getElementById('zpN' + n);
  if (now) now.style.backgroundColor = '#c0c0ff';
  zpTreeMarked = n;
}

function initializeDocument() {
  if (!foldersTree) return;
  zpTreeNodes = [];
  zpTreeIndex(foldersTree, 0, zpTreeLoadState());
  var out = [];
  zpTreeHtml(foldersTree, '', true, 0, out);
  document.write('<div class="zpTree">' + out.join('') + '</div>');
}
