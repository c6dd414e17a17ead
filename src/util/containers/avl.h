// Height-balanced (AVL) tree algorithms shared by the symbol tables (sym) and
// the ordered tables (tbl). Internal to those two modules.
//
// A node type provides `left`, `right` and `bal` (height of the right subtree
// minus height of the left one: -1, 0 or 1) and `takePayload(Node*)`, which
// moves the other node's key and data into it. The search is expressed as a
// function of the node giving < 0 (go left), 0 (found) or > 0 (go right).
#pragma once

namespace kw::avl {

// Restores balance at p after its left subtree became two levels deeper than
// the right one. Gives true when the subtree's height is now one less than it
// was just before the violation (always the case after an insertion's
// rotation; after a deletion only when the left child was not balanced).
template <class Node>
bool rotateLeftHeavy(Node*& p) {
  Node* l = p->left;
  if (l->bal <= 0) {  // single right rotation
    p->left = l->right;
    l->right = p;
    bool shorter = l->bal != 0;
    if (l->bal == 0) {
      p->bal = -1;
      l->bal = 1;
    } else {
      p->bal = 0;
      l->bal = 0;
    }
    p = l;
    return shorter;
  }
  Node* lr = l->right;  // double rotation: left-right
  l->right = lr->left;
  p->left = lr->right;
  lr->left = l;
  lr->right = p;
  p->bal = lr->bal == -1 ? 1 : 0;
  l->bal = lr->bal == 1 ? -1 : 0;
  lr->bal = 0;
  p = lr;
  return true;
}

template <class Node>
bool rotateRightHeavy(Node*& p) {
  Node* r = p->right;
  if (r->bal >= 0) {  // single left rotation
    p->right = r->left;
    r->left = p;
    bool shorter = r->bal != 0;
    if (r->bal == 0) {
      p->bal = 1;
      r->bal = -1;
    } else {
      p->bal = 0;
      r->bal = 0;
    }
    p = r;
    return shorter;
  }
  Node* rl = r->left;  // double rotation: right-left
  r->left = rl->right;
  p->right = rl->left;
  rl->right = r;
  rl->left = p;
  p->bal = rl->bal == 1 ? -1 : 0;
  r->bal = rl->bal == -1 ? 1 : 0;
  rl->bal = 0;
  p = rl;
  return true;
}

// The left subtree of p grew by one level; gives true when p's height grew.
template <class Node>
bool leftGrew(Node*& p) {
  if (p->bal == 1) {
    p->bal = 0;
    return false;
  }
  if (p->bal == 0) {
    p->bal = -1;
    return true;
  }
  rotateLeftHeavy(p);
  return false;
}

template <class Node>
bool rightGrew(Node*& p) {
  if (p->bal == -1) {
    p->bal = 0;
    return false;
  }
  if (p->bal == 0) {
    p->bal = 1;
    return true;
  }
  rotateRightHeavy(p);
  return false;
}

// The left subtree of p shrank by one level; gives true when p's height shrank.
template <class Node>
bool leftShrank(Node*& p) {
  if (p->bal == -1) {
    p->bal = 0;
    return true;
  }
  if (p->bal == 0) {
    p->bal = 1;
    return false;
  }
  return rotateRightHeavy(p);
}

template <class Node>
bool rightShrank(Node*& p) {
  if (p->bal == 1) {
    p->bal = 0;
    return true;
  }
  if (p->bal == 0) {
    p->bal = -1;
    return false;
  }
  return rotateLeftHeavy(p);
}

template <class Node>
struct InsertResult {
  Node* node = nullptr;  // the new node, or the equal one already present
  bool inserted = false;
};

// Inserts below p. `make(pred, succ)` creates the new leaf; pred and succ are
// its in-order neighbours (NULL at the ends), known from the descent.
template <class Node, class Locate, class Make>
bool insert(Node*& p, Locate& locate, Make& make, Node* pred, Node* succ,
            InsertResult<Node>& out) {
  if (!p) {
    p = make(pred, succ);
    out.node = p;
    out.inserted = true;
    return true;
  }
  int c = locate(p);
  if (c == 0) {
    out.node = p;
    return false;
  }
  if (c < 0) return insert(p->left, locate, make, pred, p, out) && leftGrew(p);
  return insert(p->right, locate, make, p, succ, out) && rightGrew(p);
}

// Detaches the rightmost node of the subtree p into `out`; gives true when
// the subtree shrank.
template <class Node>
bool detachMax(Node*& p, Node*& out) {
  if (p->right) return detachMax(p->right, out) && rightShrank(p);
  out = p;
  p = p->left;
  return true;
}

// Removes the node that `locate` finds. `found(node)` is called on it before
// the tree changes. A node with two children takes the payload of its in-order
// predecessor, whose node is the one detached. `removed` receives the node that
// left the tree (the caller frees it), NULL when the key is absent.
template <class Node, class Locate, class Found>
bool erase(Node*& p, Locate& locate, Found& found, Node*& removed) {
  if (!p) return false;
  int c = locate(p);
  if (c < 0) return erase(p->left, locate, found, removed) && leftShrank(p);
  if (c > 0) return erase(p->right, locate, found, removed) && rightShrank(p);
  found(p);
  if (!p->left || !p->right) {
    removed = p;
    p = p->left ? p->left : p->right;
    return true;
  }
  Node* pred = nullptr;
  bool shrank = detachMax(p->left, pred);
  p->takePayload(pred);
  removed = pred;
  return shrank && leftShrank(p);
}

// Height of the subtree when every balance factor is true and `inOrder(a, b)`
// holds along every edge, else -1. Used by the diagnostics of sym and tbl.
template <class Node, class Less>
int checkedHeight(const Node* p, Less& less) {
  if (!p) return 0;
  int hl = checkedHeight(p->left, less);
  int hr = checkedHeight(p->right, less);
  if (hl < 0 || hr < 0 || hr - hl != p->bal) return -1;
  if (p->left && !less(p->left, p)) return -1;
  if (p->right && !less(p, p->right)) return -1;
  return 1 + (hl > hr ? hl : hr);
}

// Post-order walk freeing every node through `drop`.
template <class Node, class Drop>
void freeAll(Node* p, Drop& drop) {
  while (p) {
    freeAll(p->left, drop);
    Node* right = p->right;
    drop(p);
    p = right;
  }
}

}  // namespace kw::avl
