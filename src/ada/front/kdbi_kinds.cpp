// The Ada entity and reference kinds the database writer gives declarations
// and relations: which declarations and relations are written at all, and
// under which Ada kind of the language profile's tables.
#include <cstring>
#include <string>

#include "ada/decl/al.h"
#include "ada/front/cnt.h"
#include "ada/front/kdbi.h"
#include "util/text/str.h"

namespace ada {
namespace {

// Chains of base types, other views and parents are followed at most this
// far, so that a damaged store never makes the writer loop.
constexpr int kKindDepthLimit = 32;

// The store set by kdbiStoreSet. Each helper asks for it again on every call, so a store set later
// is seen on the next call.
ALStore* kindStore() { return kdbiStoreGet(); }

// Inclusive range test on the kind code, and a null declaration is in no range. For example, kind
// 36 is in 34..37 and kind 38 is not.
bool kindIn(const DeclEntity* d, int first, int last) { return d && d->kind >= first && d->kind <= last; }

// The name is matched case-insensitively, so "OTHERS" counts too. Such exceptions get their own
// kind in kindOf and are never written as declared-in children in kindDeclaredIn.
bool kindIsOthersException(const DeclEntity* d) {
  return d && d->kind == DK_EXCEPTION && d->name && strICmp(d->name, "others") == 0;
}

// Declarations whose children are global when they are: packages, protected
// and task units, types with components or literals, variants, components,
// discriminants and objects.
bool kindChildrenGlobal(const DeclEntity* d) {
  // A null declaration has no global children.
  if (!d) return false;
  switch (d->kind) {
    case 30: case 42: case 46: case 50: case 54: case 63: case 64: case 77:
    case 86: case 87: case 88: case 92: case 93:
      return true;
    default:
      return false;
  }
}

// An operator symbol, with or without its double quotes.
bool kindIsOperatorName(const char* name) {
  // Quotes are stripped only when the name has at least two characters and both ends are quotes.
  // So "\"+\"" becomes "+", while "\"\"" becomes empty and is not an operator. Symbols compare
  // exactly and word operators ignore case, so "MOD" counts.
  if (!name) return false;
  std::string n = name;
  if (n.size() >= 2 && n.front() == '"' && n.back() == '"') n = n.substr(1, n.size() - 2);
  static const char* const kExact[] = {"=", "/=", "<", "<=", ">", ">=", "+", "-", "&", "*", "/", "**"};
  for (const char* op : kExact)
    if (n == op) return true;
  static const char* const kWords[] = {"rem", "mod", "abs", "not", "and", "or", "xor"};
  for (const char* op : kWords)
    if (strICmp(n.c_str(), op) == 0) return true;
  return false;
}

DeclEntity* kindSpecOf(const DeclEntity* body) {
  // Stays null when the store finds no spec, so callers see null for a body without a declaration.
  DeclEntity* spec = nullptr;
  alSpecOf(kindStore(), body, &spec);
  return spec;
}

// The spec a body completes; for a subunit, the spec of the stub it
// completes.
DeclEntity* kindBodySpec(const DeclEntity* body) {
  // A subunit's spec is the spec of its stub. The result is null when either the stub or the
  // stub's spec is missing.
  if (alIsSubunit(kindStore(), body)) {
    DeclEntity* stub = nullptr;
    alSubunitStub(kindStore(), body, &stub);
    return stub ? kindSpecOf(stub) : nullptr;
  }
  return kindSpecOf(body);
}

// Picks the global or the local id of a pair, e.g. kindGL(true, 4140, 4141) is 4140.
int kindGL(bool global, int g, int l) { return global ? g : l; }

// A derived-type or subtype full view is replaced by its base. A missing full view counts as kind
// 1 and falls to the default base 4185. Tagged private types ignore the full view. Untagged ones
// add 1 when limited, e.g. a limited type whose full view has kind 54 gives 4164 + 1 = 4165.
int kindPrivateType(DeclEntity* c, int allowAbstract) {
  ALStore* store = kindStore();
  DeclEntity* full = nullptr;
  alOtherView(store, c, &full);
  if (full && (full->kind == DK_DERIVED_TYPE || full->kind == DK_SUBTYPE)) {
    DeclEntity* base = nullptr;
    alBaseType(store, full, &base);
    full = base;
  }
  const int view = full ? full->kind : 1;
  const bool limited = acFlag(c, DF_LIMITED);
  if (acFlag(c, DF_TAGGED)) {
    // Abstract kinds are given only when the caller allows them; otherwise an abstract tagged type
    // takes the plain tagged pair.
    if (acFlag(c, DF_ABSTRACT) && allowAbstract) return limited ? 4106 : 4105;
    return limited ? 4157 : 4156;
  }
  int base = 4185;
  switch (view) {
    case 46: base = 4152; break;
    case 54: base = 4164; break;
    case 58: base = 4170; break;
    case 59: case 60: base = 4174; break;
    case 64: base = 4182; break;
    case 77: base = 4189; break;
    case 61: base = 4178; break;
    default: break;
  }
  return base + (limited ? 1 : 0);
}

// Unresolved external and external objects take fixed kinds before any type lookup. Otherwise the
// type is followed to its base, and for an array type on to its component type. So an array of
// task objects gets the same kinds as a single task object.
int kindObject(DeclEntity* c, bool global) {
  if (acFlag(c, DF_UNRESOLVED_EXTERNAL)) return 4194;
  if (acFlag(c, DF_EXTERNAL)) return 4138;
  ALStore* store = kindStore();
  DeclEntity* typed = nullptr;
  alTyped(store, c, &typed);
  DeclEntity* type = nullptr;
  alBaseType(store, typed, &type);
  if (type && type->kind == DK_ARRAY_TYPE) {
    DeclEntity* component = nullptr;
    alTyped(store, type, &component);
    // Keeps the array type when no component type is found.
    if (component) type = component;
  }
  if (type && type->kind == DK_TASK_TYPE_SPEC) return kindGL(global, 4160, 4161);
  if (type && type->kind == DK_PROTECTED_TYPE_SPEC) return kindGL(global, 4148, 4149);
  return kindGL(global, 4137, 4139);
}

int kindOf(DeclEntity* c, int global, int allowAbstract, int context, int depth) {
  // Implicit and unwritten declarations get 0. So does any chain deeper than kKindDepthLimit,
  // which ends recursion through bases and other views.
  if (!c || acFlag(c, DF_IMPLICIT) || c->origin == DO_UNWRITTEN || depth > kKindDepthLimit) return 0;
  ALStore* store = kindStore();
  // Derived types and subtypes take their base's kind, passing their own abstract flag as
  // allowAbstract. A missing, self, unknown or "_undefined_type" base falls back to 4166/4167.
  if (c->kind == DK_DERIVED_TYPE || c->kind == DK_SUBTYPE) {
    DeclEntity* base = nullptr;
    alBaseType(store, c, &base);
    if (base && base != c && base->kind != DK_UNKNOWN && !(base->name && std::strcmp(base->name, "_undefined_type") == 0))
      return kindOf(base, global, acFlag(c, DF_ABSTRACT) ? 1 : 0, context, depth + 1);
    return kindGL(global, 4166, 4167);
  }
  // For a body, the caller's global flag is replaced by what the enclosing unit of its spec says.
  // A subunit without a spec is local, and a plain body without a spec keeps the caller's flag.
  if (alIsBody(store, c)) {
    DeclEntity* spec = kindBodySpec(c);
    if (!spec && alIsSubunit(store, c)) global = 0;
    if (spec) {
      DeclEntity* unit = nullptr;
      alEnclosingUnit(store, spec, &unit);
      if (unit) global = kindChildrenGlobal(unit) ? 1 : 0;
    }
  }
  const bool g = global != 0;
  const bool op = kindIsOperatorName(c->name);
  switch (c->kind) {
    case 3: return 4116;
    // Under a protected spec parent this kind takes 4117, like kind 8.
    case 7: return c->parent && c->parent->kind == DK_PROTECTED_SPEC ? 4117 : 4116;
    case 8: return 4117;
    case 9: {
      DeclEntity* type = nullptr;
      alTyped(store, c, &type);
      // Only declarations typed by an enumeration type are written; others give 0.
      return type && type->kind == DK_ENUM_TYPE ? 4118 : 0;
    }
    case 10:
      if (kindIsOthersException(c)) return 4120;
      return kindGL(g, 4119, 4121);
    case 12: return 4122;
    case 13: case 14: case 15: return 4125;
    case 16: case 17: case 18: return 4143;
    case 19:
      if (acFlag(c, DF_UNRESOLVED_EXTERNAL)) return 4193;
      if (acFlag(c, DF_EXTERNAL)) return 4124;
      if (acFlag(c, DF_GENERIC)) return kindGL(g, 4129, 4130);
      if (acFlag(c, DF_ABSTRACT)) return g ? (op ? 4099 : 4097) : (op ? 4100 : 4098);
      return g ? (op ? 4127 : 4125) : (op ? 4128 : 4126);
    // Written only when asked for in the DR_RENAMES context; otherwise 0.
    case 20: case 21: return context == DR_RENAMES ? 4125 : 0;
    case 22: case 23: case 24:
      if (acFlag(c, DF_EXTERNAL)) return 4124;
      // Bodies read the generic flag from the spec they complete, not from themselves.
      if (acFlag(kindBodySpec(c), DF_GENERIC)) return kindGL(g, 4129, 4130);
      return g ? (op ? 4127 : 4125) : (op ? 4128 : 4126);
    case 26: return 4136;
    case 29: case 90: {
      DeclEntity* deferred = nullptr;
      alOtherViewRel(store, c, &deferred);
      // Any other view found through the relation gives 4115 at any level.
      if (deferred) return 4115;
      return kindGL(g, 4113, 4114);
    }
    case 30:
      if (acFlag(c, DF_FORMAL)) return kindGL(g, 4140, 4141);
      if (acFlag(c, DF_GENERIC)) return kindGL(g, 4131, 4132);
      return kindGL(g, 4140, 4141);
    case 31: case 32: case 33:
      if (acFlag(kindBodySpec(c), DF_GENERIC)) return kindGL(g, 4131, 4132);
      return kindGL(g, 4140, 4141);
    case 34: case 35: case 36: case 37: return 4142;
    case 38:
      if (acFlag(c, DF_UNRESOLVED_EXTERNAL)) return 4195;
      if (acFlag(c, DF_EXTERNAL)) return 4144;
      if (acFlag(c, DF_GENERIC)) return kindGL(g, 4133, 4134);
      if (acFlag(c, DF_ABSTRACT)) return kindGL(g, 4101, 4102);
      return kindGL(g, 4143, 4145);
    case 39: case 40: case 41:
      if (acFlag(c, DF_EXTERNAL)) return 4144;
      if (acFlag(kindBodySpec(c), DF_GENERIC)) return kindGL(g, 4133, 4134);
      return kindGL(g, 4143, 4145);
    case 42: case 43: case 44: case 45: return kindGL(g, 4146, 4147);
    case 46: case 47: case 48: case 49: return kindGL(g, 4150, 4151);
    case 50: case 51: case 52: case 53: return kindGL(g, 4158, 4159);
    case 54: case 55: case 56: case 57: return kindGL(g, 4162, 4163);
    case 58: return kindGL(g, 4168, 4169);
    case 59: case 60: return kindGL(g, 4172, 4173);
    case 61: return kindGL(g, 4176, 4177);
    case 64: return kindGL(g, 4180, 4181);
    case 65: case 66: case 72: case 73: return kindGL(g, 4166, 4167);
    case 67: case 68: case 69: case 70: return 4166;
    case 71: {
      DeclEntity* other = nullptr;
      alOtherView(store, c, &other);
      // Takes the kind of the other view, with abstract kinds allowed, unless that view is missing
      // or also incomplete.
      if (other && other->kind != DK_INCOMPLETE_TYPE) return kindOf(other, global, 1, context, depth + 1);
      return 4166;
    }
    case 74: return 4184;
    case 75: return kindPrivateType(c, allowAbstract);
    case 76:
      if (acFlag(c, DF_ABSTRACT) && allowAbstract) return kindGL(g, 4103, 4104);
      return kindGL(g, 4154, 4155);
    case 77:
      // Untagged ones get 4187/4188; only tagged ones reach the abstract and tagged pairs.
      if (!acFlag(c, DF_TAGGED)) return kindGL(g, 4187, 4188);
      if (acFlag(c, DF_ABSTRACT) && allowAbstract) return kindGL(g, 4103, 4104);
      return kindGL(g, 4154, 4155);
    case 84: case 85: return 4191;
    case 88: return acFlag(c, DF_IN_PRIVATE) ? 4108 : 4107;
    case 89: return acFlag(c, DF_IN_PRIVATE) ? 4110 : 4109;
    case 91: return 4115;
    case 92: return acFlag(c, DF_IN_PRIVATE) ? 4112 : 4111;
    // Object kinds depend on the object's type; see kindObject.
    case 93: return kindObject(c, g);
    default: return 0;
  }
}

// The declared-in kind (relation 110) of child t of d.
int kindDeclaredIn(DeclEntity* d, DeclEntity* t, int depth) {
  // A null child or a chain deeper than kKindDepthLimit gives 0.
  ALStore* store = kindStore();
  if (!t || depth > kKindDepthLimit) return 0;
  // Implicit and unknown children, "others" exceptions and children of unresolved external parents
  // are not written as declared-in.
  if (acFlag(t, DF_IMPLICIT) || t->kind == DK_UNKNOWN || t->kind == DK_UNKNOWN_UNIT || kindIsOthersException(t) ||
      acFlag(d, DF_UNRESOLVED_EXTERNAL))
    return 0;
  const bool file = d && d->kind == DK_COMPILATION;
  // Copies get 8218 when the parent is the compilation and 8217 otherwise. Instances, specs and
  // bodies below use the same file/non-file split.
  if (t->origin == DO_COPY) return file ? 8218 : 8217;
  if (acFlag(t, DF_FORMAL)) return 8215;
  // Kinds 34-37 and discriminants are answered for their parent, one level deeper, so they share
  // the kind of the declaration they belong to.
  if ((kindIn(t, 34, 37) || t->kind == DK_DISCRIMINANT) && t->parent)
    return kindDeclaredIn(d, t->parent, depth + 1);
  if (t->kind == DK_INCOMPLETE_TYPE) return 8216;
  // A private-part type gets 8219 when its other view is a private type, else 8212.
  if (alIsType(store, t) && acFlag(t, DF_IN_PRIVATE)) {
    DeclEntity* other = nullptr;
    alOtherView(store, t, &other);
    return alIsPrivateType(store, other) ? 8219 : 8212;
  }
  // A private-part constant gets 8219 only when its other view is a deferred constant.
  if (alIsConstant(store, t) && acFlag(t, DF_IN_PRIVATE)) {
    DeclEntity* other = nullptr;
    alOtherViewRel(store, t, &other);
    return other && other->kind == DK_DEFERRED_CONSTANT ? 8219 : 8212;
  }
  if (alIsSpec(store, t)) {
    if (alIsInstance(store, t)) return file ? 8218 : 8217;
    return file ? 8221 : 8220;
  }
  // Declarations that are neither spec nor body get 8212, and stubs get 8222 whatever their
  // parent.
  if (!alIsBody(store, t)) return 8212;
  if (alIsStub(store, t)) return 8222;
  if (!alIsInstance(store, t)) return file ? 8214 : 8213;
  return file ? 8218 : 8217;
}

}  // namespace

int kdbi_KindOf(DeclEntity* decl, int global, int allowAbstract, int context) {
  // Public entry; the recursion depth starts at 0.
  return kindOf(decl, global, allowAbstract, context, 0);
}

int kdbi_RefKindOf(DeclEntity* from, const DeclRef* ref, DeclEntity* target) {
  // Loop blocks and exception handlers are never reference targets, whatever the relation.
  if (!ref || !target || target->kind == DK_LOOP_BLOCK || target->kind == DK_HANDLER) return 0;
  ALStore* store = kindStore();
  switch (ref->relation) {
    case 100: return 8193;
    case 104: return 8203;
    case 110: return kindDeclaredIn(from, target, 0);
    case 111: return 8234;
    case 112: return 8238;
    case 113: return 8236;
    case 114: return 8240;
    case 115: return 8242;
    // Written unless the source is an instance and the target is not.
    case 116: return !alIsInstance(store, from) || alIsInstance(store, target) ? 8253 : 0;
    case 117: return 8250;
    case 118: return 8249;
    case 119: return 8254;
    case 122: return 8244;
    // Relations 127 and 128 to a renaming target both take 8269 instead of their own kind.
    case 127: return alIsRenaming(store, target) ? 8269 : 8199;
    case 128: return alIsRenaming(store, target) ? 8269 : 8207;
    case 129: return 8201;
    case 130: return 8209;
    case 131: return 8205;
    case 132: return 8246;
    case 133: return 8260;
    // Copies are not written as targets of 135, and relation 139 likewise skips unresolved
    // external targets.
    case 135: return target->origin == DO_COPY ? 0 : 8257;
    case 138: return 8258;
    case 139: return acFlag(target, DF_UNRESOLVED_EXTERNAL) ? 0 : 8197;
    case 140: return from && from->kind == DK_SUBTYPE ? 8290 : 8288;
    case 142: return 8261;
    case 143: return 8263;
    case 144: return 8267;
    case 145: return 8274;
    case 147: return 8195;
    case 150:
      if (from && from->kind == DK_ENUM_LITERAL) return 0;
      // Enumeration-literal sources are skipped. A non-instance source with a nonzero column gets
      // 8281 and all others get 8283, e.g. column 5 in an ordinary unit gives 8281, column 0 gives
      // 8283.
      return !alIsInstance(store, from) && ref->column != 0 ? 8281 : 8283;
    case 151: return 8285;
    case 152: return 8293;
    case 153: return 8295;
    case 154: return 8297;
    case 155: return 8303;
    case 156: return 8305;
    case 157: return 8307;
    case 158: case 164: return 8275;
    case 159: return 8277;
    case 160: case 165: return 8279;
    case 161: return 8291;
    case 162: return 8301;
    case 163: return 8299;
    // These three relations split by whether the source is a spec.
    case 167: return alIsSpec(store, from) ? 8311 : 8309;
    case 168: return 8313;
    case 169: return alIsSpec(store, from) ? 8317 : 8315;
    case 170: return alIsSpec(store, from) ? 8321 : 8319;
    case 171: return 8265;
    default: return 0;
  }
}

}  // namespace ada
