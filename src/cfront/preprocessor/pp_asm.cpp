/*
 * Connects the driver to an assembler analyzer. kencAsmProjectCreate wraps an Asm::Project for a
 * named dialect in AsmProject, whose setters forward the driver's options and whose Analyze runs
 * the analyzer on one file. During Analyze, a fresh PP_AsmMessage turns file, line and
 * missing-include messages into progress callbacks, while the one AsmRecordWriter from
 * decl_assemblerSink writes files, entities, references, inactive ranges and macro expansions into
 * the database. BeginFile and Entity keep each written handle in the entity's data slot, so a
 * reference can be written only after its scope and its entity were.
 */
#include "cfront/preprocessor/pp_asm.h"

#include <vector>

#include "cfront/kenc_host.h"
#include "cfront/preprocessor/pp_internal.h"
#include "kdb/write/kdb_writer.h"
#include "util/memory/mem.h"

namespace {

constexpr int kDialectCpp = 5;
constexpr int kProgressStep = 100;  // lines between two progress messages

// The handle of the written entity kept with an assembler entity.
KdbWEntity* handle(const Asm::Entity* entity) {
  // A null entity, or one whose stored handle is null (a failed write), yields null, and Reference
  // then drops the reference.
  return entity ? static_cast<KdbWEntity*>(entity->GetData()) : nullptr;
}

// The assembler project behind the driver's interface.
class AsmProject : public KencAsmProject {
 public:
  // The wrapper takes sole ownership of the analyzer project, which lives as long as the
  // unique_ptr the factory returns.
  explicit AsmProject(std::unique_ptr<Asm::Project> project) : project_(std::move(project)) {}

  void SetSaveMacroExpansionText(int flag) override { project_->SetSaveMacroExpansionText(flag); }
  void SetLazyInclude(int flag) override { project_->SetLazyInclude(flag); }
  void SetNoCaseInclude(int flag) override { project_->SetNoCaseInclude(flag); }
  void SetSystemAsUserInclude(int flag) override { project_->SetSystemAsUserInclude(flag); }
  void SetSearchReplace(const std::vector<std::string>& searches, const std::vector<std::string>& replaces) override {
    std::vector<const char*> s, r;
    // Pairs are taken up to the shorter list, so three searches with two replaces pass two pairs
    // and the third search is dropped.
    for (size_t i = 0; i < searches.size() && i < replaces.size(); ++i) {
      s.push_back(searches[i].c_str());
      r.push_back(replaces[i].c_str());
    }
    project_->SetSearchReplace(static_cast<int>(s.size()), s.data(), r.data());
  }
  void AddIncludePath(const std::string& text) override { project_->AddIncludePath(text.c_str()); }
  void AddProjectFile(const std::string& path) override { project_->AddProjectFile(path.c_str()); }
  void Analyze(const std::string& path) override {
    // A new sink per analysed file, so its file name, line mark and counters start from zero each
    // time; the record writer is the shared one.
    PP_AsmMessage message;
    project_->Analyze(Asm::File(path.c_str(), 8), &message, decl_assemblerSink());
  }

 private:
  std::unique_ptr<Asm::Project> project_;
};

}  // namespace

// ---- PP_AsmMessage

void PP_AsmMessage::ErrorMissingInclude(int line, int /*column*/, const Asm::File* includer, const char* name) {
  // The column is not reported, and a missing include with no includer is reported with a null
  // path.
  kencMsgMissingInclude(includer ? includer->GetPath() : nullptr, line, name);
}

void PP_AsmMessage::InfoBeginFile(const char* path) {
  name_ = path ? path : "";
  lineMark_ = 0;
  ++depth_;
  // begun_ counts every file begun by this sink; the first is the file Analyze was called on,
  // which always counts as analysed.
  bool analysed = begun_++ == 0;
  // A project file read as an include is analysed here: the per-file loop
  // passes over it later.
  if (PpFileRecord* r = begun_ > 1 ? pp_tableRecord(name_) : nullptr) {
    r->header = 1;
    if (!r->done) {
      r->done = 1;
      ++g_pp.filesDone;
      analysed = true;
    }
  }
  Progress(analysed);
}

void PP_AsmMessage::InfoEndFile(const char* previous) {
  name_ = previous ? previous : "";
  --depth_;
}

void PP_AsmMessage::InfoLine(int line) {
  if (line < lineMark_ + kProgressStep) return;
  lineMark_ += kProgressStep;
  Progress(false);
}

