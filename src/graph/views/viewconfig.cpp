// View definition files: scanner, parser, loader and option defaults.
#include "graph/views/viewconfig.h"

#include <cctype>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "graph/diagrams/diagram.h"
#include "graph/views/view.h"
#include "graph/views/viewattr.h"
#include "graph/views/viewprop.h"
#include "kdb/kdb.h"
#include "kdb/model/kdb_observer.h"
#include "lang/proj/lang_c_proj.h"
#include "util/containers/ls.h"
#include "util/memory/mem.h"
#include "util/system/vlthome.h"

namespace {

// TOK_OPTION, TOK_SUBVIEW and TOK_VIEW are words that config_scan recognises without regard to
// case; every other word is TOK_WORD.
enum Tok : int {
  TOK_END, TOK_COLON, TOK_COMMA, TOK_EQUALS, TOK_SEMI, TOK_LBRACE, TOK_RBRACE, TOK_LPAREN, TOK_RPAREN,
  TOK_LBRACKET, TOK_RBRACKET, TOK_STRING, TOK_OPTION, TOK_SUBVIEW, TOK_VIEW, TOK_WORD
};

struct Token {
  int kind = TOK_END;
  std::string text;
};

// Raised by the parser at the first error; the message is already recorded.
struct ConfigStop {};

// Holds only the latest message: each error overwrites it, and configDbOpened clears it before
// reading the files, so after several files only the last failure is reported.
std::string gLastError;

bool isPunct(char c) {
  switch (c) {
    case ':': case ',': case '=': case ';': case '{': case '}': case '(': case ')': case '[': case ']': return true;
    default: return false;
  }
}

int punctKind(char c) {
  switch (c) {
    case ':': return TOK_COLON;
    case ',': return TOK_COMMA;
    case '=': return TOK_EQUALS;
    case ';': return TOK_SEMI;
    case '{': return TOK_LBRACE;
    case '}': return TOK_RBRACE;
    case '(': return TOK_LPAREN;
    case ')': return TOK_RPAREN;
    case '[': return TOK_LBRACKET;
    default: return TOK_RBRACKET;
  }
}

// Case-insensitive equality of a std::string and a NUL-terminated text; a prefix does not match,
// because both ends must be reached together.
bool iequal(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return i == a.size() && !b[i];
}

// One file being read: the scanner with one token of look-ahead, and the
// parser's state. Views, options and definitions go to their stores as they
// are read, so whatever precedes an error stays.
class ConfigReader {
 public:
  // options_ starts at the file options, so top-level OPTION lines add there; config_parsView
  // points it at the view's own list while inside the view and restores it afterwards.
  ConfigReader(std::string path, std::string text, OptionList& fileOptions)
      : path_(std::move(path)), text_(std::move(text)), fileOptions_(fileOptions), options_(&fileOptions) {}

  // A word followed by a colon is a file-level definition, given to prop_define with no view; any
  // other word must start a view, and any other token stops the file.
  void parseFile() {
    try {
      while (peek() != TOK_END) {
        const int kind = peek();
        if (kind == TOK_WORD && peekSecond() == TOK_COLON) config_parsDefn();
        else if (kind == TOK_WORD) config_parsView();
        else if (kind == TOK_OPTION) parseOption();
        else config_parsErrorSyntax();
      }
    } catch (const ConfigStop&) {
      // The rest of the file is skipped; the reader's state dies with it.
    }
  }

 private:
  // ---- scanner

