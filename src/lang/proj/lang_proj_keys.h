// Key tables of the language profiles, and what they expand into.
//
// Each profile lists its plain keys once, as rows of an X-macro table:
//   X(FORM, id, "Name", Suffix, default)
// The same table declares the getters and setters (in the profile's header),
// defines them (in its source) and builds the descriptors that describe every
// key at run time (tests, dialogs). Getter and setter names are the profile's
// prefix, Get or Set, and the suffix: X(BS, 7, "Html", Html, 1) in the C/C++
// table gives cProjGetHtml and cProjSetHtml. Keys whose getters compute
// something are written by hand and are not in the tables.
//
// Forms:
//   BS  byte, status form:   int  P##Get##S(int* value)    int P##Set##S(int value)
//   BV  byte, value form:    int  P##Get##S()              int P##Set##S(int value)
//   IS  int, status form:    int  P##Get##S(int* value)    int P##Set##S(int value)
//   SS  string, status form: int  P##Get##S(const char** value)
//                                                          int P##Set##S(const char* value)
//   SV  string, value form:  const char* P##Get##S()       int P##Set##S(const char* value)
//   LS  list, status form:   int  P##Get##S(const char* const** items, int* count)
//                                                          int P##Set##S(const char* const* items, int count)
//   LF  list, per file:      int  P##Get##S(const char* file, const char* const** items, int* count)
//                                                          int P##Set##S(const char* file, const char* const* items, int count)
//   LC  list, count form:    int  P##Get##S(const char* const** items, int* count)  (returns the count)
//   LP  list, per file, with a presence flag:
//                            int  P##Get##S(const char* file, const char* const** items, int* count, int* present)
//                                                          int P##Set##S(const char* file, const char* const* items, int count)
// Status getters return the store's answer (0 present) and write the default
// on absence; list getters give null items and count 0 on absence.
#pragma once

#include "lang/proj/lang_proj.h"

enum LangKeyType { LangKey_Byte, LangKey_Int, LangKey_String, LangKey_List };
enum LangKeyForm { LangForm_Status, LangForm_Value, LangForm_Count };

// One key of a profile, with uniform access to its generated getter and
// setter (file is passed on only for per-file keys).
struct LangProjKey {
  int id;
  const char* name;
  LangKeyType type;
  LangKeyForm form;
  bool perFile;
  int numDefault;
  const char* textDefault;
  int (*getNum)(const char* file, int* value);  // the getter's result (status, or 0 for the value form)
  int (*setNum)(const char* file, int value);
  int (*getText)(const char* file, const char** value);
  int (*setText)(const char* file, const char* value);
  int (*getList)(const char* file, const char* const** items, int* count);
  int (*setList)(const char* file, const char* const* items, int count);
};

// ---- declarations ----
#define LANG_KEY_DECLARE_BS(P, S) \
  int P##Get##S(int* value);      \
  int P##Set##S(int value);
#define LANG_KEY_DECLARE_BV(P, S) \
  int P##Get##S();                \
  int P##Set##S(int value);
#define LANG_KEY_DECLARE_IS(P, S) LANG_KEY_DECLARE_BS(P, S)
#define LANG_KEY_DECLARE_SS(P, S)        \
  int P##Get##S(const char** value);     \
  int P##Set##S(const char* value);
#define LANG_KEY_DECLARE_SV(P, S) \
  const char* P##Get##S();        \
  int P##Set##S(const char* value);
#define LANG_KEY_DECLARE_LS(P, S)                            \
  int P##Get##S(const char* const** items, int* count);      \
  int P##Set##S(const char* const* items, int count);
#define LANG_KEY_DECLARE_LF(P, S)                                         \
  int P##Get##S(const char* file, const char* const** items, int* count); \
  int P##Set##S(const char* file, const char* const* items, int count);
#define LANG_KEY_DECLARE_LC(P, S) LANG_KEY_DECLARE_LS(P, S)
#define LANG_KEY_DECLARE_LP(P, S)                                                       \
  int P##Get##S(const char* file, const char* const** items, int* count, int* present); \
  int P##Set##S(const char* file, const char* const* items, int count);

