// Writing the closed files of a translation unit through the analysis
// writer, with the mapping of the layer's kinds to the C/C++ database kinds.
#include "cfront/declarations/declwrite.h"

#include <cstdio>
#include <string>

#include "cfront/declarations/declname.h"
#include "cfront/parser/met.h"
#include "kdb/model/kdb_kind.h"
#include "kdb/model/kdb_metric.h"
#include "kdb/write/kdb_writer.h"
#include "lang/metrics/cgraph.h"
#include "util/memory/mem.h"
#include "util/text/str.h"

namespace {

// Shorthand for the shared declaration globals; every function below reads its settings, trace
// switches and lists through it.
DeclGlobals& G() { return declGlobals(); }

constexpr int kDialectCpp = 5;
// kCodeFile and kHeaderFile are the two kinds decl_writeFiles passes to kdbWriteFileBegin, and
// both also pick the metric class for the file's own metrics.
constexpr int kCodeFile = 260;
constexpr int kHeaderFile = 267;

// Name for trace output. A null entity, a null name or an empty name all print as "[unnamed]".
const char* shownName(const CDeclEntity* e) { return e && e->name && *e->name ? e->name : "[unnamed]"; }

// The value of the entity's access field: priv, prot or pub; none for 0.
int byAccess(unsigned flags, int priv, int prot, int pub, int none) {
  // Only the access bits of the flags decide. Any other value, including no access bit at all,
  // yields the none argument.
  switch (flags & DFLAG_ACCESS) {
    case DFLAG_PRIVATE: return priv;
    case DFLAG_PROTECTED: return prot;
    case DFLAG_PUBLIC: return pub;
    default: return none;
  }
}

// Member functions that are neither unknown nor static.
int memberFunctionKind(unsigned f, bool resolved) {
  // The virtual, const and pure bits pick a row, and each row holds three access kinds for
  // resolved entities and three for unresolved ones. For example, a resolved public const
  // non-virtual function matches the !v && c && !p row, and byAccess takes its public column, 309.
  // Combinations with no row, such as pure without virtual or pure const without virtual, end at
  // 313.
  const bool v = f & DFLAG_VIRTUAL, c = f & DFLAG_CONST, p = f & DFLAG_PURE, e = f & DFLAG_EXPLICIT;
  // The resolved flag chooses the first or second triple. A function with no access bit gets 313
  // either way.
  auto pick = [&](int r1, int r2, int r3, int u1, int u2, int u3) {
    return resolved ? byAccess(f, r1, r2, r3, 313) : byAccess(f, u1, u2, u3, 313);
  };
  if (!v && !c && !p) {
    // Explicit is looked at only for functions that are neither virtual, const nor pure.
    if (e) return pick(284, 299, 314, 372, 387, 402);
    // Only unresolved public implicit functions get 403. A resolved one falls through to the plain
    // row and takes its public column, 313.
    if (!resolved && (f & DFLAG_ACCESS) == DFLAG_PUBLIC && (f & DFLAG_IMPLICIT)) return 403;
    return pick(283, 298, 313, 371, 386, 401);
  }
  if (!v && c && !p) return pick(279, 294, 309, 367, 382, 397);
  if (v && !c && !p) return pick(286, 301, 316, 374, 389, 405);
  if (v && !c && p) return pick(287, 302, 317, 375, 390, 406);
  if (v && c && !p) return pick(280, 295, 310, 368, 383, 398);
  if (v && c && p) return pick(281, 296, 311, 369, 384, 399);
  return 313;
}

// Type text for the database; sets isStatic when the text says static.
std::string databaseType(const CDeclEntity* e, bool* isStatic) {
  *isStatic = false;
  // Macros and entities with no type text are passed through unchanged, and isStatic stays false
  // for them. A null type gives "", which the caller never writes because it checks typeText
  // itself.
  if (!e->typeText || e->kind == DECL_MACRO || e->kind == DECL_MACRO_PROJ) return e->typeText ? e->typeText : "";
  std::string t = e->typeText;
  // Handles a leading "static" only as a whole word: "static int" gives "int" with the blanks
  // skipped, "static" alone gives "", and "staticx" is not matched because position 6 must be a
  // blank.
  if (t.rfind("static", 0) == 0 && (t.size() == 6 || t[6] == ' ')) {
    *isStatic = true;
    size_t i = 6;
    while (i < t.size() && t[i] == ' ') ++i;
    return t.substr(i);
  }
  // Handles "static" in the middle of the type. For example, "const static int" gives "const int".
  // The three forms are tried in turn, and the first that matches returns.
  if (const size_t pos = t.find(" static "); pos != std::string::npos) {
    *isStatic = true;
    // Every " static " becomes one blank.
    std::string copy;
    size_t from = 0;
    // Each search starts past the previous match. The text between matches is copied and one blank
    // is put in place of each match.
    for (size_t p = pos; p != std::string::npos; p = t.find(" static ", from)) {
      copy.append(t, from, p - from);
      copy += ' ';
      from = p + 8;
    }
    copy.append(t, from, std::string::npos);
    return copy;
  }
  // Handles a trailing word: "int static" gives "int".
  if (t.size() >= 7 && t.compare(t.size() - 7, 7, " static") == 0) {
    *isStatic = true;
    return t.substr(0, t.size() - 7);
  }
  return t;
}

// Joins the set's texts with commas in the set's sorted order. For example, {"B","A"} gives "A,B",
// and a null or empty set gives "".
std::string joined(const std::set<std::string>* texts) {
  std::string out;
  if (!texts) return out;
  for (const std::string& t : *texts) {
    if (!out.empty()) out += ',';
    out += t;
  }
  return out;
}

// Writes every metric of the database kind's metric class from values. The walk stops at count or
// at the first null metric. With skipGraphMetrics, indices 30, 39, 40, 41 and 44 are left out,
// because decl_kdbEntity writes those itself from the entity's control graph. File metrics pass
// false.
void writeClassMetrics(KdbWEntity* handle, int dbKind, const MetValues* values, bool skipGraphMetrics) {
  KdbMetricClass* metricClass = nullptr;
  // A kind with no metric class writes no metrics.
  if (!kdb_kMetricClass(dbKind, &metricClass) || !metricClass) return;
  KdbMetric** metrics = nullptr;
  int count = 0;
  kdb_mClassMetrics(metricClass, &metrics, &count);
  for (int i = 0; i < count && metrics[i]; ++i) {
    const int index = kdb_mIndex(metrics[i]);
    if (skipGraphMetrics && (index == 30 || index == 39 || index == 40 || index == 41 || index == 44)) continue;
    kdbWriteMetric(handle, metrics[i], metValue(values, metrics[i]));
  }
}

// Uses the same walk as writeClassMetrics, but only asks whether the kind's metric class contains
// the index.
bool classHas(int dbKind, int index) {
  KdbMetricClass* metricClass = nullptr;
  if (!kdb_kMetricClass(dbKind, &metricClass) || !metricClass) return false;
  KdbMetric** metrics = nullptr;
  int count = 0;
  kdb_mClassMetrics(metricClass, &metrics, &count);
  for (int i = 0; i < count && metrics[i]; ++i)
    if (kdb_mIndex(metrics[i]) == index) return true;
  return false;
}

// Writes a metric only when the kind's metric class lists the index and the index maps to a
// metric, so kinds without graph metrics write none.
void writeGraphMetric(KdbWEntity* handle, int dbKind, int index, int value) {
  if (classHas(dbKind, index))
    if (KdbMetric* m = kdbMetricByIndex(index)) kdbWriteMetric(handle, m, value);
}

}  // namespace

