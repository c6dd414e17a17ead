// The page-writer interface of the C reports.
//
// The report writers (one per report) decide what a report lists and in
// which order; a page writer decides only how it looks. The text report and
// the HTML pages each implement this interface; a writer calls the text
// operation first, then the HTML operation with the same values (the HTML
// operations use the entities for links, the text ones ignore them).
//
// Every operation returns the number of output lines it counts as written;
// the writer adds it to the run's written lines (progress only). Values are
// passed in the order the writers read them; a page writer prints them in
// its own order. A null text means "none".
#pragma once

struct KdbEntity;

class ReportPages {
 public:
  virtual ~ReportPages() = default;

  // Opens report `report` (1..18). Returns 0, or nonzero when the output
  // cannot be opened (only the text side fails a writer); *lines grows by
  // the lines written.
  virtual int begin(int report, int* lines) = 0;
  // Closes the report's output. The invocation tree calls it with flag 1
  // after each function (nothing happens) and with 0 at the end.
  virtual int end(int report, int flag) = 0;

  // 1 Data Dictionary.
  virtual int dictionaryEntry(KdbEntity* entity, const char* name, const char* kind,
                              const char* file, const char* line, const char* comment) = 0;

  // 2 File Contents.
  virtual int contentsFile(KdbEntity* file, const char* name) = 0;
  virtual int contentsSection(const char* title) = 0;
  virtual int contentsItem(KdbEntity* entity, const char* name) = 0;
  virtual int contentsSectionEnd() { return 0; }

  // 3-7 cross references. Heads: 3, 4 and 5 pass kind and type, 6 (macros)
  // the type only, 7 (include files) neither.
  virtual int xrefHead(int report, KdbEntity* entity, const char* name, const char* kind,
                       const char* type) = 0;
  // One reference: kind text, the reference's file name and line text, the
  // referencing entity and its name (may be null), the blank count and the
  // reference's file entity.
  virtual int xrefRow(int report, const char* kind, const char* file, const char* line,
                      KdbEntity* entity, const char* name, int pad, KdbEntity* fileEntity) = 0;
  virtual int xrefEnd(int /*report*/) { return 0; }

  // 8 Invocation Tree: level 0 the function, level 1 a call; note may be
  // "Virtual", "Inactive" or null.
  virtual int invocationLine(int level, KdbEntity* entity, const char* name, const char* note) = 0;

  // 9 Function Complexity: Cyclomatic, CyclomaticModified, CyclomaticStrict,
  // Essential, MaxNesting, CountPath.
  virtual int complexityRow(KdbEntity* entity, const char* name, const int values[6]) = 0;
  // 10 Function Metrics: CountLine, CountLineComment, CountLineBlank,
  // CountLineCode, CountLineInactive, CountLineCodeExe, CountLineCodeDecl,
  // CountStmtExe, CountStmtDecl; RatioCommentToCode.
  virtual int functionMetricsRow(KdbEntity* entity, const char* name, const long values[9],
                                 double ratio) = 0;
  // 11 File Metrics: CountLine, CountLineComment, CountLineBlank,
  // CountLinePreprocessor, CountLineCode, CountLineInactive,
  // CountLineCodeExe, CountLineCodeDecl, CountStmtExe, CountStmtDecl;
  // RatioCommentToCode; CountDeclFunction.
  virtual int fileMetricsRow(KdbEntity* file, const char* name, const long values[10],
                             double ratio, long functions) = 0;
  // 12 File Average Metrics: AvgCyclomatic, AvgCyclomaticModified,
  // AvgCyclomaticStrict, AvgEssential, AvgLine, AvgLineBlank, AvgLineCode,
  // AvgLineComment.
  virtual int fileAverageRow(KdbEntity* file, const char* name, const int values[8]) = 0;
  // 13 Class Metrics: CountLine, CountLineBlank, CountLineCode,
  // CountLineComment, AvgLine, AvgLineComment, AvgCyclomatic, MaxCyclomatic;
  // RatioCommentToCode.
  virtual int classMetricsRow(KdbEntity* entity, const char* name, const long values[8],
                              double ratio) = 0;
  // 14 Class OO Metrics: PercentLackOfCohesion, MaxInheritanceTree,
  // CountClassBase, CountClassCoupled, CountClassDerived, CountDeclMethodAll,
  // CountDeclInstanceMethod, CountDeclInstanceVariable, CountDeclMethod.
  virtual int classOORow(KdbEntity* entity, const char* name, const long values[9]) = 0;
  // 15 Project Metrics: CountDeclClass, CountDeclFile, CountDeclFunction,
  // CountLine, CountLineBlank, CountLineCode, CountLineComment,
  // CountLineInactive, CountStmtExe, CountStmtDecl; RatioCommentToCode.
  virtual int projectMetrics(const long values[10], double ratio) = 0;

  // 16-18 unused reports, grouped by declaring file.
  virtual int unusedFile(int report, KdbEntity* file, const char* name) = 0;
  virtual int unusedRow(int report, KdbEntity* entity, const char* name, const char* line,
                        int pad) = 0;
  virtual int unusedFileEnd(int /*report*/) { return 0; }
};
