// What the assembler analyzer hands to its driver: the file descriptor, the
// records (entities, references, macro expansions, inactive ranges), the
// message sink, the record sink that buffers each file's records and hands
// them over as one group, and the symbol handler interface that turns what
// the preprocessor and the language contexts find into records.
//
// Debug flags (group kenasm): "message" traces the base message sink,
// "record" the record sink's deliveries; both print on standard output.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Asm {

// The file to analyse: its path and the tab width its lexers count with.
class File {
 public:
  File(const char* path, int tabWidth) : path_(path ? path : ""), tabWidth_(tabWidth) {}

  const char* GetPath() const { return path_.c_str(); }
  int GetTabWidth() const { return tabWidth_; }

 private:
  std::string path_;
  int tabWidth_;
};

// Where a lexeme starts: line and column count from 1 in a file lexer; file
// is the lexer's own file, or null for a lexer over a text.
struct Position {
  int line = 0;
  int column = 0;
  const File* file = nullptr;
};

namespace EntityKind {
enum : int {
  File = 0,         // an analysed file
  HeaderFile,       // a file included and found
  Label,            // a code label
  Macro,            // a macro without argument list
  MacroFunctional,  // a macro with an argument list
  Parameter,        // a procedure parameter
  Procedure,
  Section,
  Symbol,           // an assigned or equated symbol
  Unknown,          // a name no statement has given a kind yet
  UnknownFile,      // a file included but not found
};
}  // namespace EntityKind

// The trace word of an entity kind, or null outside 0..10.
const char* EntityKindName(int kind);

// One named thing found in assembler source.
class Entity {
 public:
  // For File and HeaderFile the name is the base name of the text and the
  // long name the whole text; otherwise the name is the text.
  Entity(const char* text, int kind);
  virtual ~Entity();
  Entity(const Entity&) = delete;
  Entity& operator=(const Entity&) = delete;

  virtual const char* GetLongname() const;
  virtual const char* GetValueText() const;
  // A new tagged text (memFree), or null; null in the base.
  virtual char* GetArgumentText() const;
  virtual const char* GetTypeText() const;
  virtual int IsGlobal() const;
  virtual int GetKind() const;
  virtual int IsUnresolved() const;
  virtual void SetGlobal();
  virtual void SetKind(int kind);
  virtual void ClearGlobal();

  const char* GetName() const { return name_.c_str(); }
  void SetUnresolved(int flag) { unresolved_ = flag; }
  // A handle the record sink's subclass keeps with the entity; never read
  // by the analyzer.
  void* GetData() const { return data_; }
  void SetData(void* data) { data_ = data; }

 private:
  std::string name_;
  std::string longName_;
  bool hasLongName_ = false;
  int kind_;
  int global_ = 0;
  int unresolved_ = 0;
  void* data_ = nullptr;
};

namespace ReferenceKind {
enum : int { Call = 0, Declare, Define, End, InactiveUse, Include, Use };
}

// The trace word of a reference kind, or null where the number is traced
// (InactiveUse and kinds outside the table).
const char* ReferenceKindName(int kind);

// One reference from a scope entity to an entity at a line and column.
class Reference {
 public:
  Reference(int kind, Asm::Entity* scope, Asm::Entity* entity, int line, int column)
      : kind_(kind), scope_(scope), entity_(entity), line_(line), column_(column) {}
  virtual ~Reference() = default;

  int Kind() const { return kind_; }
  Asm::Entity* Scope() const { return scope_; }
  Asm::Entity* Entity() const { return entity_; }
  int Line() const { return line_; }
  int Column() const { return column_; }

 private:
  int kind_;
  Asm::Entity* scope_;
  Asm::Entity* entity_;
  int line_;
  int column_;
};

// The text of one macro expansion at the place of the macro's use.
class Expansion {
 public:
  Expansion(const char* name, const char* text, int line, int column)
      : name_(name ? name : ""), text_(text ? text : ""), line_(line), column_(column) {}

