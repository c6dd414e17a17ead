/*
 * Gives the message and record sinks their default behaviour. Message handlers only trace to
 * stdout when the kenasm:message debug flag is set. The record side gathers one group per file:
 * StartFile opens a group and stacks the enclosing one, and the Add methods append to the open
 * group. Flush takes the group off, delivers it through Deliver when it keeps references, and
 * restores the enclosing group. Deliver sends the callbacks in a fixed order, framed by BeginFile
 * and EndFile, with tracing under kenasm:record.
 */
#include "asm/asm_record.h"

#include <cstdio>
#include <unordered_set>

#include "util/system/debug.h"
#include "util/system/fil.h"

namespace Asm {

namespace {

// Set through debugFlagLookup by the Message and Record constructors, and shared by every
// instance.
int g_traceMessage = 0;
int g_traceRecord = 0;

// EntityKindName indexes this array by kind, so its entries must follow the EntityKind values in
// order up to UnknownFile.
const char* const kEntityKindNames[] = {"File",      "HeaderFile", "Label",   "Macro",
                                        "MacroFunctional", "Parameter", "Procedure", "Section",
                                        "Symbol",    "Unknown",    "UnknownFile"};

// Traces an entity as "Record <kind> '<name>'".
void traceEntity(const Asm::Entity* entity) {
  const char* word = EntityKindName(entity->GetKind());
  if (word) std::printf("Record %s '%s'\n", word, entity->GetName());
  else std::printf("Record %d '%s'\n", entity->GetKind(), entity->GetName());
}

void traceReference(const Asm::Reference* reference) {
  std::printf("Record '%s' ", reference->Scope()->GetName());
  const char* word = ReferenceKindName(reference->Kind());
  if (word) std::fputs(word, stdout);
  else std::printf("%d", reference->Kind());
  std::printf(" '%s' [%d,%d]\n", reference->Entity()->GetName(), reference->Line(), reference->Column());
}

}  // namespace

const char* EntityKindName(int kind) {
  // Out-of-range kinds give null, and the tracers then print the number.
  return kind >= 0 && kind <= EntityKind::UnknownFile ? kEntityKindNames[kind] : nullptr;
}

const char* ReferenceKindName(int kind) {
  switch (kind) {
    case ReferenceKind::Call: return "Call";
    case ReferenceKind::Declare: return "Declare";
    case ReferenceKind::Define: return "Define";
    case ReferenceKind::End: return "End";
    case ReferenceKind::Include: return "Include";
    case ReferenceKind::Use: return "Use";
    default: return nullptr;
  }
}

// ---- Entity

Entity::Entity(const char* text, int kind) : kind_(kind) {
  const char* t = text ? text : "";
  // File entities take filNameBase's result as their name (empty when it is null) and keep the
  // full text as their long name. Other kinds have no long name, so GetLongname gives null for
  // them.
  if (kind == EntityKind::File || kind == EntityKind::HeaderFile) {
    const char* base = filNameBase(t);
    name_ = base ? base : "";
    longName_ = t;
    hasLongName_ = true;
  } else {
    name_ = t;
  }
}

Entity::~Entity() = default;

const char* Entity::GetLongname() const { return hasLongName_ ? longName_.c_str() : nullptr; }
const char* Entity::GetValueText() const { return nullptr; }
char* Entity::GetArgumentText() const { return nullptr; }
const char* Entity::GetTypeText() const { return nullptr; }
int Entity::IsGlobal() const { return global_; }
int Entity::GetKind() const { return kind_; }
int Entity::IsUnresolved() const { return unresolved_; }
void Entity::SetGlobal() { global_ = 1; }
void Entity::SetKind(int kind) { kind_ = kind; }
void Entity::ClearGlobal() { global_ = 0; }

// ---- Message

Message::Message() { debugFlagLookup("kenasm", "message", DEBUG_TYPE_BOOL, &g_traceMessage); }

void Message::ErrorBadDirectiveFormat(int line, const char* directive) {
  if (g_traceMessage)
    std::printf("Message: ErrorBadDirectiveFormat '%s' at line %d\n", directive ? directive : "", line);
}

void Message::ErrorMissingInclude(int line, int /*column*/, const File* includer, const char* name) {
  if (!g_traceMessage) return;
  std::printf("Message: ErrorMissingInclude '%s'", name ? name : "");
  // The includer's path and line are shown only when the includer is known; the column is not
  // used.
  if (includer) std::printf(" [%s, %d]", includer->GetPath(), line);
  std::fputc('\n', stdout);
}

void Message::InfoBeginFile(const char* path) {
  if (g_traceMessage) std::printf("Message: InfoBeginFile '%s'\n", path ? path : "");
}

void Message::InfoEndFile(const char* previous) {
  if (!g_traceMessage) return;
  std::fputs("Message: InfoEndFile", stdout);
  if (previous) std::printf(" previous file = '%s'", previous);
  std::fputc('\n', stdout);
}

void Message::InfoLine(int /*line*/) {}

// ---- Record

Record::Record() { debugFlagLookup("kenasm", "record", DEBUG_TYPE_BOOL, &g_traceRecord); }

Record::~Record() = default;

// Deliver calls these callbacks, and here they do nothing.
void Record::BeginFile(Asm::Entity* /*file*/) {}
void Record::EndFile() {}
void Record::Entity(Asm::Entity* /*entity*/) {}
void Record::Inactive(int /*first*/, int /*last*/) {}
void Record::MacroExpansion(const char* /*name*/, const char* /*text*/, int /*line*/, int /*column*/) {}
void Record::Reference(Asm::Reference* /*reference*/) {}

void Record::StartFile(Asm::Entity* file, int keepReferences) {
  // The enclosing group is saved, so an included file's group is delivered by Flush before its
  // includer's.
  if (open_.file) saved_.push_back(std::move(open_));
  open_ = OpenFile{};
  open_.file = file;
  // Without keepReferences the group has no reference list: AddReference drops its references and
  // Flush delivers nothing for it.
  if (keepReferences) open_.references = std::make_unique<std::vector<std::unique_ptr<Asm::Reference>>>();
}

void Record::AddReference(std::unique_ptr<Asm::Reference> reference) {
  // A reference must name both of its entities to be delivered.
  if (open_.references && reference && reference->Scope() && reference->Entity())
    open_.references->push_back(std::move(reference));
}

void Record::AddInactive(int first, int last) {
  // With no file open, the range is dropped.
  if (open_.file) open_.inactive.emplace_back(first, last);
}

void Record::AddMacroExpansion(const char* name, const char* text, int line, int column) {
  if (open_.file) open_.expansions.emplace_back(name, text, line, column);
}

void Record::Flush() {
  // The group is taken off first, so that no file is open while it is
  // delivered; the enclosing file comes back afterwards.
  OpenFile group = std::move(open_);
  open_ = OpenFile{};
  // A group without a reference list or a file is dropped together with its ranges and expansions.
  if (group.references && group.file) Deliver(group);
  if (!saved_.empty()) {
    open_ = std::move(saved_.back());
    saved_.pop_back();
  }
}

void Record::Deliver(OpenFile& group) {

  if (g_traceRecord) std::printf("Record BeginFile '%s'\n", group.file->GetName());
  // Seeding the set with the file keeps it from being sent again through Entity after BeginFile.
  std::unordered_set<const Asm::Entity*> delivered{group.file};
  BeginFile(group.file);
  for (const std::unique_ptr<Asm::Reference>& reference : *group.references) {
    // Each entity goes out once, just before its first reference: for references P to X, P to Y
    // and Q to X the order is P, X, reference, Y, reference, Q, reference.
    for (Asm::Entity* entity : {reference->Scope(), reference->Entity()}) {
      if (!delivered.insert(entity).second) continue;
      if (g_traceRecord) traceEntity(entity);
      Entity(entity);
    }
    if (g_traceRecord) traceReference(reference.get());
    Reference(reference.get());
  }
  // The references are freed before the ranges and expansions are delivered.
  group.references.reset();
  for (const auto& [first, last] : group.inactive) {
    if (g_traceRecord) std::printf("Record Inactive [' %d,%d]\n", first, last);
    Inactive(first, last);
  }
  for (const Expansion& e : group.expansions) {
    if (g_traceRecord)
      std::printf("Record MacroExpansion[%d,%d] '%s' = '%s'\n", e.GetLine(), e.GetColumn(), e.GetName(),
                  e.GetText());
    MacroExpansion(e.GetName(), e.GetText(), e.GetLine(), e.GetColumn());
  }
  if (g_traceRecord) std::puts("Record EndFile");
  EndFile();
}

}  // namespace Asm
