// Helpers shared by the languages' metric set-ups: each set-up is a short
// list of calls naming metrics by name.
#pragma once

#include <initializer_list>

#include "kdb/model/kdb_metric.h"

using LangNames = std::initializer_list<const char*>;

// Defines the metrics that only some languages know (index 0, integer), with
// their shared descriptions. A name defined before keeps its first texts.
void langDefineMetrics(LangNames names);

// Creates a metric class and makes the named metrics its stored metrics.
KdbMetricClass* langClass(int language, const char* name, LangNames stored);
void langClassStore(KdbMetricClass* metricClass, LangNames stored);

// Adds definitions to the named metrics: at project level (summed over the
// files unless a callback is given later), by kind-filter text, or by class.
// Definitions by text or class compute their values (langComputed), except
// the comment-to-code ratio, which the metric table computes itself.
void langProject(int language, LangNames names);
void langByText(int language, const char* kindText, LangNames names);
void langByClass(KdbMetricClass* metricClass, LangNames names);
// Gives stored metrics of a class a rule that builds on the stored value.
void langClassRule(KdbMetricClass* metricClass, LangNames names);

// The computed metrics: the value of a metric for an entity under the rule
// of its language and kind; 0 for a metric no rule serves.
double langComputed(const char* fileSet, KdbEntity* entity, KdbMetric* metric);

// Lists that C# and Java share: the metrics they add, their project metrics
// and the stored metrics of their "Methods" classes.
extern const LangNames kObjectLanguageMetrics;
extern const LangNames kObjectProjectMetrics;
extern const LangNames kObjectMethodsStored;
