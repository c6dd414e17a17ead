/*
 * Every entry point is empty: comments and declaration boundaries handed here are dropped, and
 * nothing is kept between calls.
 */
#include "ada/front/cmmt.h"

namespace ada {

void cmmtInit() {}
void cmmtFinish() {}
void cmmtReinit() {}
void cmmtParse(std::string /*text*/, int /*line*/, int /*column*/) {}
void cmmtDeclStart() {}
void cmmtDeclNew() {}
void cmmtDeclClear() {}
void cmmt_ParamsStart() {}
void cmmt_ParamsEnd() {}
void cmmtMsgCallbackSet(ExpFileErrorCallback /*callback*/) {}

}  // namespace ada
