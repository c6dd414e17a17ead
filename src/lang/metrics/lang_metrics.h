// Metric classes and metric definitions of the eight languages.
//
// Each language's set-up creates its metric classes (which metrics entities of
// a kind store, and in which slot), defines the metrics only some languages
// know, and registers how each metric applies per kind: read from storage,
// at project level, or by kind-filter text. The set-ups run once, from the
// metric start-up (kdb_mInit) or from the first class getter of the language,
// which the kind tables call before defining their rows.
#pragma once

struct KdbMetric;
struct KdbMetricClass;

void adaMetricsInit();
void cMetricsInit();
void csMetricsInit();
void ftnMetricsInit();
void javaMetricsInit();
void jovMetricsInit();
void pasMetricsInit();
void plmMetricsInit();

KdbMetricClass* adaMetricClassFiles();
KdbMetricClass* adaMetricClassSubprograms();
KdbMetricClass* cMetricClassFiles();
KdbMetricClass* cMetricClassClasses();
KdbMetricClass* cMetricClassFunctions();
KdbMetricClass* csMetricClassFiles();
KdbMetricClass* csMetricClassTypes();
KdbMetricClass* csMetricClassMethods();
KdbMetricClass* ftnMetricClassFiles();
KdbMetricClass* ftnMetricClassProgramUnits();
KdbMetricClass* javaMetricClassFiles();
KdbMetricClass* javaMetricClassTypes();
KdbMetricClass* javaMetricClassMethods();
KdbMetricClass* jovMetricClassFiles();
KdbMetricClass* jovMetricClassCompools();
KdbMetricClass* jovMetricClassSubroutines();
KdbMetricClass* pasMetricClassFiles();
KdbMetricClass* pasMetricClassClassInterface();
KdbMetricClass* pasMetricClassCompunits();
KdbMetricClass* pasMetricClassSubroutines();
KdbMetricClass* plmMetricClassFiles();
KdbMetricClass* plmMetricClassModules();
KdbMetricClass* plmMetricClassProcedures();

// Project counts: C/C++ classes and functions ("CountDeclClass",
// "CountDeclFunction"), Ada library units outside the standard library.
double cMetric_ProjCount(const char* fileSet, KdbMetric* metric);
double adaMetric_CountLibunit(const char* fileSet, KdbMetric* metric);
