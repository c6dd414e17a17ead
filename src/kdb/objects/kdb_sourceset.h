// Source sets: named definition texts kept in a database, one block each.
//
// The sets of every open database are loaded when it opens and kept in a
// registry per store; each change is written to the file at once and heard by
// the source-set observers before and after. The module does not interpret
// the definitions. Only the command-line tool holds it.
//
// SOURCESET block (kind 5), integers big-endian: version (1, 1) | name length
// n (4) | name | compression (1: 0 plain, 1 zlib) | definition length d (4) |
// plain: d bytes; zlib: compressed length z (4) and z bytes. A definition
// longer than 100 bytes is compressed when that saves at least 5 bytes.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

struct KdbBlock;

namespace Kdb {

class SourceSet {
 public:
  class Observer {
   public:
    Observer();
    virtual ~Observer();
    Observer(const Observer&) = delete;
    Observer& operator=(const Observer&) = delete;
    virtual void AfterDefinitionChange(SourceSet*) {}
    virtual void AfterNameChange(SourceSet*) {}
    virtual void AfterNew(SourceSet*) {}
    virtual void BeforeDefinitionChange(SourceSet*) {}
    virtual void BeforeDelete(SourceSet*) {}
    virtual void BeforeNameChange(SourceSet*) {}
  };

  const std::string& Name() const { return name_; }
  const std::string& Definition() const { return definition_; }
  KdbBlock* Block() const { return block_; }

  // On the current database (contract checks: one is open; the changing
  // operations also that it is writable and the names are valid).
  static void List(std::vector<SourceSet*>& sets);  // in name order
  static SourceSet* Lookup(const std::string& name);
  // The new set, or null when it could not be written (nothing changes).
  static SourceSet* New(const std::string& name, const std::string& definition);
  // 0, or the store's status of a failed write; the set is then unchanged.
  static int SetDefinition(SourceSet* set, const std::string& definition);
  static int SetName(SourceSet* set, const std::string& name);
  static int Delete(SourceSet* set);

  // The name stored in a SOURCESET block; empty when it does not decode.
  static std::string BlockName(KdbBlock* block);

  // The block bytes of a set, and their decoding; Decode checks every length
  // against the size and fails on anything that does not fit.
  static std::string Encode(const std::string& name, const std::string& definition);
  static bool Decode(const unsigned char* bytes, size_t size, std::string& name,
                     std::string& definition);

  // The block of the set; used by the registry.
  SourceSet(std::string name, std::string definition, KdbBlock* block)
      : name_(std::move(name)), definition_(std::move(definition)), block_(block) {}

 private:
  friend struct SourceSetAccess;
  std::string name_;
  std::string definition_;
  KdbBlock* block_ = nullptr;
};

}  // namespace Kdb