void PP_AsmMessage::Progress(bool analysed) const {
  if (g_pp.cancelled) return;
  // The share of files done, 1.0 when the total is zero so no division by zero happens: 3 of 12
  // files gives 0.25.
  const float fraction =
      g_pp.filesTotal == 0 ? 1.0f : static_cast<float>(g_pp.filesDone) / static_cast<float>(g_pp.filesTotal);
  if (analysed) kencMsgAnalyze(name_.c_str(), lineMark_, fraction);
  else kencMsgParseLine(name_.c_str(), lineMark_, fraction);
}

// ---- AsmRecordWriter

int asmDatabaseEntityKind(const Asm::Entity* entity) {
  // The entity must not be null; for a procedure the unresolved flag wins over the global flag.
  const bool global = entity->IsGlobal() != 0;
  const bool unresolved = entity->IsUnresolved() != 0;
  switch (entity->GetKind()) {
    case Asm::EntityKind::File: return 418;
    case Asm::EntityKind::HeaderFile: return 432;
    case Asm::EntityKind::Label: return global ? 422 : 423;
    case Asm::EntityKind::Macro: return unresolved ? 433 : 424;
    case Asm::EntityKind::MacroFunctional: return 425;
    case Asm::EntityKind::Parameter: return 426;
    case Asm::EntityKind::Procedure: return unresolved ? 431 : global ? 419 : 420;
    case Asm::EntityKind::Section: return 427;
    case Asm::EntityKind::Symbol: return global ? 428 : 429;
    case Asm::EntityKind::UnknownFile: return 328;
    // Every entity kind not listed, and any flag combination not tested, falls to this kind.
    default: return 430;
  }
}

// The kind is compared against the analyzer's reference-kind constants; any other value falls to
// the default kind.
int asmDatabaseReferenceKind(int kind) {
  switch (kind) {
    case Asm::ReferenceKind::Call: return 519;
    case Asm::ReferenceKind::Declare: return 527;
    case Asm::ReferenceKind::Define: return 533;
    case Asm::ReferenceKind::End: return 543;
    case Asm::ReferenceKind::InactiveUse: return 557;
    case Asm::ReferenceKind::Include: return 559;
    default: return 585;
  }
}

void AsmRecordWriter::BeginFile(Asm::Entity* file) {
  if (!file) return;
  // The file record's kind is chosen here and not by asmDatabaseEntityKind, with header files and
  // every other kind told apart.
  const int kind = file->GetKind() == Asm::EntityKind::HeaderFile ? 421 : 418;
  // The handle stored with the file lets references scoped to this file find it.
  file->SetData(kdbWriteFileBegin(file->GetLongname(), nullptr, kind, kDialectCpp, nullptr));
}

void AsmRecordWriter::EndFile() { kdbWriteFileEnd(); }

void AsmRecordWriter::Entity(Asm::Entity* entity) {
  if (!entity) return;
  const int kind = asmDatabaseEntityKind(entity);
  KdbWEntity* written =
      kdbWriteEntity(entity->GetName(), entity->GetLongname(), nullptr, entity->GetTypeText(), kind, nullptr);
  // The handle is stored even when null, so a failed write leaves the entity without a handle and
  // every reference to it is dropped.
  entity->SetData(written);
  if (!written) return;
  if (const char* value = entity->GetValueText()) kdbWriteFreetext(written, 2, value);
  if (kind == 425) {
    // The argument text is owned by the caller and freed here; a missing text is written as an
    // empty string.
    char* parameters = entity->GetArgumentText();
    kdbWriteFreetext(written, 4, parameters ? parameters : "");
    if (parameters) memFree(parameters, "GetArgumentText");
  }
}

void AsmRecordWriter::Inactive(int first, int last) { kdbWriteInactive(first, last); }

void AsmRecordWriter::MacroExpansion(const char* name, const char* text, int line, int column) {
  kdbWriteMacroExpansion(name, text, line, column);
}

void AsmRecordWriter::Reference(Asm::Reference* reference) {
  if (!reference) return;
  KdbWEntity* scope = handle(reference->Scope());
  KdbWEntity* entity = handle(reference->Entity());
  if (!scope || !entity) return;
  // Both ends must have a handle; the column is passed one less than the analyzer's.
  kdbWriteReference(scope, entity, asmDatabaseReferenceKind(reference->Kind()), reference->Line(),
                    reference->Column() - 1, nullptr, 0);
}

AsmRecordWriter* decl_assemblerSink() {
  // A function-local static: made on the first call, the same object on every call, alive to the
  // end of the process.
  static AsmRecordWriter writer;
  return &writer;
}

std::unique_ptr<KencAsmProject> kencAsmProjectCreate(const std::string& dialect) {
  std::unique_ptr<Asm::Project> project = Asm::CreateAssemblerProject(dialect.c_str());
  // An unknown dialect yields null rather than a wrapper around nothing.
  if (!project) return nullptr;
  return std::make_unique<AsmProject>(std::move(project));
}