// A non-null handle is stored on the entity and the entity is added to the shared handles list. A
// null handle clears the field but is not added.
void decl_setHandle(CDeclEntity* entity, KdbWEntity* handle) {
  if (!entity) return;
  entity->dbHandle = handle;
  if (handle) G().handles.push_back(entity);
}

// Mostly a fixed mapping. Asm, inactive, oftype and use references also look at an end entity. Any
// other reference kind gives 0, and decl_writeReference then writes nothing.
int decl_dbRefKind(const CDeclRef* r) {
  const CDeclEntity* to = r->to;
  switch (r->kind) {
    // An asm reference to a function takes its own kind; an asm reference to anything else, or
    // with no target, takes another.
    case DREF_ASM: return to && to->kind == DECL_FUNCTION ? 515 : 517;
    case DREF_AUTO_INCLUDE: return 561;
    case DREF_CALL: return 519;
    case DREF_CALL_IMPLICIT: return 523;
    case DREF_CALL_VIRTUAL: return 521;
    case DREF_CAST: return 525;
    case DREF_CATCH: return 547;
    case DREF_DECLARATION: return 527;
    case DREF_DECLARATION_IMPLICIT: return 529;
    case DREF_DECLARATION_USING: return 531;
    case DREF_DEFINITION: return 533;
    case DREF_DEREF_MODIFY: return 535;
    case DREF_DEREF_RETURN: return 541;
    case DREF_DEREF_SET: return 537;
    case DREF_DEREF_USE: return 539;
    case DREF_END: return 543;
    case DREF_EXCEPTION_ALLOW: return 545;
    case DREF_EXCEPTION_THROW: return 549;
    case DREF_FRIEND: return 551;
    // An inactive reference to a file entity takes the same kind as the inactive include
    // references below.
    case DREF_INACTIVE: return to && to->kind == DECL_FILE ? 555 : 557;
    case DREF_INACTIVE_INCLUDE: case DREF_INACTIVE_INCLUDE_UNKNOWN: return 555;
    case DREF_INCLUDE: case DREF_UNKNOWN_INCLUDE: return 559;
    case DREF_INIT: return 577;
    case DREF_INIT_IMPLICIT: return 579;
    case DREF_MACRO_DEFINE: return 587;
    case DREF_MACRO_EXPAND: return 589;
    case DREF_MODIFY: return 563;
    case DREF_NAME: return 565;
    // An oftype reference made from an enumerator differs from every other oftype reference.
    case DREF_OFTYPE: return r->from && r->from->kind == DECL_ENUMERATOR ? 583 : 581;
    case DREF_OVERRIDES: return 567;
    case DREF_RETURN: return 593;
    case DREF_SET: return 575;
    // A plain use of a function maps like DREF_USE_FUNCTION, since both give 591.
    case DREF_USE: return to && to->kind == DECL_FUNCTION ? 591 : 585;
    case DREF_USE_FUNCTION: return 591;
    case DREF_PRIVATE_BASE: return 569;
    case DREF_PROTECTED_BASE: return 571;
    case DREF_PUBLIC_BASE: return 573;
    case DREF_USING: return 595;
    case DREF_VIRTUAL_PRIVATE_BASE: return 597;
    case DREF_VIRTUAL_PROTECTED_BASE: return 599;
    case DREF_VIRTUAL_PUBLIC_BASE: return 601;
    default: return 0;
  }
}

