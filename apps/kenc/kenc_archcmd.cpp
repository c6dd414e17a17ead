// The architecture command: creates, renames, redefines, moves, deletes and
// lists the architectures and architecture templates of a database, one
// option after the other. Nodes are named by long names ("A::B::C"). Signal
// objects print every architecture event they hear; batch brackets group
// changes of one tree into one write.
#include <cstdio>
#include <cstdlib>
#include <list>
#include <string>
#include <vector>

#include "kdb/kdb.h"
#include "kdb/objects/kdb_architecture.h"
#include "kdb/store/kdb_store.h"
#include "kenc/kenc_maint.h"
#include "kenc/kenc_objcmds.h"

namespace {

using Kdb::Architecture;

bool verbose = false;
// Signal ids only grow and are never reused. With "-s -s -s 1" the two objects get ids 1 and 2,
// and the third word names the first one instead of making a new one.
int signalIds = 0;  // shared by all architecture signal objects of the run

// Builds the "A::B::C" form of a node's name, as the messages and listings print it.
std::string longName(const Architecture* node) {
  std::string name;
  node->LongName(name);
  return name;
}

// An observer that prints one line for each architecture event it hears, tagged with its own id,
// for example "SIGNAL 2: AfterNew (A::B)". AfterDelete has no node argument, so its line carries
// only the event name.
class ArchitectureSignal : public Kdb::ArchitectureObserver {
 public:
  ArchitectureSignal() : id_(++signalIds) {}
  int Id() const { return id_; }

  void AfterDefinitionChange(Architecture* a) override { definition("AfterDefinitionChange", a); }
  void AfterDelete() override { std::printf("SIGNAL %d: AfterDelete\n", id_); }
  void AfterMove(Architecture* a) override { plain("AfterMove", a); }
  void AfterNameChange(Architecture* a) override { plain("AfterNameChange", a); }
  void AfterNew(Architecture* a) override { plain("AfterNew", a); }
  void BeforeDefinitionChange(Architecture* a) override { definition("BeforeDefinitionChange", a); }
  void BeforeDelete(Architecture* a) override { plain("BeforeDelete", a); }
  void BeforeMove(Architecture* a) override { plain("BeforeMove", a); }
  void BeforeNameChange(Architecture* a) override { plain("BeforeNameChange", a); }
  void BeginBatch(Architecture* a) override { plain("BeginBatch", a); }
  void EndBatch(Architecture* a) override { plain("EndBatch", a); }