  Token config_scan() {
    // Blanks and "#" comments up to the end of the line are skipped in a loop, so several comments
    // and blank lines vanish together; line_ counts newlines for the messages.
    for (;;) {
      while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\r' ||
                                     text_[pos_] == '\n')) {
        if (text_[pos_] == '\n') ++line_;
        ++pos_;
      }
      if (pos_ < text_.size() && text_[pos_] == '#') {
        while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
        continue;
      }
      break;
    }
    if (pos_ >= text_.size()) return Token{TOK_END, ""};
    const char c = text_[pos_];
    // Strings have no escapes: the text runs to the next quote, or to the end of the file when
    // there is none. The token keeps both quotes so that config_scanString can strip them.
    if (c == '"') {
      const size_t close = text_.find('"', pos_ + 1);
      const size_t end = close == std::string::npos ? text_.size() : close;
      Token token{TOK_STRING, std::string(1, '"')};
      token.text.append(text_, pos_ + 1, end - pos_ - 1);
      token.text += '"';
      pos_ = close == std::string::npos ? text_.size() : close + 1;
      return token;
    }
    if (isPunct(c)) {
      ++pos_;
      return Token{punctKind(c), std::string(1, c)};
    }
    const size_t start = pos_;
    while (pos_ < text_.size()) {
      const char w = text_[pos_];
      // A word also stops at "#" and at a quote, so "a#b" is the word a followed by a comment,
      // while "~" and "-" stay inside a word.
      if (w == ' ' || w == '\t' || w == '\r' || w == '\n' || w == '#' || w == '"' || isPunct(w)) break;
      ++pos_;
    }
    Token token{TOK_WORD, text_.substr(start, pos_ - start)};
    if (iequal(token.text, "OPTION")) token.kind = TOK_OPTION;
    else if (iequal(token.text, "SUBVIEW")) token.kind = TOK_SUBVIEW;
    else if (iequal(token.text, "VIEW")) token.kind = TOK_VIEW;
    return token;
  }

  // current_ is the token under the cursor and ahead_ the one after it; scanning is lazy, so a
  // token is read only when it is first peeked.
  int peek() {
    if (!current_) current_ = config_scan();
    return current_->kind;
  }

  int peekSecond() {
    peek();
    if (!ahead_) ahead_ = config_scan();
    return ahead_->kind;
  }

  // Advances by one token, moving the look-ahead into current_ when one was scanned. At the end
  // the cursor is emptied, and the next peek scans again and gets TOK_END once more, because pos_
  // stays at the end.
  int config_scanNext() {
    if (ahead_) {
      current_ = std::move(ahead_);
      ahead_.reset();
    } else if (current_ && current_->kind == TOK_END) {
      current_.reset();
      return TOK_END;
    } else {
      current_ = config_scan();
    }
    return current_->kind;
  }

  std::string config_scanIdentifier() {
    peek();
    return current_->text;
  }

  // Takes the quotes off a string token; on a word it would drop the first and last characters, so
  // callers check for TOK_STRING first.
  std::string config_scanString() {
    const std::string text = config_scanIdentifier();
    return text.size() >= 2 ? text.substr(1, text.size() - 2) : std::string();
  }

  void expect(int kind) {
    if (peek() != kind) config_parsErrorSyntax();
  }

  // ---- errors

  [[noreturn]] void config_parsErrorSyntax() {
    // line_ is the scanner's line, which can be past the reported token when a second token has
    // already been read ahead.
    const std::string token = current_ ? current_->text : std::string();
    gLastError = "Syntax Error in config file '" + path_ + "' at line " + std::to_string(line_) + " at token '" +
                 token + "'";
    throw ConfigStop();
  }

  [[noreturn]] void config_parsError_S(const std::string& message) {
    gLastError = "Error in config file '" + path_ + "' at line " + std::to_string(line_) + "\n" + message;
    throw ConfigStop();
  }

  // ---- parser

  void config_parsView() {
    // The kind word is the current token; an unknown kind stops the file before anything is added.
    const std::string kindWord = config_scanIdentifier();
    int kind = 0;
    if (iequal(kindWord, "Alias")) kind = VIEW_ALIAS;
    else if (iequal(kindWord, "Decl")) kind = VIEW_DECL;
    else if (iequal(kindWord, "List")) kind = VIEW_LIST;
    else if (iequal(kindWord, "Tree")) kind = VIEW_TREE;
    else config_parsError_S("Unknown view kind '" + kindWord + "'");
    config_scanNext();
    expect(TOK_VIEW);
    config_scanNext();
    expect(TOK_STRING);
    const std::string title = config_scanString();
    config_scanNext();
    expect(TOK_LBRACE);
    // The view gets a copy of the file options read so far, so file-level options that come after
    // this view never reach it.
    View* view = viewConfigAdd(nullptr, kind, title.c_str(), optionListDuplicate(&fileOptions_), nullptr);
    view_ = view;
    options_ = view->options.get();
    config_scanNext();
    for (;;) {
      const int token = peek();
      if (token == TOK_RBRACE) break;
      if (token == TOK_WORD) config_parsDefn();
      else if (token == TOK_OPTION) parseOption();
      else if (token == TOK_SUBVIEW) config_parsSubview();
      else config_parsErrorSyntax();
    }
    // Consumes the closing brace; a following semicolon is optional.
    if (config_scanNext() == TOK_SEMI) config_scanNext();
    view_ = nullptr;
    options_ = &fileOptions_;
  }

  // Reads OPTION "name" [flag, flag] = "value" followed by ";" or a block. Flags may be separated
  // by commas or by nothing, and any other token before "]" is a syntax error.
  void parseOption() {
    config_scanNext();
    expect(TOK_STRING);
    const std::string name = config_scanString();
    std::vector<std::string> flags;
    std::optional<std::string> value;
    if (config_scanNext() == TOK_LBRACKET) {
      while (config_scanNext() == TOK_WORD) {
        flags.push_back(config_scanIdentifier());
        if (peekSecond() == TOK_COMMA) config_scanNext();
      }
      expect(TOK_RBRACKET);
      config_scanNext();
    }
    if (peek() == TOK_EQUALS) {
      config_scanNext();
      expect(TOK_STRING);
      value = config_scanString();
      config_scanNext();
    }
    // The value returned by optionListAdd becomes the condition of every definition and subview in
    // the option's block. It is reset afterwards, so blocks cannot nest and an OPTION inside one
    // is a syntax error, as is a SUBVIEW outside a view.
    condition_ = optionListAdd(*options_, name, value, flags);
    if (peek() == TOK_SEMI) {
      config_scanNext();
    } else if (peek() == TOK_LBRACE) {
      config_scanNext();
      for (;;) {
        const int token = peek();
        if (token == TOK_RBRACE) break;
        if (token == TOK_WORD) config_parsDefn();
        else if (token == TOK_SUBVIEW && view_) config_parsSubview();
        else config_parsErrorSyntax();
      }
      if (config_scanNext() == TOK_SEMI) config_scanNext();
    } else {
      config_parsErrorSyntax();
    }
    condition_.reset();
  }

  // Reads SUBVIEW with an optional name. view_ becomes the subview while its definitions are read,
  // so prop_define attaches them there, and is restored afterwards; only definitions may appear
  // inside.
  void config_parsSubview() {
    std::optional<std::string> name;
    if (config_scanNext() == TOK_WORD) {
      name = config_scanIdentifier();
      config_scanNext();
    }
    expect(TOK_LBRACE);
    View* parent = view_;
    view_ = viewConfigAdd(parent, VIEW_SUB, name ? name->c_str() : nullptr, nullptr,
                          condition_ ? &*condition_ : nullptr);
    config_scanNext();
    while (peek() == TOK_WORD) config_parsDefn();
    expect(TOK_RBRACE);
    if (config_scanNext() == TOK_SEMI) config_scanNext();
    view_ = parent;
  }

  // "name: first;" defines the value first; "name: first = second;" defines second, restricted to
  // the kinds that first gives.
  void config_parsDefn() {
    const std::string name = config_scanIdentifier();
    config_scanNext();
    expect(TOK_COLON);
    config_scanNext();
    ViewValue first = parseValue();
    std::optional<ViewValue> second;
    if (peek() == TOK_EQUALS) {
      config_scanNext();
      second = parseValue();
    }
    expect(TOK_SEMI);
    config_scanNext();
    const OptionValue* condition = condition_ ? &*condition_ : nullptr;
    if (second) prop_define(view_, name.c_str(), std::move(*second), &first, condition);
    else prop_define(view_, name.c_str(), std::move(first), nullptr, condition);
  }

  static bool startsAtom(int kind) { return kind == TOK_WORD || kind == TOK_STRING || kind == TOK_LPAREN; }

  // Parenthesised groups nest at most this deep; a deeper file is refused as
  // a syntax error rather than exhausting the stack.
  static constexpr int kMaxGroupDepth = 64;

  // Reads alternatives split at commas, each a run of words, strings and groups. "c function
  // ~static, c macro" gives alternatives of three and of two words, since "~" does not end a word.
  // The depth test lets 64 groups nest and refuses the 65th.
  ViewValue parseValue(int depth = 0) {
    ViewValue value;
    for (;;) {
      // An empty alternative, as in "a,,b" or "x: ;", is also a syntax error.
      if (!startsAtom(peek()) || depth > kMaxGroupDepth) config_parsErrorSyntax();
      ViewAlternative alternative;
      while (startsAtom(peek())) {
        ViewAtom atom;
        if (peek() == TOK_LPAREN) {
          config_scanNext();
          atom.isGroup = true;
          atom.group = parseValue(depth + 1);
          expect(TOK_RPAREN);
        } else {
          atom.text = peek() == TOK_STRING ? config_scanString() : config_scanIdentifier();
        }
        alternative.push_back(std::move(atom));
        config_scanNext();
      }
      value.push_back(std::move(alternative));
      if (peek() != TOK_COMMA) return value;
      config_scanNext();
    }
  }

  std::string path_;
  std::string text_;
  size_t pos_ = 0;
  int line_ = 1;
  std::optional<Token> current_;
  std::optional<Token> ahead_;

  OptionList& fileOptions_;
  OptionList* options_;
  View* view_ = nullptr;
  std::optional<OptionValue> condition_;
};

