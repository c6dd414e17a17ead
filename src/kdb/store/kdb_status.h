// Status codes of the analysis database.
//
// Every database operation that can fail answers with one of these codes;
// callers compare against the names, never against bare numbers. Codes 22 to
// 29 are reserved. The text names of the codes ("DBCorrupt", ...) are given by
// the public database interface.
#pragma once

enum KdbStatus : int {
  Kdb_Okay = 0,
  Kdb_DBAlreadyOpen = 1,
  Kdb_DBBusy = 2,
  Kdb_DBChanged = 3,
  Kdb_DBCorrupt = 4,
  Kdb_DBOldVersion = 5,
  Kdb_DBUnknownVersion = 6,
  Kdb_DBUnableCreate = 7,
  Kdb_DBUnableDelete = 8,
  Kdb_DBUnableModify = 9,
  Kdb_DBUnableOpen = 10,
  Kdb_DBUnableWrite = 11,
  Kdb_DemoAnotherDBOpen = 12,
  Kdb_DemoInvalid = 13,
  Kdb_DrawNoFont = 14,
  Kdb_DrawNoImage = 15,
  Kdb_DrawTooBig = 16,
  Kdb_DrawUnableCreateFile = 17,
  Kdb_DrawUnsupportedFile = 18,
  Kdb_LexerFileModified = 19,
  Kdb_LexerFileUnreadable = 20,
  Kdb_LexerUnsupportedLanguage = 21,
  Kdb_ReportUnableCreate = 30,
  Kdb_ReportUnableDelete = 31,
  Kdb_ReportUnableWrite = 32,
  Kdb_UserAbort = 33,
  Kdb_WrongProduct = 34,
};

// Kinds of the error report raised by the block store (see kdb_store.h).
enum KdbErrorKind : int {
  KdbError_Read = 0,
  KdbError_Write = 1,
  KdbError_Changed = 2,
  KdbError_Corrupt = 3,
};