// The kind comes from the entity kind plus the member, unknown, resolved, static and unnamed bits,
// and the order of the tests decides ties. For example, an unnamed unresolved member class takes
// the unnamed row. A resolved named non-member class flagged abstract gives 257, and without the
// flag it gives 259. The none argument of byAccess is the entity kind's plain value.
int decl_dbEntityKind(const CDeclEntity* e, int resolved, int isStatic, int unnamed) {
  const unsigned f = e->flags;
  const bool M = f & DFLAG_MEMBER, U = f & DFLAG_UNKNOWN, R = resolved != 0, S = isStatic != 0, N = unnamed != 0;
  switch (e->kind) {
    case DECL_CLASS: case DECL_CLASS_RESERVED:
      if (M && N) return byAccess(f, 341, 345, 349, 259);
      if (M && !R) return byAccess(f, 366, 381, 396, 259);
      // For unresolved non-members, unnamed is tested first, then unknown, then the plain
      // unresolved kind.
      if (!M && !R) return N ? 415 : U ? 326 : 355;
      if (!M) return N ? 338 : (f & DFLAG_ABSTRACT) ? 257 : 259;
      return byAccess(f, 278, 293, 308, 259);
    case DECL_STRUCT: case DECL_STRUCT_RESERVED:
      if (M && N) return byAccess(f, 343, 347, 351, 323);
      if (M && !R) return byAccess(f, 378, 393, 409, 323);
      if (!M && !R) return N ? 416 : U ? 335 : 412;
      // For structs, abstract is tested before unnamed; for classes above, unnamed comes first.
      if (!M) return (f & DFLAG_ABSTRACT) ? 258 : N ? 353 : 323;
      return byAccess(f, 290, 305, 320, 323);
    case DECL_UNION: case DECL_UNION_RESERVED:
      if (M && N) return byAccess(f, 344, 348, 352, 325);
      if (M && !R) return byAccess(f, 380, 395, 411, 325);
      if (!M && !R) return N ? 417 : U ? 337 : 414;
      if (!M) return N ? 354 : 325;
      return byAccess(f, 292, 307, 322, 325);
    case DECL_ENUM: case DECL_ENUM_RESERVED:
      if (M && N) return byAccess(f, 342, 346, 350, 261);
      if (M && !R) return byAccess(f, 370, 385, 400, 261);
      if (M) return byAccess(f, 282, 297, 312, 261);
      // Only resolved unnamed non-member enums get 339. Otherwise unknown wins even when the enum
      // is resolved.
      if (N && R) return 339;
      return U ? 327 : !R ? 356 : 261;
    case DECL_ENUMERATOR:
      return R ? 262 : 357;
    case DECL_FILE:
      // A resolved file entity gets 0 and is never written here; decl_writeFiles writes files
      // through kdbWriteFileBegin.
      if (R) return 0;
      return U ? 328 : 362;
    case DECL_FUNCTION: {
      const bool I = f & DFLAG_INTERRUPT;
      if (!M) {
        if (U) return 329;
        // Static and interrupt combine into four kinds. For example, a resolved static function
        // without the interrupt flag gives 266.
        if (R) return S && I ? 265 : S ? 266 : I ? 264 : 263;
        return S && I ? 360 : S ? 361 : I ? 359 : 358;
      }
      if (U) return 331;
      // For members, unknown is tested before static. Static members go by access alone, and the
      // remaining member functions go to memberFunctionKind.
      if (S && R) return byAccess(f, 285, 300, 315, 313);
      if (S) return byAccess(f, 373, 388, 404, 313);
      return memberFunctionKind(f, R);
    }
    case DECL_LOCAL_VARIABLE:
      // Local variables get 0, and so are never written, unless localDefinitions is set.
      if (!G().localDefinitions) return 0;
      return S ? 276 : 275;
    case DECL_MACRO:
      // A resolved macro with parameter text gives 270, and one without gives 269. Unknown and
      // unresolved macros come first.
      return U ? 330 : !R ? 363 : e->parameterText ? 270 : 269;
    case DECL_MACRO_PROJ:
      return 271;
    case DECL_MEMBER:
      // For member data, the none column equals the public column, so a member with no access bit
      // is written as public.
      if (R) return S ? byAccess(f, 289, 304, 319, 319) : byAccess(f, 288, 303, 318, 318);
      if (U) return 332;
      return S ? byAccess(f, 377, 392, 408, 408) : byAccess(f, 376, 391, 407, 407);
    case DECL_NAMESPACE:
      return 272;
    case DECL_PARAMETER: case DECL_PARAMETER_OPTIONAL:
      // Parameters are gated by parameterDefinitions in the same way as local variables.
      if (!G().parameterDefinitions) return 0;
      return N ? 340 : 277;
    case DECL_TYPEDEF:
      // For member typedefs, the unresolved and not unknown case comes first, then unknown, then
      // the resolved access kinds.
      if (M && !R && !U) return byAccess(f, 379, 394, 410, 324);
      if (M && U) return 333;
      if (M) return byAccess(f, 291, 306, 321, 324);
      return U ? 336 : !R ? 413 : 324;
    case DECL_VARIABLE:
      // For variables, unknown is tested before resolved.
      if (U) return 334;
      if (R) return S ? 274 : 273;
      return S ? 365 : 364;
    default:
      return 0;
  }
}