// The file-level options of the file being read; replaced for every file.
std::unique_ptr<OptionList> gFileOptions;

// The Viewlog numbered from 1 in title order, and its first view that is not
// an Alias.
View* numberedView(int number) {
  // Only numbers from 1 to the count of titles pick a Viewlog; any other number hands a null
  // viewlog to viewlogMainView. The list is destroyed, but its items stay in the view table.
  if (number < 1) return nullptr;
  Ls* all = viewListAll();
  Viewlog* viewlog = number <= lsSize(all) ? static_cast<Viewlog*>(lsGet(all, number)) : nullptr;
  lsDestroy(all);
  return viewlogMainView(viewlog);
}

// These back the arrays handed out by configFileOptionNames and configFileOptionNameValues; each
// call clears them, so pointers from an earlier call are stale after the next one.
std::vector<const char*> gOptionNames, gOptionCurrents, gOptionValues;

class ConfigLoader : public Kdb::Observer {
 public:
  void DbOpened() override { configDbOpened(); }
};

// Adapters that give the language profiles the view operations through untyped pointers; the casts
// rely on those pointers having come from viewListAll and viewStartEntity.
const LangViewServices kServices = {
    []() { return viewListAll(); },
    [](void* viewlog, void* entity) -> void* {
      return viewStartEntity(static_cast<Viewlog*>(viewlog), static_cast<KdbEntity*>(entity));
    },
    [](void* view) { return viewKind(static_cast<View*>(view)); },
    [](void* view) { return viewLibraryName(static_cast<View*>(view)); },
};

}  // namespace

