/*
 * Feeds a language's kind rows, in array order, to the kind engine, turning each entity row's
 * 1-based metric class index into a class pointer.
 */
#include "lang/kinds/lang_kind_rows.h"

void langDefineEntities(KdbKindBlock* block, const LangEntityRow* rows, int count,
                        KdbMetricClass* const* classes) {
  for (int i = 0; i < count; ++i) {
    const LangEntityRow& r = rows[i];
    // Zero gives a null class without reading classes, so classes may be null when no row has a
    // class.
    KdbMetricClass* c = r.metricClass > 0 ? classes[r.metricClass - 1] : nullptr;
    kdb_kDefineEntity(block, r.id, r.category, r.longName, r.shortName, r.flags, c);
  }
}

void langDefineReferences(KdbKindBlock* block, const LangReferenceRow* rows, int count) {
  for (int i = 0; i < count; ++i) {
    const LangReferenceRow& r = rows[i];
    kdb_kDefineReference(block, r.id, r.longName, r.shortName, r.relation, r.inverse,
                         r.inverseLongName, r.inverseShortName, r.inverseRelation);
  }
}
