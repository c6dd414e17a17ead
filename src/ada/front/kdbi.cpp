// The Ada database writer: the file record, the walk over the declaration
// tree that writes entities, texts and metrics, and the walk that writes
// the references.
#include "ada/front/kdbi.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <unordered_map>

#include "ada/decl/al.h"
#include "ada/decl/refs/dec_refs.h"
#include "ada/front/cnt.h"
#include "ada/front/file.h"
#include "kdb/model/kdb_kind.h"
#include "kdb/model/kdb_metric.h"
#include "kdb/write/kdb_writer.h"
#include "lang/metrics/cgraph.h"
#include "util/containers/ls.h"
#include "util/memory/mem.h"
#include "util/text/str.h"

namespace ada {
namespace {

// The status given when the database writer could not begin the file or
// write a record (the database's "cannot write").
constexpr int kWriteFailed = 11;

// The Ada file kind and the kinds the writer gives on its own.
constexpr int kKindFile = 4123;
constexpr int kKindImplicit = 4135;
constexpr int kKindUnknown = 4191;
constexpr int kKindUnresolved = 4192;

// Reference kinds the writer writes beside the relation's own.
constexpr int kRefCallParamFormal = 8203;
constexpr int kRefAccessAttrTyped = 8195;
constexpr int kRefDeclareBody = 8213;
constexpr int kRefInstanceActual = 8250;
constexpr int kRefInstanceParamFormal = 8254;
constexpr int kRefRoot = 8271;
constexpr int kRefSeparateFrom = 8274;
constexpr int kRefUse = 8291;
constexpr int kRefUsePartial = 8299;

// The state of one kdbiWriteFile call.
struct WriteState {
  // kdb_GetKdbWEntity answers only while this is set, which is from the start to the end of
  // kdbiWriteFile.
  bool active = false;
  ALStore* store = nullptr;
  // When 0, the walks write no records; the declaration walk still runs and stores the external
  // texts in dbText.
  int write = 0;
  DeclEntity* root = nullptr;
  // Numbers loop parameters from 1 within one write, which gives each one a distinct external
  // text.
  unsigned loopCounter = 1;
  int status = 0;
  KdbWEntity* file = nullptr;
  // Declaration id -> its entity; a null entity: seen and not written.
  std::unordered_map<int, KdbWEntity*> map;
};

WriteState g_write;

// ---- small helpers ----

bool writeFailed() { return g_write.status != 0; }

// A later failure never replaces an earlier one.
void writeFail(int status) {
  if (!g_write.status) g_write.status = status;
}

bool isOthersException(const DeclEntity* d) {
  return d && d->kind == DK_EXCEPTION && d->name && strICmp(d->name, "others") == 0;
}

bool kindIsOneOf(const DeclEntity* d, std::initializer_list<int> kinds) {
  if (!d) return false;
  for (int k : kinds)
    if (d->kind == k) return true;
  return false;
}

bool isParameter(const DeclEntity* d) { return d && d->kind >= DK_PARAM && d->kind <= DK_PARAM_OUT; }

// For these kinds the children are walked with global 1: kdbi_KindOf is asked for the global kind
// unless the child is in a private part, and each child gets an external text.
int childrenGlobal(const DeclEntity* d) {
  return kindIsOneOf(d, {30, 42, 46, 50, 54, 63, 64, 77, 86, 87, 88, 92, 93}) ? 1 : 0;
}

// The map's entry: found tells whether the declaration was seen at all.
KdbWEntity* mapFind(const DeclEntity* d, bool* found) {
  // A null declaration counts as not seen: found is false and the result is null.
  auto it = d ? g_write.map.find(d->id) : g_write.map.end();
  if (found) *found = it != g_write.map.end();
  return it == g_write.map.end() ? nullptr : it->second;
}

void mapSet(const DeclEntity* d, KdbWEntity* entity) {
  if (d) g_write.map[d->id] = entity;
}

// The same pointer returns early, because freeing d->dbText would also free the text. Otherwise
// the declaration owns a fresh copy.
void dbTextSet(DeclEntity* d, const char* text) {
  if (!d || d->dbText == text) return;
  char* copy = text ? memString(text, "kdbi_WriteChildren") : nullptr;
  memFree(d->dbText, "kdbi_WriteChildren");
  d->dbText = copy;
}

// Declaration columns count from 1 and database columns from 0: 5 becomes 4, and 0 or less becomes
// 0.
int column0(int column) { return column > 0 ? column - 1 : 0; }

// The type text of a declaration: for a private or incomplete type the
// declaration text of its other view, for a deferred constant that of its
// full declaration, else its own; leading blanks skipped, null when empty.
const char* typeText(DeclEntity* c) {
  const char* text = c ? c->declText : nullptr;
  DeclEntity* other = nullptr;
  if (kindIsOneOf(c, {DK_PRIVATE_TYPE, DK_INCOMPLETE_TYPE})) alOtherView(g_write.store, c, &other);
  else if (kindIsOneOf(c, {DK_DEFERRED_CONSTANT})) alOtherViewRel(g_write.store, c, &other);
  if (other && other->declText) text = other->declText;
  if (!text) return nullptr;
  // For example, "  \tinteger" gives "integer"; a text of only blanks gives null.
  text += std::strspn(text, " \t\n");
  return *text ? text : nullptr;
}

KdbWEntity* entityWrite(const char* name, const char* longName, const char* external, const char* type, int kind,
                        KdbWEntity* parent) {
  // After the first failure no more records are tried; a null entity from the writer records
  // kWriteFailed.
  if (writeFailed()) return nullptr;
  KdbWEntity* entity = kdbWriteEntity(name, longName, external, type, kind, parent);
  if (!entity) writeFail(kWriteFailed);
  return entity;
}

void referenceWrite(KdbWEntity* from, KdbWEntity* to, int kind, int line, int column) {
  // A reference with a missing end is skipped without a failure.
  if (writeFailed() || !from || !to) return;
  kdbWriteReference(from, to, kind, line, column, nullptr, 0);
}

bool isExternalKind(int kind) {
  switch (kind) {
    // These are the six kinds that kdb_GetKdbWEntity gives to external and unresolved external
    // declarations, so linknames go only to those.
    case 4124: case 4138: case 4144: case 4193: case 4194: case 4195: return true;
    default: return false;
  }
}

void linknameWrite(KdbWEntity* entity, const DeclEntity* decl) {
  if (const char* link = decExternalNameFind(decl)) kdbWriteLinkname(entity, link);
}

// The free texts the declaration keeps under these names, with their codes.
void freeTextsWrite(KdbWEntity* entity, const DeclEntity* c) {
  static const struct {
    const char* name;
    int code;
  } kTexts[] = {{"priority", 5}, {"index_ranges", 8}, {"cmpon_size", 7}, {"size", 13},    {"position", 11},
                {"first_bit", 9}, {"last_bit", 10},   {"record_align", 12}, {"enum_rep", 2}};
  for (const auto& t : kTexts) {
    // A text the declaration lacks writes nothing; a text that is found is freed once it is
    // written.
    if (char* text = alDeclInfoText(c, t.name)) {
      kdbWriteFreetext(entity, t.code, text);
      memFree(text, "alDeclInfoText");
    }
  }
}

// ---- metrics ----

void metricWrite(KdbWEntity* entity, int index, int value) {
  if (KdbMetric* metric = kdbMetricByIndex(index)) kdbWriteMetric(entity, metric, value);
}

// Metric words 13-18, 21 and 20 under CountLine, CountLineComment,
// CountLineBlank, CountLineCode, CountLineCodeExe, CountLineCodeDecl,
// CountStmtDecl and CountStmtExe; each word summed with the extra
// declaration's when one is given.
void lineMetricsWrite(KdbWEntity* entity, const DeclMetrics& m, const DeclMetrics* extra) {
  static const struct {
    int index;
    int word;
  } kLines[] = {{22, 13}, {27, 14}, {23, 15}, {24, 16}, {26, 17}, {25, 18}, {33, 21}, {35, 20}};
  // With extra given, CountLine (index 22) gets words[13] of both declarations added together, and
  // the same holds for each pair.
  for (const auto& l : kLines) metricWrite(entity, l.index, m.words[l.word] + (extra ? extra->words[l.word] : 0));
}

void metricsWrite(KdbWEntity* entity, DeclEntity* c) {
  if (!g_write.write || !entity || !c || !c->temp || !c->temp->metrics) return;
  ALStore* store = g_write.store;
  const DeclMetrics& m = *c->temp->metrics;
  // A compilation or a spec gets only the line metrics; a declaration that is neither a spec nor a
  // body gets none.
  if (c->kind == DK_COMPILATION || alIsSpec(store, c)) {
    lineMetricsWrite(entity, m, nullptr);
    return;
  }
  if (!alIsBody(store, c)) return;
  // The body's own graph: an enclosing body's graph is that body's.
  if (CGraph* graph = c->temp->cfg) {
    const int paths = graph->GetPathCount();
    const int knots = graph->GetKnots();
    // Paths and knots are read before RemovePrimitives changes the graph; essential complexity and
    // the minimum and maximum knots are read from the reduced graph.
    graph->RemovePrimitives();
    const int essential = graph->GetComplexity();
    int minKnots = 0;
    int maxKnots = 0;
    graph->GetMinMaxKnots(&minKnots, &maxKnots);
    metricWrite(entity, 39, essential);
    metricWrite(entity, 30, paths);
    metricWrite(entity, 40, knots);
    metricWrite(entity, 44, minKnots);
    metricWrite(entity, 41, maxKnots);
  }
  metricWrite(entity, 36, m.words[0]);
  metricWrite(entity, 37, m.words[1]);
  metricWrite(entity, 38, m.words[2]);
  metricWrite(entity, 43, m.words[3]);
  // A spec in the same file adds its lines and statements to the body's.
  DeclEntity* spec = nullptr;
  alSpecOf(store, c, &spec);
  DeclEntity* specFile = nullptr;
  alCompilationOf(store, spec, &specFile);
  // Only a spec whose compilation is the root being written adds its counts; a spec compiled in
  // another file adds nothing.
  const bool sameFile = spec && specFile && g_write.root && specFile->id == g_write.root->id;
  lineMetricsWrite(entity, m, sameFile && spec->temp && spec->temp->metrics ? spec->temp->metrics : nullptr);
}

bool hasMetricsKind(const DeclEntity* c) {
  return kindIsOneOf(c, {8, 22, 24, 30, 31, 33, 39, 41, 42, 43, 45, 47, 50, 51, 53, 54, 55, 57});
}

// ---- the declaration walk ----

// The earlier declaration that C completes, whose entity C shares.
DeclEntity* firstView(DeclEntity* c) {
  ALStore* store = g_write.store;
  DeclEntity* earlier = nullptr;
  switch (c->kind) {
    case 8: case 22: case 23: case 31: case 32: case 39: case 40: case 43: case 44: case 51: case 52:
      alSpecOf(store, c, &earlier);
      break;
    case 47: case 55:
      alSpecOf(store, c, &earlier);
      // When the spec has no written entity (not seen, or seen and mapped to null), the other view
      // is tried instead.
      if (!mapFind(earlier, nullptr)) alOtherView(store, c, &earlier);
      break;
    case 24: case 33: case 41: case 45: case 49: case 53: case 57:
      alSubunitStub(store, c, &earlier);
      break;
    case 46: case 54: case 58: case 59: case 60: case 61: case 63: case 64: case 65: case 66: case 71:
    case 72: case 73: case 77:
      alOtherView(store, c, &earlier);
      break;
    case 92:
      alOtherViewAlt(store, c, &earlier);
      break;
    case 90:
      alOtherViewRel(store, c, &earlier);
      break;
    default:
      break;
  }
  return earlier;
}

bool needsExternalPart(DeclEntity* c, int global, int stub, const char* prefix) {
  if (global || stub || acFlag(c, DF_OVERLOADED)) return true;
  // A prefix passed down from an enclosing declaration forces an external text, except for a loop
  // block.
  if (prefix && c->kind != DK_LOOP_BLOCK) return true;
  if (isOthersException(c) || isParameter(c) || acFlag(c, DF_FORMAL)) return true;
  if (kindIsOneOf(c, {DK_LOOP_PARAM, DK_ACCEPT, DK_DISCRIMINANT, DK_UNKNOWN})) return true;
  DeclEntity* spec = nullptr;
  if (alIsBody(g_write.store, c)) alSpecOf(g_write.store, c, &spec);
  return spec != nullptr;
}

// Kind 0 declarations of these kinds get no entity of their own; they map to the parent's entity,
// so their children are written under the parent.
bool isTransparent(const DeclEntity* c) {
  if (kindIsOneOf(c, {DK_LOOP_BLOCK, DK_HANDLER, DK_VARIANT, DK_VARIANT_PART})) return true;
  return kindIsOneOf(c, {DK_ACCESS_SUBPROG_TYPE, DK_ACCESS_PROT_SUBPROG_TYPE}) && acFlag(c, DF_IMPLICIT);
}

void writeChildren(KdbWEntity* parent, DeclEntity* d, int global, int stub, const char* prefix);

void writeChild(KdbWEntity* parent, DeclEntity* c, int global, int stub, const char* prefix) {
  ALStore* store = g_write.store;
  // A child in a private part is not asked for the global kind even when its parent's children are
  // global.
  const int kind = kdbi_KindOf(c, global && !acFlag(c, DF_IN_PRIVATE) ? 1 : 0, 1, 1);
  KdbWEntity* entity = nullptr;
  bool hasEntity = false;
  const char* childPrefix = nullptr;

  DeclEntity* earlier = firstView(c);
  // A completing declaration reuses the earlier one's entity and writes no record. It also copies
  // the earlier dbText, so its children get the same prefix.
  if (KdbWEntity* shared = mapFind(earlier, nullptr)) {
    mapSet(c, shared);
    entity = shared;
    hasEntity = true;
    if (earlier->dbText) {
      dbTextSet(c, earlier->dbText);
      childPrefix = c->dbText;
    }
  } else {
    char* external = needsExternalPart(c, global, stub, prefix) ? kdbi_GetKdbExt(c, prefix) : nullptr;
    if (external) {
      bool overloadedBothViews = false;
      if (acFlag(c, DF_OVERLOADED)) {
        DeclEntity* spec = nullptr;
        alSpecOf(store, c, &spec);
        // True for a spec, for a body without a spec, and for a body whose spec is overloaded too.
        overloadedBothViews = alIsSpec(store, c) || !spec || acFlag(spec, DF_OVERLOADED);
      }
      // Only then is the external text kept in dbText and passed to the children as their prefix.
      if (prefix || overloadedBothViews) {
        dbTextSet(c, external);
        childPrefix = c->dbText;
      }
    }
    if (kind == 0) {
      if (isTransparent(c)) {
        mapSet(c, parent);
        entity = parent;
        hasEntity = true;
      } else {
        // Mapped to null: later lookups see it as seen and not written, and its children are not
        // walked.
        mapSet(c, nullptr);
      }
    } else {
      bool seen = false;
      KdbWEntity* known = mapFind(c, &seen);
      // A declaration already in the map keeps that entry, for instance one that kdb_GetKdbWEntity
      // wrote earlier for a reference.
      if (seen) {
        entity = known;
      } else if (g_write.write) {
        const char* longName = isOthersException(c) ? c->name : c->longName;
        entity = entityWrite(c->name, longName, external, typeText(c), kind, parent);
        mapSet(c, entity);
        if (entity) {
          if (isExternalKind(kind)) linknameWrite(entity, c);
          freeTextsWrite(entity, c);
        }
      } else {
        mapSet(c, nullptr);
      }
      // Without writing the walk still goes down, to store the texts.
      hasEntity = entity != nullptr || !g_write.write;
    }
    // The external text is freed here; dbTextSet kept its own copy.
    memFree(external, "kdbi_GetKdbExt");
  }
  if (!hasEntity || writeFailed()) return;
  if (hasMetricsKind(c)) metricsWrite(entity, c);
  writeChildren(entity, c, childrenGlobal(c), acFlag(c, DF_HAS_STUB) ? 1 : 0, childPrefix);
}

void writeChildren(KdbWEntity* parent, DeclEntity* d, int global, int stub, const char* prefix) {
  // The children of an unresolved external declaration are never walked or written.
  if (!d || !d->children || acFlag(d, DF_UNRESOLVED_EXTERNAL)) return;
  for (DeclRef* r = d->children->first; r && !writeFailed(); r = r->next)
    if (r->target) writeChild(parent, r->target, global, stub, prefix);
}

// ---- the reference walk ----

DeclEntity* compilationOf(DeclEntity* d) {
  DeclEntity* compilation = nullptr;
  alCompilationOf(g_write.store, d, &compilation);
  return compilation;
}

bool inOtherFile(DeclEntity* d) {
  DeclEntity* compilation = compilationOf(d);
  return !compilation || !g_write.root || compilation->id != g_write.root->id;
}

// The relations of t with the code, written from t's entity (when kind is
// not 0: only those of that kind) and then unlinked and freed: the linkage
// of parameters that t's own file no longer writes.
void linkedRelationsWrite(DeclEntity* t, KdbWEntity* targetEntity, int code, int kind) {
  // Only for a target compiled in another file. Each relation with this code is unlinked and freed
  // whether or not its kind matches, so a later call finds none of them.
  if (!t->relations || !inOtherFile(t)) return;
  for (DeclRef* r = t->relations->first; r;) {
    // The next link is saved before r is freed.
    DeclRef* next = r->next;
    if (r->relation == code) {
      if (kdbi_RefKindOf(t, r, r->target) == kind)
        referenceWrite(targetEntity, kdb_GetKdbWEntity(r->target, code, t), kind, r->line, column0(r->column));
      ac_DeclRefUnlink(t->relations, r);
      ac_DeclRefFree(r, 0);
    }
    r = next;
  }
}

void relationRefsWrite(DeclEntity* d, KdbWEntity* f) {
  if (!d->relations) return;
  for (DeclRef* r = d->relations->first; r && !writeFailed(); r = r->next) {
    DeclEntity* t = r->target;
    const int kind = kdbi_RefKindOf(d, r, t);
    if (kind != 0) {
      KdbWEntity* te = kdb_GetKdbWEntity(t, r->relation, d);
      if (!te) continue;
      referenceWrite(f, te, kind, r->line, column0(r->column));
      // A separate-from reference gets its inverse, declare-body from the target to this entity at
      // the declaration's own position.
      if (kind == kRefSeparateFrom) {
        int line = 0;
        std::uint16_t column = 0;
        alDeclPosition(g_write.store, d, nullptr, &line, &column);
        referenceWrite(te, f, kRefDeclareBody, line, column0(column));
      } else if (kind == kRefInstanceActual && t->relations && inOtherFile(t)) {
        for (DeclRef* formal = t->relations->first; formal; formal = formal->next) {
          if (formal->relation != DR_INSTANCE_FORMAL ||
              kdbi_RefKindOf(t, formal, formal->target) != kRefInstanceParamFormal)
            continue;
          referenceWrite(te, kdb_GetKdbWEntity(formal->target, DR_INSTANCE_FORMAL, t), kRefInstanceParamFormal,
                         formal->line, column0(formal->column));
        }
      }
    } else if (t && r->relation == DR_LINK_PARAM_REF) {
      if (KdbWEntity* te = kdb_GetKdbWEntity(t, r->relation, d))
        linkedRelationsWrite(t, te, DR_LINK_PARAM, kRefCallParamFormal);
    } else if (t && r->relation == DR_ACCESS_ATTR) {
      if (KdbWEntity* te = kdb_GetKdbWEntity(t, r->relation, d))
        linkedRelationsWrite(t, te, DR_ACCESS_ATTR_TYPED, kRefAccessAttrTyped);
    }
  }
}

void workingRefsWrite(DeclEntity* d, KdbWEntity* f) {
  if (!d->temp || !d->temp->refs) return;
  for (DeclRef* r = d->temp->refs->first; r && !writeFailed(); r = r->next) {
    const int kind = kdbi_RefKindOf(d, r, r->target);
    if (kind == 0) continue;
    KdbWEntity* te = kdb_GetKdbWEntity(r->target, r->relation, d);
    if (!te) continue;
    // A set-use relation also gets a Use or UsePartial reference at the same position, besides the
    // reference of its own kind.
    if (r->relation == DR_SET_USE) referenceWrite(f, te, kRefUse, r->line, column0(r->column));
    if (r->relation == DR_SET_USE_PARTIAL) referenceWrite(f, te, kRefUsePartial, r->line, column0(r->column));
    referenceWrite(f, te, kind, r->line, column0(r->column));
  }
}

void writeRefs(DeclEntity* d) {
  if (!g_write.write || !d || writeFailed()) return;
  KdbWEntity* f = mapFind(d, nullptr);
  // A declaration without an entity (not written, or kind 0 and not transparent) skips its
  // references and its whole subtree.
  if (!f) return;
  relationRefsWrite(d, f);
  workingRefsWrite(d, f);
  if (!d->children || acFlag(d, DF_UNRESOLVED_EXTERNAL)) return;
  for (DeclRef* r = d->children->first; r && !writeFailed(); r = r->next) {
    // The kind first: a child that is not declared in the database (an
    // implicit one) must not bring its underlying type in as an entity.
    const int kind = kdbi_RefKindOf(d, r, r->target);
    KdbWEntity* child = kind != 0 ? kdb_GetKdbWEntity(r->target, DR_DECLARED_IN, d) : nullptr;
    // Comparing with f skips transparent children, which share the parent's entity.
    if (child && child != f) referenceWrite(f, child, kind, r->line, column0(r->column));
  }
  if (d->kind == DK_COMPILATION) {
    for (DeclRef* r = d->children->first; r && !writeFailed(); r = r->next) {
      // The file gets a root reference to each top-level unit except a subunit.
      if (!r->target || alIsSubunit(g_write.store, r->target)) continue;
      referenceWrite(g_write.file, mapFind(r->target, nullptr), kRefRoot, r->line, column0(r->column));
    }
  }
  for (DeclRef* r = d->children->first; r && !writeFailed(); r = r->next) writeRefs(r->target);
}

void unknownsWrite(Ls* unknowns) {
  // The list is indexed from 1.
  for (int i = 1, n = lsSize(unknowns); i <= n && !writeFailed(); ++i) {
    auto* u = static_cast<DeclEntity*>(lsGet(unknowns, i));
    if (!u) continue;
    // Unknown names become entities under the file with an empty external text. Mapping them lets
    // later references find them.
    mapSet(u, entityWrite(u->name, u->longName, "", nullptr, kKindUnknown, g_write.file));
  }
}

void inactiveWrite() {
  int first = 0;
  int last = 0;
  // The loop ends at the first range that comes back with first 0.
  for (file_SkippedFirst(&first, &last); first != 0; file_SkippedNext(&first, &last)) kdbWriteInactive(first, last);
}

// The dialect code of the file record: 1 Ada 83, 2 Ada 95, 3 later.
int dialectCode() {
  const int language = kdbiLanguageGet();
  // Language 0 gives 1 and 1 gives 2; any other value gives 3.
  return language == 0 ? 1 : language == 1 ? 2 : 3;
}

}  // namespace

// The result is a new string for the caller to free under the tag "kdbi_GetKdbExt". A parameter
// uses its parent's profile and a loop parameter the next counter value. With prefix P and text T
// the result is "P:T"; an "others" exception is never prefixed.
char* kdbi_GetKdbExt(DeclEntity* c, const char* prefix) {
  if (!c) return memString("", "kdbi_GetKdbExt");
  if (acFlag(c, DF_UNRESOLVED_EXTERNAL) || acFlag(c, DF_EXTERNAL)) return memString("", "kdbi_GetKdbExt");
  std::string text;
  if (isParameter(c)) {
    char* profile = alParamProfile(g_write.store, c->parent);
    text = profile ? profile : "";
    memFree(profile, "alParamProfile");
  } else if (c->kind == DK_LOOP_PARAM) {
    text = std::to_string(g_write.loopCounter++);
  } else {
    char* profile = alParamProfile(g_write.store, c);
    text = profile ? profile : "";
    memFree(profile, "alParamProfile");
  }
  if (prefix && !isOthersException(c)) text = std::string(prefix) + ":" + text;
  return memString(text.c_str(), "kdbi_GetKdbExt");
}

KdbWEntity* kdb_GetKdbWEntity(DeclEntity* t, int relation, DeclEntity* from) {
  if (!g_write.active || !t) return nullptr;
  ALStore* store = g_write.store;
  DeclEntity* decl = nullptr;
  // A class-wide type used as a type resolves to its specific type, anything else to its
  // underlying type, and t itself when neither gives one.
  if (t->kind == DK_CLASS_WIDE_TYPE && relation == DR_TYPED) alSpecificTypeOf(store, t, &decl);
  else alUnderlyingType(store, t, &decl);
  if (!decl) decl = t;

  // A renamed predefined operator or enumeration literal gets a new implicit entity on every call,
  // never mapped. Its name is the part after the last '.', so "Pkg.Op" gives "Op".
  if (kindIsOneOf(decl, {DK_PREDEF_OPERATOR, DK_PREDEF_ENUM}) && relation == DR_RENAMES && from && from->temp) {
    if (!g_write.write) return nullptr;
    char* renaming = alDeclInfoText(from, "renaming");
    const char* longName = renaming ? renaming : decl->name;
    const char* dot = longName ? std::strrchr(longName, '.') : nullptr;
    const char* name = dot ? dot + 1 : longName;
    char* external = decl->dbText ? memString(decl->dbText, "kdbi_GetKdbExt") : kdbi_GetKdbExt(decl, nullptr);
    KdbWEntity* entity = entityWrite(name, longName, external, typeText(decl), kKindImplicit, nullptr);
    memFree(external, "kdbi_GetKdbExt");
    memFree(renaming, "alDeclInfoText");
    return entity;
  }

  bool seen = false;
  KdbWEntity* known = mapFind(decl, &seen);
  // Seen includes declarations mapped to null, which return null without a new record.
  if (seen) return known;
  const int kind = kdbi_KindOf(decl, 1, 1, relation);
  if (kind == 0 || !g_write.write) return nullptr;
  // Unresolved unless the declaration is marked external or unresolved external; each such case
  // picks by procedure spec, function spec or other.
  int written = kKindUnresolved;
  if (acFlag(decl, DF_UNRESOLVED_EXTERNAL))
    written = decl->kind == DK_PROCEDURE_SPEC ? 4195 : decl->kind == DK_FUNCTION_SPEC ? 4193 : 4194;
  else if (acFlag(decl, DF_EXTERNAL))
    written = decl->kind == DK_PROCEDURE_SPEC ? 4144 : decl->kind == DK_FUNCTION_SPEC ? 4124 : 4138;
  char* external = decl->dbText ? memString(decl->dbText, "kdbi_GetKdbExt") : kdbi_GetKdbExt(decl, nullptr);
  const char* longName = isOthersException(decl) ? decl->name : decl->longName;
  KdbWEntity* entity = entityWrite(decl->name, longName, external, typeText(decl), written, nullptr);
  memFree(external, "kdbi_GetKdbExt");
  if (entity && written != kKindUnresolved) linknameWrite(entity, decl);
  mapSet(decl, entity);
  return entity;
}

int kdbiWriteFile(DeclEntity* root, int write, int standard, Ls* unknowns) {
  if (!root) {
    lsDestroy(unknowns);
    return 0;
  }
  // The state is cleared at the start and again at the end, so kdb_GetKdbWEntity gives null
  // outside a write.
  g_write = WriteState{};
  g_write.active = true;
  g_write.store = kdbiStoreGet();
  g_write.write = write;
  g_write.root = root;
  g_write.map.reserve(5000);

  bool begun = false;
  if (write) {
    // The kinds' metric classes and inverses must be known before the first
    // record is written; a database opened only for its settings has not
    // built the kind tables yet.
    kdb_kInit();
    kdbWriteSetLexing(kdbiLexingGet());
    g_write.file = kdbWriteFileBegin(root->name, nullptr, kKindFile, dialectCode(), standard ? "Standard" : nullptr);
    begun = g_write.file != nullptr;
    if (!begun) writeFail(kWriteFailed);
    // The root maps to the file entity, which is null when the file could not begin.
    mapSet(root, g_write.file);
    if (begun) {
      metricsWrite(g_write.file, root);
      inactiveWrite();
      unknownsWrite(unknowns);
    }
  }
  lsDestroy(unknowns);
  // When write is 0 the walk still runs, with a null parent, to store the external texts.
  if (!writeFailed()) writeChildren(g_write.file, root, 1, 0, nullptr);
  if (write && begun) {
    writeRefs(root);
    // The file is ended even after a failure, so that the writer leaves
    // no file open; the first failure is what the caller hears.
    const int stored = kdbWriteFileEnd();
    if (stored != 0) writeFail(stored);
  }
  const int status = g_write.status;
  // Clearing the state ends the write: active is false again, and the map and store are dropped.
  g_write = WriteState{};
  return status;
}

}  // namespace ada