int configAnalyze(const char* file) {
  // When vlthomeBuildFile gives nothing, the relative path is opened as it stands.
  const std::string relative = std::string("conf/kenwise/configs/") + (file ? file : "");
  char* built = vlthomeBuildFile(relative.c_str());
  const std::string path = built ? built : relative;
  memFree(built, "vlthomeBuildFile");
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    gLastError = "unable to open config file '" + path + "'";
    return 1;
  }
  std::ostringstream contents;
  contents << in.rdbuf();
  // Each file gets a new file option list, so one language file's top-level options never reach
  // another file's views; the reader keeps a reference to it.
  gFileOptions = std::make_unique<OptionList>();
  // A parse error stops only this file and keeps whatever was read before it; the result is still
  // 0, and the message is in configLastError.
  ConfigReader(path, contents.str(), *gFileOptions).parseFile();
  return 0;
}

const char* configLastError() { return gLastError.c_str(); }

void configClearError() { gLastError.clear(); }

void configDbOpened() {
  prop_init();
  // A bitmask of the database's languages; each set bit in the table below reads its language
  // file, in the order listed.
  const int languages = kdbDbLanguage();
  attribSignalDbOpen();
  kindSignalDbOpen();
  // No diagram may outlive the views and properties it reads.
  diagDestroyAll();
  prop_contextReset();
  viewTableReset();
  configClearError();
  const std::pair<int, const char*> files[] = {{1, "ada.cfg"}, {2, "c.cfg"},      {8, "fortran.cfg"},
                                               {16, "java.cfg"}, {32, "jovial.cfg"}, {64, "pascal.cfg"}};
  for (const auto& [bit, file] : files)
    if (languages & bit) configAnalyze(file);
}

