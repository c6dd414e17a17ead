// A folder tree of links: gFld makes a folder, gLnk a document, insFld and
// insDoc place them under a folder, initializeDocument draws the tree with
// the images of this directory (ICONPATH) into the page.
function Folder(text) { this.text = text; this.children = []; this.isFolder = true; this.open = true; }
function Doc(text) { this.text = text; this.isFolder = false; }
function gFld(text, link) { return new Folder(text); }
function gLnk(target, text, link) { return new Doc(text); }
function insFld(parent, child) { parent.children.push(child); return child; }
function insDoc(parent, child) { parent.children.push(child); return child; }

function zpTreeIcon(name) {
  return '<img src="' + (typeof ICONPATH == 'string' ? ICONPATH : '') + name + '" width=16 height=22 align=top>';
}

function zpTreeRows(node, prefix, last, out) {
  var joint = node === foldersTree ? '' : (last ? 'ftv2lastnode.gif' : 'ftv2node.gif');
  if (node.isFolder && node !== foldersTree && node.children.length)
    joint = last ? 'ftv2mlastnode.gif' : 'ftv2mnode.gif';
  var icon = node.isFolder ? (node.open ? 'ftv2folderopen.gif' : 'ftv2folderclosed.gif') : 'ftv2doc.gif';
  out.push('<tr><td nowrap>' + prefix + (joint ? zpTreeIcon(joint) : '') + zpTreeIcon(icon) + ' ' + node.text +
           '</td></tr>');
  if (!node.isFolder) return;
  var inner = node === foldersTree ? '' : prefix + zpTreeIcon(last ? 'ftv2blank.gif' : 'ftv2vertline.gif');
  for (var i = 0; i < node.children.length; ++i)
    zpTreeRows(node.children[i], inner, i == node.children.length - 1, out);
}

function initializeDocument() {
  var out = [];
  zpTreeRows(foldersTree, '', true, out);
  document.write('<table border=0 cellspacing=0 cellpadding=0>' + out.join('') + '</table>');
}