// Writes one entity at most once while it holds a handle, since a set dbHandle ends the call.
// Members and unnamed entities have their parent written first, so the parent's handle can be
// passed to kdbWriteEntity. The static depth counter is shared by the recursion and stops at 64
// levels; past that, the entity is written with a null parent handle.
void decl_kdbEntity(CDeclFile* file, CDeclEntity* e) {
  if (!file || !e) return;
  // The parent first, for members and unnamed entities. Parents never form
  // a cycle; the depth guard only bounds a damaged chain.
  static int depth = 0;
  if (((e->flags & DFLAG_MEMBER) || !e->name || !*e->name) && e->parent && !e->parent->dbHandle && depth < 64) {
    ++depth;
    decl_kdbEntity(file, e->parent);
    --depth;
  }
  // Checked after the parent step, which also ends repeated calls for entities that are already
  // written.
  if (e->dbHandle) return;

  KdbWEntity* parentHandle = e->parent ? e->parent->dbHandle : nullptr;
  bool isStatic = false;
  const std::string type = databaseType(e, &isStatic);
  // An entity counts as resolved only when it is not flagged unresolved, has no header file or has
  // this file as its header, and is not owned by another file's entity. For example, an entity
  // whose parent is the entity of an included header, met while writing the main file, is
  // unresolved and gets one of the unresolved kinds.
  const bool resolved = !(e->flags & DFLAG_UNRESOLVED) && (!e->headerFile || e->headerFile == file) &&
                        !(e->parent && e->parent->kind == DECL_FILE && e->parent != file->fileEntity);
  // The long name is built on demand for members and namespace-scoped entities, and it is kept on
  // the entity for later calls and traces.
  if (!e->longname && ((e->flags & DFLAG_MEMBER) || (e->parent && e->parent->kind == DECL_NAMESPACE)))
    e->longname = decl_longname(e);
  const bool unnamed = !e->name || !*e->name;
  const char* name = unnamed ? "[unnamed]" : e->name;
  std::string unique = e->uniquePart ? e->uniquePart : "";
  bool hasUnique = e->uniquePart != nullptr;
  // File-scope static variables are keyed to their file. For example, in a file whose long name is
  // src/a.c, the unique part becomes "@src/a.c", which replaces any uniquePart.
  if (e->kind == DECL_VARIABLE && isStatic && e->parent && e->parent->kind == DECL_FILE && e->parent->longname) {
    unique = std::string("@") + e->parent->longname;
    hasUnique = true;
  }

  const int dbKind = decl_dbEntityKind(e, resolved, isStatic, unnamed);
  // Kind 0 writes nothing and leaves dbHandle null, so decl_writeReference then drops any
  // reference that touches the entity.
  if (!dbKind) return;
  KdbWEntity* handle = kdbWriteEntity(name, e->longname, hasUnique ? unique.c_str() : nullptr,
                                      e->typeText ? type.c_str() : nullptr, dbKind, parentHandle);
  kdbWriteFreetext(handle, 2, e->valueText);
  // Only unresolved functions that are not unknown get their parameter text, and the text "void"
  // is written as "".
  if (e->kind == DECL_FUNCTION && !resolved && !(e->flags & DFLAG_UNKNOWN) && e->parameterText)
    kdbWriteFreetext(handle, 4, strCmp(e->parameterText, "void") == 0 ? "" : e->parameterText);
  if (e->kind == DECL_MACRO) kdbWriteFreetext(handle, 4, e->parameterText);
  // Each exception set is written to its free-text slot and then freed, and the field is cleared
  // so that no later call meets it again.
  if (e->allowedExceptions) {
    kdbWriteFreetext(handle, 1, joined(e->allowedExceptions).c_str());
    declDelete(e->allowedExceptions, "decl_kdbEntity");
    e->allowedExceptions = nullptr;
  }
  if (e->thrownExceptions) {
    kdbWriteFreetext(handle, 6, joined(e->thrownExceptions).c_str());
    declDelete(e->thrownExceptions, "decl_kdbEntity");
    e->thrownExceptions = nullptr;
  }
  // The exception-spec flag is written as an empty text in slot 3.
  if (e->flags & DFLAG_EXCEPTION_SPEC) kdbWriteFreetext(handle, 3, "");
  decl_setHandle(e, handle);

  // Passing true leaves the graph indices for the block below.
  writeClassMetrics(handle, dbKind, e->metrics, true);
  if (e->cgraph) {
    writeGraphMetric(handle, dbKind, 30, e->cgraph->GetPathCount());
    writeGraphMetric(handle, dbKind, 40, e->cgraph->GetKnots());
    // The order matters. Path count and knots are read from the whole graph, while complexity and
    // the min and max knots are read after RemovePrimitives.
    e->cgraph->RemovePrimitives();
    writeGraphMetric(handle, dbKind, 39, e->cgraph->GetComplexity());
    int minKnots = 0, maxKnots = 0;
    e->cgraph->GetMinMaxKnots(&minKnots, &maxKnots);
    writeGraphMetric(handle, dbKind, 44, minKnots);
    writeGraphMetric(handle, dbKind, 41, maxKnots);
  }

  // The trace shows the kind's long name and the entity's long name or its shown name. Optional
  // switches add the type, the ids and the parent.
  if (G().traceKdb) {
    std::printf("Decl: KDB %s '%s'", kdbKindLongname(dbKind), e->longname ? e->longname : shownName(e));
    if (G().traceType && e->typeText) std::printf(" '%s'", type.c_str());
    if (G().traceHandle) std::printf("[%lu]", e->id);
    if (G().traceParent && e->parent) {
      std::printf(" (%s)", shownName(e->parent));
      if (G().traceHandle) std::printf("[%lu]", e->parent->id);
    }
    std::printf("\n");
  }
}