void configInstall() {
  // The function-local statics make the loader once per process; every later call returns at this
  // check.
  static ConfigLoader* loader = nullptr;
  if (loader) return;
  prop_init();
  static ConfigLoader instance;
  loader = &instance;
  cProjSetViewServices(&kServices);
  // A database opened before the loader existed has had no views read.
  if (kdbDbIsOpen()) configDbOpened();
}

// Sets each name and value pair on the view's own options. Pairs with a null name or value are
// skipped, a null array skips them all, and a view without options, such as one for an unknown
// number, is left alone.
void configSetOptionDefault(int view, const char* const* names, const char* const* values, int count) {
  View* target = numberedView(view);
  if (!target || !target->options) return;
  for (int i = 0; i < count && names && values; ++i)
    if (names[i] && values[i]) optionListSetValue(target->options.get(), OptionValue{names[i], values[i]}, nullptr);
}

void configSetOptionDefaultAllViews(const char* name, const char* value) {
  if (!name || !value) return;
  int count = 0;
  viewListGetNameStrs(nullptr, nullptr, &count);
  // The numbers run over titles, so each title's main view gets the value once.
  for (int view = 1; view <= count; ++view) configSetOptionDefault(view, &name, &value, 1);
}

void configOverRideFileDefaultsByPreferenceString(const char* text) {
  if (!text) return;
  const std::string all = text;
  size_t start = 0;
  // Only items ended by ";" are read, so a last item without one is ignored. "[T]o=v;" gives title
  // T, option o and value v; blanks are kept, so "[T] o=v;" names the option " o".
  for (size_t end = all.find(';'); end != std::string::npos; start = end + 1, end = all.find(';', start)) {
    const std::string item = all.substr(start, end - start);
    const size_t open = item.find('[');
    if (open == std::string::npos) continue;
    const size_t close = item.find(']', open + 1);
    if (close == std::string::npos) continue;
    const size_t equals = item.find('=', close + 1);
    if (equals == std::string::npos) continue;
    const std::string title = item.substr(open + 1, close - open - 1);
    const std::string option = item.substr(close + 1, equals - close - 1);
    const std::string value = item.substr(equals + 1);
    if (title.empty() || option.empty() || value.empty()) continue;
    const char* const* titles = nullptr;
    int count = 0;
    viewListGetNameStrs(&titles, nullptr, &count);
    // Titles are compared exactly and only the first match is set; its index plus one is the view
    // number configSetOptionDefault expects.
    for (int i = 0; i < count; ++i)
      if (title == titles[i]) {
        const char* name = option.c_str();
        const char* setting = value.c_str();
        configSetOptionDefault(i + 1, &name, &setting, 1);
        break;
      }
  }
}

void configFileOptionNames(int view, const char* const** names, const char* const** values, int* count) {
  gOptionNames.clear();
  gOptionCurrents.clear();
  // Hidden options are left out, so positions in these arrays need not match positions in the
  // option list.
  if (const View* target = numberedView(view); target && target->options)
    for (const auto& option : target->options->options) {
      if (option->hidden) continue;
      gOptionNames.push_back(option->name.c_str());
      gOptionCurrents.push_back(option->currentValue());
    }
  if (names) *names = gOptionNames.data();
  if (values) *values = gOptionCurrents.data();
  if (count) *count = static_cast<int>(gOptionNames.size());
}

void configFileOptionNameValues(int view, const char* option, const char* const** values, int* count,
                                const char** current) {
  gOptionValues.clear();
  const View* target = numberedView(view);
  const Option* found = target ? optionLookup(target->options.get(), option) : nullptr;
  if (found)
    for (const std::string& value : found->values) gOptionValues.push_back(value.c_str());
  if (values) *values = gOptionValues.data();
  if (count) *count = static_cast<int>(gOptionValues.size());
  // current is written only when the option exists and has values; otherwise the caller's value
  // stays.
  if (found && !found->values.empty() && current) *current = found->currentValue();
}
