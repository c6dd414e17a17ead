// GuiProject: language, names, working copies and their writing back.
#include "gui/project/guiproject.h"

#include "asm/asm_project.h"
#include "gui/inifile.h"
#include "kdb/kdb.h"

GuiProject::GuiProject() = default;
GuiProject::~GuiProject() = default;

int guiLanguageOfFlags(int flags, const char** name) {
  struct Row {
    int flags;
    int code;
    const char* name;
  };
  static const Row kRows[] = {
      {2, GUI_LANG_CPP, "C++"},    {1, GUI_LANG_ADA, "Ada"},          {8, GUI_LANG_FORTRAN, "Ftn"},
      {16, GUI_LANG_JAVA, "Java"}, {32, GUI_LANG_JOVIAL, "Jovial"}, {64, GUI_LANG_PASCAL, "Pascal"},
  };
  for (const Row& row : kRows)
    if (row.flags == flags) {
      if (name) *name = row.name;
      return row.code;
    }
  if (name) *name = "Unknown";
  return GUI_LANG_UNKNOWN;
}

void GuiProject::SetLanguage() {
  const char* text = nullptr;
  language = guiLanguageOfFlags(kdbDbLanguage(), &text);
  languageName = text;
}

int GuiProject::IsReadOnly() const { return kdbDbCheckReadonly() ? 1 : 0; }

void GuiProject::StatusMessage(int status, const char** text) {
  switch (status) {
    case 0: *text = "Completed Successfully"; break;
    case 2: *text = "Database is Busy"; break;
    case 3:
      *text = "Unable to save project\nAnother application has modified the open database, write access limited "
              "to one application";
      break;
    case 4: *text = "Database is Corrupt"; break;
    case 5: *text = "Database Version is Older that current parser"; break;
    case 6: *text = "Unknown Databse Version"; break;
    case 7: *text = "Could not create the database"; break;
    case 8: *text = "Unable to delete the database"; break;
    case 9: *text = "Unable to modify the database"; break;
    case 10: *text = "Unable to open the database"; break;
    case 11: *text = "Unable to write to the database"; break;
    case 12: *text = "Can not Open Demo Project\nThere is another db open"; break;
    case 13: *text = "Demo project is invalid and can't be replaced."; break;
    case 30: *text = "Could not create the report"; break;
    case 31: *text = "Unable to delete the report"; break;
    case 32: *text = "Unable to write the report"; break;
    case 33: *text = "Process has been aborted"; break;
    default: *text = nullptr; break;
  }
}

int guiVersionCompare(const char* a, const char* b) {
  // The numbers of a version text, left to right ("1.4 (Build 109)": 1 4 109).
  auto numbers = [](const char* text) {
    std::vector<unsigned long long> out;
    for (const char* p = text ? text : ""; *p;) {
      if (*p < '0' || *p > '9') {
        ++p;
        continue;
      }
      unsigned long long n = 0;
      for (; *p >= '0' && *p <= '9'; ++p) n = n < 100000000000000000ULL ? n * 10 + static_cast<unsigned>(*p - '0') : n;
      out.push_back(n);
    }
    return out;
  };
  std::vector<unsigned long long> x = numbers(a), y = numbers(b);
  for (size_t i = 0; i < x.size() && i < y.size(); ++i)
    if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
  if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
  return 0;
}

int guiOptionText(IniFile* file, const char* section, const char* key, std::string& value) {
  std::string text;
  if (!file || !file->GetString(section, key, text)) return 0;
  value = text == " " ? std::string() : text;
  return 1;
}