  const char* GetName() const { return name_.c_str(); }
  const char* GetText() const { return text_.c_str(); }
  int GetLine() const { return line_; }
  int GetColumn() const { return column_; }

 private:
  std::string name_;
  std::string text_;
  int line_;
  int column_;
};

// The message sink: errors and progress of an analysis. The base prints
// traces under kenasm:message.
class Message {
 public:
  Message();
  virtual ~Message() = default;

  virtual void ErrorBadDirectiveFormat(int line, const char* directive);
  // includer: the file that holds the include, or null.
  virtual void ErrorMissingInclude(int line, int column, const File* includer, const char* name);
  virtual void InfoBeginFile(const char* path);
  virtual void InfoEndFile(const char* previous);
  virtual void InfoLine(int line);
};

// The record sink. The symbol handler opens a file with StartFile, adds its
// references, inactive ranges and expansions, and closes it with Flush,
// which hands the whole group to the virtual operations: BeginFile; for
// each reference in the order added its scope and its entity (each the
// first time it occurs in the group, the file entity never) and then the
// reference; every inactive range; every expansion; EndFile. Files nest:
// an included file's group is complete before its includer's is delivered.
// A file opened without keeping references is never delivered.
class Record {
 public:
  Record();
  virtual ~Record();
  Record(const Record&) = delete;
  Record& operator=(const Record&) = delete;

  virtual void BeginFile(Asm::Entity* file);
  virtual void EndFile();
  virtual void Entity(Asm::Entity* entity);
  virtual void Inactive(int first, int last);
  virtual void MacroExpansion(const char* name, const char* text, int line, int column);
  virtual void Reference(Asm::Reference* reference);

  // Opens a file inside the one open now (which is saved and comes back at
  // the matching Flush); keepReferences 0 for a file outside the project.
  void StartFile(Asm::Entity* file, int keepReferences);
  // Takes the reference; it is dropped at once when the open file keeps
  // none (or no file is open) or when it lacks its scope or its entity.
  void AddReference(std::unique_ptr<Asm::Reference> reference);
  // Both do nothing while no file is open.
  void AddInactive(int first, int last);
  void AddMacroExpansion(const char* name, const char* text, int line, int column);
  // Closes the open file, delivers its group and reopens the enclosing one.
  void Flush();

 private:
  struct OpenFile {
    Asm::Entity* file = nullptr;
    // Absent when the file keeps no references.
    std::unique_ptr<std::vector<std::unique_ptr<Asm::Reference>>> references;
    std::vector<Expansion> expansions;
    std::vector<std::pair<int, int>> inactive;
  };

  void Deliver(OpenFile& group);

  OpenFile open_;
  std::vector<OpenFile> saved_;  // the enclosing files, innermost last
};

class Macro;

// The symbol handler interface: the dialect's handler turns files,
// includes, macros and names into entities and references for the record
// sink, which it holds but does not own.
class Symbol {
 public:
  explicit Symbol(Asm::Record* record) : record_(record) {}
  virtual ~Symbol() = default;
  Symbol(const Symbol&) = delete;
  Symbol& operator=(const Symbol&) = delete;

  virtual void EndFile() = 0;
  // name: the real-case path when found, else the name as written.
  virtual void Include(const Position& position, const char* name, int found) = 0;
  virtual Asm::Macro* LookupMacro(const char* name) = 0;
  virtual void Define(const Position& position, const char* definition) = 0;
  virtual Asm::Macro* DefineText(const char* definition) = 0;
  virtual void Undef(const Position& position, const char* name) = 0;
  virtual Asm::Macro* Forget(const char* name) = 0;
  virtual void StartFile(const File& file, int projectFile) = 0;
  virtual void InactiveUse(const Position& position, const char* name) = 0;
  virtual void Use(const Position& position, const char* name, int inactive) = 0;
  virtual void UseMacro(const Position& position, Asm::Macro* macro, int inactive) = 0;

  Asm::Record* GetRecord() const { return record_; }

 private:
  Asm::Record* record_;
};

}  // namespace Asm
