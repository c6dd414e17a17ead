// Files and translation units of the declaration layer.
//
// The preprocessor reports when a translation unit's own file is opened,
// when included files begin and end, which line ranges are inactive, and
// asks whether an included file must be read at all (the include cache lets
// a header analysed in an earlier translation unit be reused unread). The
// end of a translation unit writes its files and decides which entities
// live on.
#pragma once

#include "cfront/declarations/decl.h"

CDeclFile* decl_fileAlloc(int isCpp, int isHeader, int write, int lineCount, const char* path,
                          const char* library);
CDeclFile* decl_fileBegin(const char* path, const char* library, int lineCount, int isCpp);
CDeclFile* decl_fileBeginInclude(CDeclEntity* fileEntity, const char* path, const char* library,
                                 CDeclFile* includer, int lineCount, int write);
void decl_fileEndInclude();
int decl_fileEnd(int writeNow);
int decl_fileCached(const char* path);
void decl_inactiveLines(int first, int last, CDeclFile* file);
int decl_fileFinish();
