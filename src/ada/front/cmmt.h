// The comment module of the Ada analyzer (prefix cmmt): where the scanner
// hands every comment and the parser every declaration boundary.
//
// Comments reach the analysis database through the database's own
// association when a file is written, and comment lines are counted by the
// counting module; so the module keeps nothing between calls: each
// operation only lets go of what it is given.
#pragma once

#include <string>

#include "ada/exp/exp.h"

namespace ada {

void cmmtInit();
void cmmtFinish();
void cmmtReinit();
// Takes one comment (its whole text, line and column) and lets it go.
void cmmtParse(std::string text, int line, int column);
void cmmtDeclStart();
void cmmtDeclNew();
void cmmtDeclClear();
void cmmt_ParamsStart();
void cmmt_ParamsEnd();
void cmmtMsgCallbackSet(ExpFileErrorCallback callback);

}  // namespace ada
