// Row shapes of the per-language kind tables and their registration.
//
// Each language keeps its tables as constant arrays of rows and registers
// them, in array order, into the blocks of the kind engine. Names are string
// literals; the engine keeps the pointers.
#pragma once

#include "kdb/model/kdb_kind.h"

struct KdbMetricClass;

struct LangEntityRow {
  int id;
  int category;
  const char* longName;
  const char* shortName;
  int flags;
  int metricClass;  // 0 none, else 1-based index into the language's classes
};

struct LangReferenceRow {
  int id;
  const char* longName;
  const char* shortName;
  int relation;
  int inverse;
  const char* inverseLongName;
  const char* inverseShortName;
  int inverseRelation;
};

// Defines the rows into block; classes[i - 1] is the class of index i.
void langDefineEntities(KdbKindBlock* block, const LangEntityRow* rows, int count,
                        KdbMetricClass* const* classes);
void langDefineReferences(KdbKindBlock* block, const LangReferenceRow* rows, int count);

template <int N>
constexpr int langCount(const LangEntityRow (&)[N]) { return N; }
template <int N>
constexpr int langCount(const LangReferenceRow (&)[N]) { return N; }