// ---- definitions ----
#define LANG_KEY_DEFINE_BS(P, ID, NAME, S, DEF)                                          \
  int P##Get##S(int* value) { return langKeyGetByte(ID, NAME, nullptr, value, DEF); } \
  int P##Set##S(int value) { return kdb_pSetByte(ID, NAME, nullptr, value); }
#define LANG_KEY_DEFINE_BV(P, ID, NAME, S, DEF)                       \
  int P##Get##S() { return langKeyByte(ID, NAME, nullptr, DEF); } \
  int P##Set##S(int value) { return kdb_pSetByte(ID, NAME, nullptr, value); }
#define LANG_KEY_DEFINE_IS(P, ID, NAME, S, DEF)                                         \
  int P##Get##S(int* value) { return langKeyGetInt(ID, NAME, nullptr, value, DEF); } \
  int P##Set##S(int value) { return kdb_pSetInt(ID, NAME, nullptr, value); }
#define LANG_KEY_DEFINE_SS(P, ID, NAME, S, DEF)                                                   \
  int P##Get##S(const char** value) { return langKeyGetString(ID, NAME, nullptr, value, DEF); } \
  int P##Set##S(const char* value) { return kdb_pSetString(ID, NAME, nullptr, value); }
#define LANG_KEY_DEFINE_SV(P, ID, NAME, S, DEF)                                \
  const char* P##Get##S() { return langKeyString(ID, NAME, nullptr, DEF); } \
  int P##Set##S(const char* value) { return kdb_pSetString(ID, NAME, nullptr, value); }
#define LANG_KEY_DEFINE_LS(P, ID, NAME, S, DEF)                          \
  int P##Get##S(const char* const** items, int* count) {                 \
    return langKeyGetList(ID, NAME, nullptr, items, count);              \
  }                                                                      \
  int P##Set##S(const char* const* items, int count) {                   \
    return kdb_pSetStringList(ID, NAME, nullptr, items, count);          \
  }
#define LANG_KEY_DEFINE_LF(P, ID, NAME, S, DEF)                                       \
  int P##Get##S(const char* file, const char* const** items, int* count) {            \
    return langKeyGetList(ID, NAME, file, items, count);                              \
  }                                                                                   \
  int P##Set##S(const char* file, const char* const* items, int count) {              \
    return kdb_pSetStringList(ID, NAME, file, items, count);                          \
  }
#define LANG_KEY_DEFINE_LC(P, ID, NAME, S, DEF)                 \
  int P##Get##S(const char* const** items, int* count) {        \
    langKeyGetList(ID, NAME, nullptr, items, count);            \
    return *count;                                              \
  }                                                             \
  int P##Set##S(const char* const* items, int count) {          \
    return kdb_pSetStringList(ID, NAME, nullptr, items, count); \
  }

#define LANG_KEY_DEFINE_LP(P, ID, NAME, S, DEF)                                             \
  int P##Get##S(const char* file, const char* const** items, int* count, int* present) {    \
    int status = langKeyGetList(ID, NAME, file, items, count);                              \
    if (present) *present = status == 0 ? 1 : 0;                                            \
    return status;                                                                          \
  }                                                                                         \
  int P##Set##S(const char* file, const char* const* items, int count) {                    \
    return kdb_pSetStringList(ID, NAME, file, items, count);                                \
  }

