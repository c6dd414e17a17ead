// Registration of the information views of the eight languages.
//
// Each language view registers the sections it builds (with their display
// options) in the information-field engine (kdb/kdb_info.h). The
// registration runs once per process, from a static initialiser of this
// library, in the order Ada, C/C++, C#, Fortran, Java, Jovial, Pascal, PL/M;
// infoRegisterViews may also be called directly and does its work once.
#pragma once

// One registered section: title, option flags, and the three small integers
// of the registration (list, level and graph flags).
struct InfoSectionRow {
    const char* title;
    int flags;
    int list;
    int level;
    int graph;
};

// Registers every row under the language tag.
void infoRegisterSections(const char* language, const InfoSectionRow* rows, int count);

// Runs the eight registrations once; returns 1.
int infoRegisterViews();

struct InfoField;

// Each init binds its language's kinds to its root callback, then registers
// its sections.
void adainfoInit();
void cinfoInit();
void csinfoInit();
void ftninfoInit();
void javainfoInit();
void jovinfoInit();
void pasinfoInit();
void plminfoInit();

// Root callbacks: the sections of an entity of the language.
InfoField** adainfoRoot(InfoField* root);
InfoField** csinfoRoot(InfoField* root);
InfoField** ftninfoRoot(InfoField* root);
InfoField** javainfoRoot(InfoField* root);
InfoField** jovinfoRoot(InfoField* root);
InfoField** pasinfoRoot(InfoField* root);
InfoField** plminfoRoot(InfoField* root);