 private:
  void plain(const char* event, Architecture* a) const {
    std::printf("SIGNAL %d: %s (%s)\n", id_, event, longName(a).c_str());
  }
  // Definition events append "=definition" inside the brackets only under -verbose, so the plain
  // output stays one short line per event.
  void definition(const char* event, Architecture* a) const {
    std::printf("SIGNAL %d: %s (%s", id_, event, longName(a).c_str());
    if (verbose) std::printf("=%s", a->Definition().c_str());
    std::printf(")\n");
  }
  int id_;
};

// The list is made on first use and kept for the rest of the run. std::list keeps each element at
// a fixed address while others are added or erased.
std::list<ArchitectureSignal>& signals() {
  static auto* list = new std::list<ArchitectureSignal>();
  return *list;
}

void usage() {
  static const char* const kLines[] = {
      "architecture [db] [options]:\n",
      " -batch_begin root\n",
      " -batch_end root\n",
      " -batch_check root\n",
      " -db db                              {open db}\n",
      " -defn longname [defn]               {change architecture definition}\n",
      " -delete longname                    {delete architecture tree}\n",
      " -list [longname]                    {list architecture tree}\n",
      " -move_after longname sibling        {move architecture tree after another\n",
      " -move_before longname sibling       {move architecture tree before another\n",
      " -move_end longname parent           {move architecture tree to end of children}\n",
      " -name longname newname              {change architecture name}\n",
      " -new parent name [defn]             {create new sub-architecture}\n",
      " -root name [defn]                   {create new root architecture}\n",
      " -show longname                      {show architecture defn}\n",
      " -signal [id]                        {add signal, or id to delete}\n",
      " -snapshot id/name                   {switch to snapshot}\n",
      " -templ_delete longname              {delete architecture template tree}\n",
      " -templ_list [longname]              {list architecture template tree}\n",
      " -templ_move_after longname sibling  {move architecture template tree after another\n",
      " -templ_move_before longname sibling {move architecture template tree before another\n",
      " -templ_move_end longname parent     {move architecture template tree to end of children}\n",
      " -templ_name longname newname        {change architecture template name}\n",
      " -templ_new parent name              {create new sub-architecture template}\n",
      " -templ_root name                    {create new root architecture template}\n",
      " -verbose\n",
      "\n",
      "Examples:\n",
      " #1 signal object, new root, new sub, new sub with defn, list\n",
      "  -db test.kdc -s -root A -n A B -n A C c-defn -l\n",
      " #2 signal object, move sub, change name, list\n",
      "  -db test.kdc -s -m A::C A::B -name A::B::C abc -l\n",
      " #3 verbose, two signal objects, change defn, delete first signal object, delete, list\n",
      "  -db test.kdc -v -s -s -defn A a-defn -s 1 -d A::B -l\n",
  };
  for (const char* line : kLines) std::fputs(line, stdout);
}

// Architectures or templates: the option words differ by the "-templ"
// prefix, the lookups by kind.
struct Kind {
  // True selects the template lookups and listings. False selects the architecture ones.
  bool templ;
  Architecture* Lookup(const std::string& name) const {
    return templ ? Architecture::LookupTemplateLongName(name) : Architecture::LookupLongName(name);
  }
  Architecture* Root(const std::string& name) const {
    return templ ? Architecture::LookupTemplateRoot(name) : Architecture::LookupRoot(name);
  }
  void Roots(std::vector<Architecture*>& out) const {
    if (templ) Architecture::ListTemplateRoots(out);
    else Architecture::ListRoots(out);
  }
};

// The next word, or an empty text when there is none.
std::string required(char**& w) {
  // An empty argument word gets the same result as no word, so handlers report both as "missing".
  const char* word = kencNextWord(w);
  return word ? word : "";
}

// Always returns false, so a handler can report and fail in one statement, as in "return
// error(...)".
bool error(const char* format, const std::string& argument = std::string()) {
  kencCommandError(format, argument.c_str());
  return false;
}

// After a change: the store's status of the write, when it failed.
bool written() { return kencStatusOk(kdb_sDbLastStatus(kdbDbStore())); }

// The node named by the next word: empty and unknown words are errors.
Architecture* existing(char**& w, const Kind& kind, const char* missing, const char* unknown) {
  // The comma expression reports the missing name and still yields nullptr. An unknown name is
  // reported here too, so callers only test for null.
  std::string name = required(w);
  if (name.empty()) return error(missing), nullptr;
  Architecture* node = kind.Lookup(name);
  if (!node) error(unknown, name);
  return node;
}

// Each level adds two spaces after one leading space; a node at depth 2 is printed after five
// spaces. Verbose architectures show the long name and at most the first 40 characters of the
// definition, while templates show no definition. Recursion goes as deep as the tree.
void printTree(const Architecture* node, int depth) {
  std::printf(" ");
  for (int i = 0; i < depth; ++i) std::printf("  ");
  if (!verbose) std::printf("%s\n", node->name.c_str());
  else if (node->IsTemplate()) std::printf("%s\n", longName(node).c_str());
  else std::printf("%s  [%.40s]\n", longName(node).c_str(), node->Definition().c_str());
  std::vector<Architecture*> children;
  node->Children(children);
  for (const Architecture* child : children) printTree(child, depth + 1);
}

bool list(char**& w, const Kind& kind) {
  Architecture* node = nullptr;
  // The long name is optional: the next word is taken only when it exists and does not begin with
  // '-'. Without it every root is listed, and the verbose heading reads "ROOT LIST:".
  if (w[1] && w[1][0] != '-') {
    std::string name = kencNextWord(w);
    node = kind.Lookup(name);
    if (!node) return error("Unknown architecture '%s'", name);
  }
  if (verbose) std::printf("%sLIST:\n", node ? "" : "ROOT ");
  if (node) {
    printTree(node, 0);
  } else {
    std::vector<Architecture*> roots;
    kind.Roots(roots);
    for (const Architecture* root : roots) printTree(root, 0);
  }
  if (verbose) std::printf("\n");
  return true;
}

void show(const Architecture* node) {
  if (verbose) std::printf("SHOW: %s\n", longName(node).c_str());
  std::printf("%s\n", node->Definition().c_str());
  if (verbose) std::printf("\n");
}

bool batch(char**& w, const char* word) {
  std::string name = required(w);
  if (name.empty()) return error("missing root argument");
  // Batches are looked up among architecture roots only; the templated option words do not include
  // the batch options.
  Architecture* root = Architecture::LookupRoot(name);
  if (!root) return error("Unknown root '%s'", name);
  if (kencWordIs(word, "-batch_check")) {
    std::printf("root '%s' in batch = %s\n", name.c_str(), root->InBatch() ? "true" : "false");
    return true;
  }
  const bool begin = kencWordIs(word, "-batch_begin");
  // Ending needs an open batch, while beginning is not checked. Only the end is tested for a
  // failed write, since the batch groups its changes into one write at the end.
  if (!begin && !root->InBatch()) return error("root '%s' is not in a batch", name);
  if (verbose) std::printf(begin ? "Begin Batch '%s'\n" : "End Batch '%s'\n", name.c_str());
  if (begin) root->BeginBatch();
  else root->EndBatch();
  if (!begin && !written()) return false;
  if (verbose) std::printf("\n");
  return true;
}

bool setDefinition(char**& w) {
  // Definitions apply only to architectures, so the lookup is fixed to the non-template kind.
  // Unlike -new, the definition word is required here.
  Architecture* node =
      existing(w, Kind{false}, "missing longname argument for set_defn", "Unknown architecture '%s'");
  if (!node) return false;
  std::string text = required(w);
  if (text.empty()) return error("missing defn argument for set_defn");
  // The database is checked only after both arguments pass, so argument errors come first and
  // nothing is changed when they fail.
  if (!kencDbReady(1)) return false;
  if (verbose) std::printf("SET DEFN: %s=%s\n", node->name.c_str(), text.c_str());
  node->SetDefinition(text);
  if (!written()) return false;
  if (verbose) std::printf("\n");
  return true;
}

bool remove(char**& w, const Kind& kind) {
  Architecture* node = existing(w, kind, "missing longname argument", "unknown architecture '%s'");
  if (!node || !kencDbReady(1)) return false;
  if (verbose) std::printf("DELETE: %s\n", longName(node).c_str());
  // Deletes the node together with the tree under it, as the usage text says.
  node->Delete();
  if (!written()) return false;
  if (verbose) std::printf("\n");
  return true;
}

// The order of the values indexes kTitles in move; reordering one without the other prints the
// wrong title.
enum class Where { End, After, Before };

// The checks of the three moves, in the order each one makes them.
bool move(char**& w, const Kind& kind, Where where) {
  std::string nodeWord = required(w);
  if (nodeWord.empty()) return error("missing long name argument");
  Architecture* node = kind.Lookup(nodeWord);
  if (!node) return error("unknown long name '%s'", nodeWord);
  if (!node->parent) return error("cannot move root architecture '%s'", nodeWord);
  std::string targetWord = required(w);
  Architecture* target = nullptr;
  if (where == Where::End) {
    if (targetWord.empty()) return error("missing parent long name argument");
    target = kind.Lookup(targetWord);
    if (!target) return error("unknown long name '%s'", targetWord);
    // For a move to the end of a new parent, the parent must be in the same tree. It must not
    // already hold a child of this name, unless it is the current parent. It must also not lie
    // inside the moved subtree; moving A::B under A::B::C is refused this way.
    if (target->GetRoot() != node->GetRoot())
      return error("architecture and new parent are not in the same architecture tree");
    if (target != node->parent && target->LookupChild(node->name))
      return error("architecture name is not unique under new parent '%s'", node->name);
    if (target->InTree(node)) return error("new parent is in the current tree");
  } else {
    if (targetWord.empty()) return error("missing sibling long name argument");
    target = kind.Lookup(targetWord);
    if (!target) return error("unknown sibling name '%s'", targetWord);
    const bool after = where == Where::After;
    // Lazy so that, for a sibling move, the tree test can run at the point where each direction
    // makes it.
    auto otherTree = [&] { return target->GetRoot() != node->GetRoot(); };
    if (after && otherTree()) return error("architecture and sibling are not in the same architecture tree");
    if (!target->parent)
      return error(after ? "cannot move after a root architecture '%s'" : "cannot move before a root architecture '%s'",
                   nodeWord);
    if (target == node) return error("architecture and sibling are the same");
    if (!after && otherTree()) return error("architecture and sibling are not in the same architecture tree");
    // A move among the current siblings keeps the name unique. A move to another parent needs a
    // free name there, just as for a move to the end.
    if (target->parent != node->parent && target->parent->LookupChild(node->name))
      return error("architecture name is not unique with sibling '%s'", target->name);
    if (target->InTree(node)) return error("new sibling is in the current tree");
  }
  if (!kencDbReady(1)) return false;
  static const char* const kTitles[] = {"MOVE END", "MOVE AFTER", "MOVE BEFORE"};
  if (verbose) std::printf("%s: %s %s\n", kTitles[static_cast<int>(where)], nodeWord.c_str(), targetWord.c_str());
  if (where == Where::End) node->Move(target);
  else if (where == Where::After) node->MoveAfter(target);
  else node->MoveBefore(target);
  if (!written()) return false;
  if (verbose) std::printf("\n");
  return true;
}

bool rename(char**& w, const Kind& kind) {
  Architecture* node = existing(w, kind, "missing longname argument", "Unknown architecture '%s'");
  if (!node) return false;
  std::string name = required(w);
  if (name.empty()) return error("missing new name argument");
  // Long names join names with "::", so a name holding it could not be looked up again.
  if (name.find("::") != std::string::npos) return error("name contains '::'");
  // Uniqueness is checked among the node's siblings, or among the roots of the same kind when the
  // node is a root.
  Architecture* holder = node->parent ? node->parent->LookupChild(name) : kind.Root(name);
  if (holder && holder != node) return error("new name '%s' is not unique", name);
  if (!kencDbReady(1)) return false;
  if (verbose) std::printf("SET NAME: %s=%s\n", node->name.c_str(), name.c_str());
  if (holder != node) {  // renaming a node to its own name changes nothing
    node->Rename(name);
    if (!written()) return false;
  }
  if (verbose) std::printf("\n");
  return true;
}

// The optional definition of a new architecture.
std::string optionalDefinition(char**& w, const Kind& kind) {
  // Only architectures take a definition, and only when the next word does not begin with '-'. In
  // "-n A C c-defn" the definition is "c-defn". For templates the next word is left for the next
  // option.
  return !kind.templ && w[1] && w[1][0] != '-' ? kencNextWord(w) : "";
}

bool newChild(char**& w, const Kind& kind) {
  std::string parentWord = required(w);
  if (parentWord.empty()) return error("missing parent long name argument for new");
  Architecture* parent = kind.Lookup(parentWord);
  if (!parent) return error("unknown long name '%s'", parentWord);
  std::string name = required(w);
  if (name.empty()) return error("missing name argument");
  if (name.find("::") != std::string::npos) return error("name contains '::'");
  if (parent->LookupChild(name)) return error("name '%s' is not unique", name);
  std::string definition = optionalDefinition(w, kind);
  if (!kencDbReady(1)) return false;
  if (verbose) std::printf("NEW: %s\n", name.c_str());
  if (kind.templ) parent->NewTemplateChild(name);
  else parent->NewChild(name, definition);
  if (!written()) return false;
  if (verbose) std::printf("\n");
  return true;
}

bool newRoot(char**& w, const Kind& kind) {
  std::string name = required(w);
  if (name.empty()) return error("missing name argument");
  // Roots are checked for a unique name before the "::" test, while new children are checked after
  // it; the first failing check is the one reported.
  if (kind.Root(name)) return error("root name '%s' is not unique", name);
  if (name.find("::") != std::string::npos) return error("name contains '::'");
  std::string definition = optionalDefinition(w, kind);
  if (!kencDbReady(1)) return false;
  if (verbose) std::printf("NEW_ROOT: %s\n", name.c_str());
  if (kind.templ) Architecture::NewTemplateRoot(name);
  else Architecture::NewRoot(name, definition);
  if (!written()) return false;
  if (verbose) std::printf("\n");
  return true;
}

// One option; false ends the reading.
bool option(char**& w) {
  const char* word = *w;
  if (kencWordIs(word, "-db")) {
    const char* name = kencNextWord(w);
    if (!name) return error("missing db argument");
    // The status goes through kencCheckStatus, and a later -db word is opened the same way.
    kencCheckStatus(kdbDbOpenAnalyze(name, nullptr), 1);
    return true;
  }
  if (kencWordIs(word, "-help,-h")) {
    usage();
    return true;
  }
  if (kencWordIs(word, "-verbose,-v")) {
    verbose = true;
    return true;
  }
  if (kencWordIs(word, "-signal,-s")) {
    kencToggleSignal(w, signals(), verbose, "\n\n");
    return true;
  }
  // A first word without '-' names the database when none is open yet. After that, such a word is
  // taken as a long name to show.
  if (word[0] != '-' && !kdbDbIsOpen()) {
    kencCheckStatus(kdbDbOpenAnalyze(word, nullptr), 1);
    return true;
  }
  // The template options are the architecture options behind "-templ".
  const bool templ = std::string(word).rfind("-templ_", 0) == 0;
  std::string bare = word;
  // Erases the six characters "templ_", so "-templ_list" is dispatched as "-list" with the
  // template kind.
  if (templ) bare.erase(1, 6);  // "-templ_x" -> "-x"
  const Kind kind{templ};
  const char* b = bare.c_str();
  // The full word is checked here, so only the template words listed are accepted. "-templ_l",
  // "-templ_defn" and "-templ_batch_begin" are unknown options.
  const bool known = kencWordIs(word, "-batch_begin,-batch_end,-batch_check,-defn,-delete,-d,-list,-l,"
                                      "-move_after,-after,-move_before,-before,-move_end,-move,-m,-name,-new,-n,"
                                      "-root,-show,-snapshot") ||
                     kencWordIs(word, "-templ_delete,-templ_list,-templ_move_end,-templ_move_after,"
                                      "-templ_move_before,-templ_name,-templ_new,-templ_root");
  // An unknown option prints the usage and ends the reading of all remaining words.
  if (word[0] == '-' && !known) {
    kencCommandError("unknown option '%s'", word);
    usage();
    return false;
  }
  if (!kencDbReady(0)) return false;
  if (kencWordIs(b, "-batch_begin,-batch_end,-batch_check")) return batch(w, b);
  if (kencWordIs(b, "-defn")) return setDefinition(w);
  if (kencWordIs(b, "-delete,-d")) return remove(w, kind);
  if (kencWordIs(b, "-list,-l")) return list(w, kind);
  if (kencWordIs(b, "-move_after,-after")) return move(w, kind, Where::After);
  if (kencWordIs(b, "-move_before,-before")) return move(w, kind, Where::Before);
  if (kencWordIs(b, "-move_end,-move,-m")) return move(w, kind, Where::End);
  if (kencWordIs(b, "-name")) return rename(w, kind);
  if (kencWordIs(b, "-new,-n")) return newChild(w, kind);
  if (kencWordIs(b, "-root")) return newRoot(w, kind);
  if (kencWordIs(b, "-snapshot")) return kencSwitchSnapshot(w, "missing name argument", false, "snapshot needs reparse");
  // "-show", or a bare long name after the database.
  char** at = w;
  if (kencWordIs(b, "-show")) {
    Architecture* node = existing(w, kind, "missing longname argument", "Unknown architecture '%s'");
    if (!node) return false;
    show(node);
    return true;
  }
  Architecture* node = kind.Lookup(*at);
  if (!node) return error("Unknown architecture '%s'", *at);
  show(node);
  return true;
}

}  // namespace

void kencArchitecture(char** words) {
  // Each handler moves w past the arguments it takes, and ++w steps to the next option. The first
  // handler that returns false ends the command, and later words are ignored.
  for (char** w = words; *w; ++w)
    if (!option(w)) break;
}