// Skips references with no database kind, and references to locals or parameters when their
// reference switches are off. Both ends are written on demand before the reference.
void decl_writeReference(CDeclFile* file, const CDeclRef* r) {
  const int dbKind = decl_dbRefKind(r);
  if (!dbKind) return;
  if (r->to->kind == DECL_LOCAL_VARIABLE && !G().localReferences) return;
  if ((r->to->kind == DECL_PARAMETER || r->to->kind == DECL_PARAMETER_OPTIONAL) && !G().parameterReferences) return;
  if (!r->from->dbHandle) decl_kdbEntity(file, r->from);
  if (!r->to->dbHandle) decl_kdbEntity(file, r->to);
  // An end whose entity kind comes out 0 leaves no handle. For example, a reference to a parameter
  // when parameterReferences is on but parameterDefinitions is off is dropped here.
  if (!r->from->dbHandle || !r->to->dbHandle) return;
  kdbWriteReference(r->from->dbHandle, r->to->dbHandle, dbKind, r->line, r->column, nullptr, 0);
  if (G().traceKdb) {
    std::printf("Decl: KDB %s '%s'", kdbKindLongname(dbKind), shownName(r->from));
    if (G().traceHandle) std::printf(" [%lu]", r->from->id);
    std::printf(" -> '%s'", shownName(r->to));
    if (G().traceHandle) std::printf(" [%lu]", r->to->id);
    if (G().traceLine)
      std::printf("  [%lu,%lu]", static_cast<unsigned long>(r->line), static_cast<unsigned long>(r->column));
    std::printf("\n");
  }
}

