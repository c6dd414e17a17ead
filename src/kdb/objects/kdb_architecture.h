// Architectures: user-defined named trees kept in the database, each node
// with a name and a free-text definition; templates are trees of the same
// shape without definitions.
//
// Each root is stored as one block holding its whole tree (ARCHITECTURE or
// ARCHITECTURE TEMPLATE), stamped with the snapshot current when written, so
// every snapshot has its own architectures. Payload: version (1, 1), then the
// root's node record: name length and bytes, (architectures only) the
// definition as a packed text field, child count (4), the children's records
// depth first.
//
// The trees of a database state are read once, on first use, and served from
// memory. Every change outside a batch rewrites its root's block; inside a
// batch on the root the block is written once, when the batch ends.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

struct KdbBlock;
struct KdbStore;
struct kdbState;

namespace Kdb {

class Architecture;

// The trees of one database state.
struct ArchitectureSnapshot {
  explicit ArchitectureSnapshot(kdbState* state, KdbStore* sdb);
  ~ArchitectureSnapshot();
  kdbState* state;
  KdbStore* sdb;
  std::map<std::string, std::unique_ptr<Architecture>> architectures;
  std::map<std::string, std::unique_ptr<Architecture>> templates;
  // Roots deleted inside a batch, destroyed when the batch ends.
  std::vector<std::unique_ptr<Architecture>> pending;
};

class Architecture {
 public:
  virtual ~Architecture();
  Architecture(const Architecture&) = delete;
  Architecture& operator=(const Architecture&) = delete;

  Architecture* root;
  Architecture* parent = nullptr;
  std::string name;

  // Queries of the current state; roots in name order.
  static void ListRoots(std::vector<Architecture*>& out);
  static void ListTemplateRoots(std::vector<Architecture*>& out);
  static Architecture* LookupRoot(const std::string& name);
  static Architecture* LookupTemplateRoot(const std::string& name);
  // "a::b::c": a root, its child, that child's child; null when a step fails.
  static Architecture* LookupLongName(const std::string& longName);
  static Architecture* LookupTemplateLongName(const std::string& longName);

  const std::string& Definition() const;
  void LongName(std::string& out) const;
  bool IsTemplate() const;
  void Children(std::vector<Architecture*>& out) const;
  Architecture* GetRoot() const { return root; }
  Architecture* LookupChild(const std::string& name) const;
  // True when node is this node or one of its ancestors.
  bool InTree(const Architecture* node) const;

  static Architecture* NewRoot(const std::string& name, const std::string& definition);
  static Architecture* NewTemplateRoot(const std::string& name);
  Architecture* NewChild(const std::string& name, const std::string& definition);
  Architecture* NewTemplateChild(const std::string& name);

  void SetDefinition(const std::string& text);
  void Rename(const std::string& name);
  void Move(Architecture* newparent);
  void MoveAfter(Architecture* sibling);
  void MoveBefore(Architecture* sibling);
  // Destroys the node and its subtree (a root inside a batch when the batch
  // ends); the pointer must not be used afterwards.
  void Delete();

  void BeginBatch();
  void EndBatch();
  bool InBatch() const { return root->batch > 0; }

  // The root name of an ARCHITECTURE or ARCHITECTURE TEMPLATE block.
  static void BlockName(std::string& name, KdbBlock* block);

  // Drops the cached trees of the current state, of one state (when it goes
  // away), or of every state of the current database (DbClosing). Nothing
  // is written.
  static void DropCurrentSnapshot();
  static void DropState(kdbState* state);
  static void OnDbClosing();

 private:
  friend struct ArchitectureAccess;
  Architecture(Architecture* root, Architecture* parent, const std::string& name, const std::string& definition);

  std::vector<std::unique_ptr<Architecture>> children;
  std::string definition;
  // Root only.
  int batch = 0;
  bool is_template = false;
  bool deleted = false;
  bool modified = false;
  ArchitectureSnapshot* snapshot = nullptr;
  KdbBlock* block = nullptr;
};

// Hears of every change, in registration order.
class ArchitectureObserver {
 public:
  ArchitectureObserver();
  virtual ~ArchitectureObserver();
  ArchitectureObserver(const ArchitectureObserver&) = delete;
  ArchitectureObserver& operator=(const ArchitectureObserver&) = delete;

  virtual void AfterDefinitionChange(Architecture*) {}
  virtual void AfterDelete() {}
  virtual void AfterMove(Architecture*) {}
  virtual void AfterNameChange(Architecture*) {}
  virtual void AfterNew(Architecture*) {}
  virtual void BeforeDefinitionChange(Architecture*) {}
  virtual void BeforeDelete(Architecture*) {}
  virtual void BeforeMove(Architecture*) {}
  virtual void BeforeNameChange(Architecture*) {}
  virtual void BeginBatch(Architecture*) {}
  virtual void EndBatch(Architecture*) {}
};

}  // namespace Kdb