// ---- descriptors ----
#define LANG_KEY_DESC_BS(P, ID, NAME, S, DEF)                                                       \
  {.id = ID, .name = NAME, .type = LangKey_Byte, .form = LangForm_Status, .perFile = false,         \
   .numDefault = DEF, .textDefault = nullptr,                                                       \
   .getNum = [](const char*, int* v) { return P##Get##S(v); },                                      \
   .setNum = [](const char*, int v) { return P##Set##S(v); },                                       \
   .getText = nullptr, .setText = nullptr, .getList = nullptr, .setList = nullptr},
#define LANG_KEY_DESC_BV(P, ID, NAME, S, DEF)                                                       \
  {.id = ID, .name = NAME, .type = LangKey_Byte, .form = LangForm_Value, .perFile = false,          \
   .numDefault = DEF, .textDefault = nullptr,                                                       \
   .getNum = [](const char*, int* v) { *v = P##Get##S(); return 0; },                               \
   .setNum = [](const char*, int v) { return P##Set##S(v); },                                       \
   .getText = nullptr, .setText = nullptr, .getList = nullptr, .setList = nullptr},
#define LANG_KEY_DESC_IS(P, ID, NAME, S, DEF)                                                       \
  {.id = ID, .name = NAME, .type = LangKey_Int, .form = LangForm_Status, .perFile = false,          \
   .numDefault = DEF, .textDefault = nullptr,                                                       \
   .getNum = [](const char*, int* v) { return P##Get##S(v); },                                      \
   .setNum = [](const char*, int v) { return P##Set##S(v); },                                       \
   .getText = nullptr, .setText = nullptr, .getList = nullptr, .setList = nullptr},
#define LANG_KEY_DESC_SS(P, ID, NAME, S, DEF)                                                       \
  {.id = ID, .name = NAME, .type = LangKey_String, .form = LangForm_Status, .perFile = false,       \
   .numDefault = 0, .textDefault = DEF, .getNum = nullptr, .setNum = nullptr,                       \
   .getText = [](const char*, const char** v) { return P##Get##S(v); },                             \
   .setText = [](const char*, const char* v) { return P##Set##S(v); },                              \
   .getList = nullptr, .setList = nullptr},
#define LANG_KEY_DESC_SV(P, ID, NAME, S, DEF)                                                       \
  {.id = ID, .name = NAME, .type = LangKey_String, .form = LangForm_Value, .perFile = false,        \
   .numDefault = 0, .textDefault = DEF, .getNum = nullptr, .setNum = nullptr,                       \
   .getText = [](const char*, const char** v) { *v = P##Get##S(); return 0; },                      \
   .setText = [](const char*, const char* v) { return P##Set##S(v); },                              \
   .getList = nullptr, .setList = nullptr},
#define LANG_KEY_DESC_LS(P, ID, NAME, S, DEF)                                                       \
  {.id = ID, .name = NAME, .type = LangKey_List, .form = LangForm_Status, .perFile = false,         \
   .numDefault = 0, .textDefault = nullptr, .getNum = nullptr, .setNum = nullptr,                   \
   .getText = nullptr, .setText = nullptr,                                                          \
   .getList = [](const char*, const char* const** i, int* c) { return P##Get##S(i, c); },           \
   .setList = [](const char*, const char* const* i, int c) { return P##Set##S(i, c); }},
#define LANG_KEY_DESC_LF(P, ID, NAME, S, DEF)                                                       \
  {.id = ID, .name = NAME, .type = LangKey_List, .form = LangForm_Status, .perFile = true,          \
   .numDefault = 0, .textDefault = nullptr, .getNum = nullptr, .setNum = nullptr,                   \
   .getText = nullptr, .setText = nullptr,                                                          \
   .getList = [](const char* f, const char* const** i, int* c) { return P##Get##S(f, i, c); },      \
   .setList = [](const char* f, const char* const* i, int c) { return P##Set##S(f, i, c); }},
#define LANG_KEY_DESC_LC(P, ID, NAME, S, DEF)                                                       \
  {.id = ID, .name = NAME, .type = LangKey_List, .form = LangForm_Count, .perFile = false,          \
   .numDefault = 0, .textDefault = nullptr, .getNum = nullptr, .setNum = nullptr,                   \
   .getText = nullptr, .setText = nullptr,                                                          \
   .getList = [](const char*, const char* const** i, int* c) { return P##Get##S(i, c); },           \
   .setList = [](const char*, const char* const* i, int c) { return P##Set##S(i, c); }},
#define LANG_KEY_DESC_LP(P, ID, NAME, S, DEF)                                                       \
  {.id = ID, .name = NAME, .type = LangKey_List, .form = LangForm_Status, .perFile = true,          \
   .numDefault = 0, .textDefault = nullptr, .getNum = nullptr, .setNum = nullptr,                   \
   .getText = nullptr, .setText = nullptr,                                                          \
   .getList = [](const char* f, const char* const** i, int* c) { return P##Get##S(f, i, c, nullptr); }, \
   .setList = [](const char* f, const char* const* i, int c) { return P##Set##S(f, i, c); }},