// The file's references are written in recorded order, then its inactive ranges, then its macro
// expansions. decl_writeFiles calls this between kdbWriteFileBegin and kdbWriteFileEnd.
void decl_writeFileContents(CDeclFile* file) {
  for (const CDeclRef* r : file->references) decl_writeReference(file, r);
  for (const CDeclInactive& range : file->inactiveRanges) kdbWriteInactive(range.first, range.last);
  for (const DeclMacroExpansion* m : file->macroExpansions)
    kdbWriteMacroExpansion(m->name, m->text, m->line, m->column);
}

// The pending list is taken by swap, so files queued while this runs wait for the next call. A
// file is written only when it has the write flag and a file entity. After each of these,
// decl_clearHandles(1) runs even if the file handle came back null. Every non-cached pending file
// is released, whether or not it was written. The result is always 0.
int decl_writeFiles() {
  std::vector<CDeclFile*> pending;
  pending.swap(G().pending);
  for (CDeclFile* f : pending) {
    if (f->write && f->fileEntity) {
      // A file gets the header kind when it has an includer, is marked as a header, or any file is
      // still open; otherwise it gets the code kind. For example, a main source written after all
      // files have closed is kCodeFile.
      const int kind = (f->includer || f->isHeader || !G().files.empty()) ? kHeaderFile : kCodeFile;
      kdbWriteSetLexing(G().commentAssociation);
      // The entity's long name is preferred, which decl_fileBegin sets to the full path.
      const char* path = f->fileEntity->longname ? f->fileEntity->longname : f->path;
      KdbWEntity* handle = kdbWriteFileBegin(path, nullptr, kind, kDialectCpp, f->library);
      decl_setHandle(f->fileEntity, handle);
      // A null file handle skips the metrics, the contents and kdbWriteFileEnd.
      if (handle) {
        writeClassMetrics(handle, kind, f->fileEntity->metrics, false);
        decl_writeFileContents(f);
        kdbWriteFileEnd();
      }
      decl_clearHandles(1);
    }
    if (!f->cached) decl_releaseFile(f);
  }
  return 0;
}
