// References and delayed checks: the one place where references are made,
// the reference events of the parser and the preprocessor, implicit calls of
// constructors and destructors, and the delays resolved by position.
#include "cfront/declref.h"

#include "util/mem.h"

namespace {

DeclGlobals& G() { return declGlobals(); }

}  // namespace

CDeclRef* decl_refAlloc(int kind, CDeclEntity* from, CDeclEntity* to, int line, int column, CDeclFile* file,
                        int throughPointer) {
  if (!from || !to || !file || !file->write) return nullptr;
  if (kind == DREF_USE && to->kind == DECL_FUNCTION) kind = DREF_USE_FUNCTION;
  if (throughPointer) {
    if (to->pointerForm >= 1 && to->pointerForm <= 3) {
      if (kind == DREF_MODIFY) kind = DREF_DEREF_MODIFY;
      else if (kind == DREF_RETURN) kind = DREF_DEREF_RETURN;
      else if (kind == DREF_SET) kind = DREF_DEREF_SET;
      else if (kind == DREF_USE) kind = DREF_DEREF_USE;
    } else if (kind == DREF_MODIFY || kind == DREF_SET) {
      kind = DREF_USE;
    }
  }
  if (kind == DREF_CALL && to->kind != DECL_FUNCTION) kind = DREF_DEREF_USE;
  if (!G().saveDuplRefs) {
    for (auto it = file->references.rbegin(); it != file->references.rend(); ++it) {
      const CDeclRef* r = *it;
      if (r->line != line || r->column != column) break;
      if (r->kind == kind && r->from == from && r->to == to) return nullptr;
    }
  }
  auto* ref = static_cast<CDeclRef*>(memAlloc(sizeof(CDeclRef), "decl_refAlloc"));
  *ref = CDeclRef{kind, from, to, line, column};
  file->references.push_back(ref);
  decl_traceRef(ref);
  if (kind == DREF_OFTYPE && from->pointerForm == 0) from->pointerForm = to->pointerForm;
  if (kind == DREF_DECLARATION_IMPLICIT && from->kind == DECL_TYPEDEF && (from->flags & DFLAG_UNKNOWN))
    from->kind = DECL_CLASS;
  return ref;
}
