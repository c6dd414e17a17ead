// Kenwise::Api: the current database (open, close, languages, entities,
// code sets, snapshots), metric values and names, and the project settings
// that the report scripts read.
#include <strings.h>

#include <cstring>
#include <string>
#include <vector>

#include "kdb/kdb.h"
#include "kdb/objects/kdb_collection.h"
#include "kdb/model/kdb_db.h"
#include "kdb/model/kdb_kind.h"
#include "kdb/model/kdb_metric.h"
#include "kdb/model/kdb_ref.h"
#include "kdb/objects/kdb_snapshot.h"
#include "lang/proj/lang_ada_proj.h"
#include "lang/proj/lang_c_proj.h"
#include "lang/proj/lang_java_proj.h"
#include "kperl/perl_api.h"
#include "kperl/script_runner.h"

namespace {

// The database argument of a function taking only it: any value.
void dbArg(pTHX_ I32 items, const char* usageText) {
  // Each function taking only the database argument checks for a cancel first and then requires
  // exactly one item, whatever its value.
  apiCancelCheck(aTHX);
  apiCheckCount(aTHX_ items, 1, 1, usageText);
}

const char* openStatusText(int status) {
  // Status 0 and any status not listed, such as 2, answer the text "0".
  switch (status) {
    case 1: return "DBAlreadyOpen";
    case 3: return "DbChanged";
    case 4: return "DBCorrupt";
    case 5: return "DBOldVersion";
    case 6: return "DBUnknownVersion";
    case 7: return "DBUnableCreate";
    case 8: return "DBUnableDelete";
    case 9: return "DBUnableModify";
    case 10: return "DBUnableOpen";
    case 11: return "DBUnableWrite";
    case 30: return "ReportUnableCreate";
    case 31: return "ReportUnableDelete";
    case 32: return "ReportUnableWrite";
    case 33: return "UserAbort";
    default: return "0";
  }
}

int displayMode(const char* word) {
  static const char* const modes[] = {"Original", "Upper", "Lower", "First", "Mixed"};
  // The match ignores case, so "upper" gives 2 and "MIXED" gives 5. An unknown word gives 0, the
  // same as passing no display argument.
  for (int i = 0; i < 5; ++i)
    if (strcasecmp(word, modes[i]) == 0) return i + 1;
  return 0;
}

// The texts of a list that ends at count or at its first null.
std::vector<std::string> textList(const char* const* items, int count) {
  std::vector<std::string> texts;
  // A null list gives no texts.
  for (int i = 0; items && i < count && items[i]; ++i) texts.emplace_back(items[i]);
  return texts;
}

// What a metric answers in the place of one name.
enum class MetricScope { Db, Entity, CodeSet };

SV* metricValue(pTHX_ MetricScope scope, KdbEntity* entity, const char* codeSet, const char* name) {
  KdbMetric* metric = kdbMetricLookup(name);
  // Entity scope asks whether the metric is defined for that entity; database and code-set scope
  // ask with language 0.
  const bool applies = scope == MetricScope::Entity ? kdbMetricDefined(metric, entity) != 0
                                                    : kdbMetricDefinedLanguage(metric, 0) != 0;
  if (!metric || !applies) return &PL_sv_undef;
  const int type = kdbMetricType(metric);
  // Only integer and real metrics answer; any other type gives undef.
  if (type != KDB_METRIC_INTEGER && type != KDB_METRIC_REAL) return &PL_sv_undef;
  switch (scope) {
    case MetricScope::Db:
      if (type == KDB_METRIC_INTEGER) return sv_2mortal(newSViv(static_cast<IV>(kdbDbMetricValue(metric))));
      // A real database value comes back as its text, not as a number.
      return sv_2mortal(newSVpv(kdbDbMetricValueText(metric), 0));
    case MetricScope::Entity:
      if (type == KDB_METRIC_INTEGER)
        return sv_2mortal(newSViv(static_cast<IV>(kdbEntityMetricValue(entity, metric))));
      return sv_2mortal(newSVpv(kdbEntityMetricValueText(entity, metric), 0));
    case MetricScope::CodeSet: {
      // Code-set values are looked up by the metric's own name and arrive as a double. An integer
      // metric truncates the value, so 3.7 becomes 3.
      const double value = CollectionMetricValue(codeSet, kdbMetricName(metric));
      if (type == KDB_METRIC_INTEGER) return sv_2mortal(newSViv(static_cast<IV>(value)));
      return sv_2mortal(newSVnv(value));
    }
  }
  return &PL_sv_undef;
}

// One value per metric name given from the argument first: the values
// replace the arguments from the fixed ones on.
void metricValues(pTHX_ I32 ax, I32 items, MetricScope scope, const char* usageText) {
  apiCancelCheck(aTHX);
  // Code-set calls carry the database and the code set before the names; other calls carry only
  // the database or the entity.
  const I32 first = scope == MetricScope::CodeSet ? 2 : 1;
  // At least one metric name is required.
  apiCheckCount(aTHX_ items, first + 1, I32_MAX, usageText);
  KdbEntity* entity = scope == MetricScope::Entity ? apiEntity(aTHX_ ST(0)) : nullptr;
  const char* codeSet = scope == MetricScope::CodeSet ? apiString(aTHX_ ST(1)) : nullptr;
  // The names become texts first: stringifying may run Perl code.
  for (I32 i = first; i < items; ++i) (void)apiString(aTHX_ ST(i));
  apiYield(aTHX);
  // Each result goes to a slot below the name it replaces, so no unread name is overwritten. For
  // db_metric(db,"A","B"), items is 3 and first is 1, so the two values land in ST(0) and ST(1).
  for (I32 i = first; i < items; ++i) ST(i - first) = metricValue(aTHX_ scope, entity, codeSet, apiString(aTHX_ ST(i)));
  XSRETURN(items - first);
}

void metricNames(pTHX_ I32 ax, I32 items, KdbMetric* const* metrics, int count) {
  std::vector<std::string> names;
  // Stops at the count or at the first null entry.
  for (int i = 0; metrics && i < count && metrics[i]; ++i) names.emplace_back(kdbMetricName(metrics[i]));
  apiPushTexts(aTHX_ ax, items, names);
}

// The project keys that project_lookup answers, in the order they are tried.
const char* const kProjectKeys[] = {
    "Sources", "Apidoc_CommentAssociation", "Apidoc_DocumentClasses", "Apidoc_DocumentGlobalObjects",
    "Apidoc_DocumentGlobalFunctions", "Apidoc_DocumentNamespaces", "Apidoc_ShowParameterDetail",
    "Apidoc_ShowParameterNames", "Apidoc_DocumentTypes", "Apidoc_GraphicImageType", "Apidoc_MarginBottom",
    "Apidoc_MarginLeft", "Apidoc_MarginRight", "Apidoc_MarginTop", "Apidoc_PageOrientation", "Apidoc_PageSize",
    "Apidoc_OutputDir", "Apidoc_ShowGraphicalDerivations", "Apidoc_ShowProtectedMembers", "Apidoc_Tabsize",
    "Cr_AdvCmdLine", "Cr_Classification", "Cr_CoverSheetImage", "Cr_MarginBottom", "Cr_MarginTop",
    "Cr_MarginLeft", "Cr_MarginRight", "Cr_PageOrientation", "Cr_PageSize", "Cr_PdfOutputFile", "Cr_Sources",
    "Cr_Tabsize", "Cr_Compression", "Cr_StructureBars", "Cr_StructureBarGutter", "Cr_StructureBarHoriz",
    "Cr_StructureBarColor", "Cr_StructureBarWidth", "Cr_StructureBarSeparation", "Cr_Colors", "Cr_Annotations",
    "Cr_Codeset", "Cr_HeadersFirst", "Cr_PdfPerFile", "Zp_IoreportsOutputDir", "Zp_IoreportsShowComments",
    "Zp_GlobalreportsOutputDir",
};

// The value of a C/C++ project key, as texts; none for an unknown key or a
// single value the project does not give.
std::vector<std::string> projectValue(const char* name) {
  const char* key = nullptr;
  // The name must match a key exactly, including case; an unlisted name answers nothing.
  for (const char* k : kProjectKeys)
    if (std::strcmp(k, name) == 0) key = k;
  if (!key) return {};
  const char* const* items = nullptr;
  int count = 0;
  // Sources and Cr_Colors have their own getters and bypass the key table.
  if (std::strcmp(key, "Sources") == 0) {
    cProjGetSources(&items, &count, 1, 1);
    return textList(items, count);
  }
  if (std::strcmp(key, "Cr_Colors") == 0) {
    cProjGetCrColors(&items, &count, 0);
    return textList(items, count);
  }
  int keyCount = 0;
  const LangProjKey* keys = cProjKeys(&keyCount);
  // For a key in the table, a list getter is used before a numeric one, and a numeric one before a
  // text one. A number answers "1" for any nonzero value.
  for (int i = 0; i < keyCount; ++i) {
    const LangProjKey& k = keys[i];
    if (std::strcmp(k.name, key) != 0) continue;
    if (k.getList) {
      k.getList(nullptr, &items, &count);
      return textList(items, count);
    }
    if (k.getNum) {
      int value = 0;
      k.getNum(nullptr, &value);
      return {value ? "1" : "0"};
    }
    const char* text = nullptr;
    if (k.getText) k.getText(nullptr, &text);
    // A text key that yields null answers nothing rather than an empty text.
    if (!text) return {};
    return {text};
  }
  // A listed key that is absent from the project's key table also answers nothing.
  return {};
}

}  // namespace

void xs_db_open(pTHX_ CV*) {
  dXSARGS;
  apiCancelCheck(aTHX);
  apiCheckCount(aTHX_ items, 1, 2, "Usage: Kenwise::Api::db_open(dbname [,display])");
  const char* name = apiString(aTHX_ ST(0));
  const int mode = items > 1 ? displayMode(apiString(aTHX_ ST(1))) : 0;
  // While a database is current, nothing is opened and the status stays 1, which is reported as
  // DBAlreadyOpen.
  int status = 1;
  if (!kdb_dbCurrent()) {
    status = kdbDbOpenDisplay(name, mode, nullptr);
    if (status != 0 && status != 1) kdbDbClose();  // no half-open database stays current
  }
  // The arguments are dropped and two values are pushed in their place: an integer and the status
  // text.
  SP -= items;
  EXTEND(SP, 2);
  PUSHs(sv_2mortal(newSViv(42)));
  PUSHs(sv_2mortal(newSVpv(openStatusText(status), 0)));
  PUTBACK;
}

// Closes the database only for a script without a host: with a runner or an
// editor the database is the host's.
void xs_db_close(pTHX_ CV*) {
  dXSARGS;
  dbArg(aTHX_ items, "Usage: Kenwise::Api::db_close(db)");
  // With a host, the call answers undef; otherwise it closes the database and answers an empty
  // list.
  if (apiEditorContext() || ScriptRunner::Current()) XSRETURN_UNDEF;
  kdbDbClose();
  XSRETURN_EMPTY;
}

void xs_db_name(pTHX_ CV*) {
  dXSARGS;
  dbArg(aTHX_ items, "Usage: Kenwise::Api::db_name(db)");
  ST(0) = apiText(aTHX_ kdbDbName());
  XSRETURN(1);
}

void xs_db_language(pTHX_ CV*) {
  dXSARGS;
  dbArg(aTHX_ items, "Usage: Kenwise::Api::db_language(db)");
  const int bits = kdbDbLanguage();
  std::vector<std::string> names;
  // Tests the eight bits from 1 to 128. A set bit without a language name is skipped, and if no
  // names are found the call answers undef.
  for (int bit = 1; bit <= 128; bit <<= 1)
    if (const char* name = (bits & bit) ? apiLanguageName(bit) : nullptr) names.emplace_back(name);
  if (names.empty()) XSRETURN_UNDEF;
  apiPushTexts(aTHX_ ax, items, names);
}

void xs_db_lastid(pTHX_ CV*) {
  dXSARGS;
  dbArg(aTHX_ items, "Usage: Kenwise::Api::db_lastid(db)");
  int count = 0;
  // Passing a null list pointer asks only for the entity count, which is what the call answers.
  kdbListEntity(nullptr, &count);
  XSRETURN_IV(count);
}

void xs_db_ents(pTHX_ CV*) {
  dXSARGS;
  apiCancelCheck(aTHX);
  apiCheckCount(aTHX_ items, 1, 2, "Usage: Kenwise::Api::db_ents(db [,kinds])");
  const char* kindText = items > 1 ? apiString(aTHX_ ST(1)) : nullptr;
  apiYield(aTHX);
  // A kinds text that fails to parse answers undef; with no kinds, every entity is kept.
  KdbKindList* kinds = kindText ? kdbKindListParse(kindText) : nullptr;
  if (kindText && !kinds) XSRETURN_UNDEF;
  KdbEntity** all = nullptr;
  int count = 0;
  kdbListEntity(&all, &count);
  KdbEntity** chosen = all;
  if (kinds) {
    kdbListEntityFilter(all, kinds, &chosen, &count);
    kdbKindListFree(kinds);
  }
  std::vector<IV> ids;
  for (KdbEntity** p = chosen; p && *p; ++p) ids.push_back(kdbEntityId(*p));
  // chosen is the whole list when no kinds were given and the filtered list otherwise. The ids are
  // copied out before it is freed.
  kdbListEntityFree(chosen);
  apiPushInts(aTHX_ ax, items, ids);
}

void xs_db_lookup_uniquename(pTHX_ CV*) {
  dXSARGS;
  apiCancelCheck(aTHX);
  apiCheckCount(aTHX_ items, 2, 2, "Usage: Kenwise::Api::db_lookup_uniquename(db,uniquename)");
  KdbEntity* entity = kdbLookupUniquename(apiString(aTHX_ ST(1)));
  // An unknown unique name answers undef rather than an id.
  if (!entity) XSRETURN_UNDEF;
  XSRETURN_IV(kdbEntityId(entity));
}

void xs_db_check_comm_assoc(pTHX_ CV*) {
  dXSARGS;
  dbArg(aTHX_ items, "Usage: Kenwise::Api::db_check_comm_assoc(db)");
  int style = 0;
  // Only the three listed languages ask for a comment style; any other leaves the style at 0 and
  // answers undef.
  switch (kdbDbLanguage()) {
    case 1: adaProjGetCommentStyle(&style); break;
    case 2: style = cProjGetCommentStyle(); break;
    case 16: javaProjGetCommentStyle(&style); break;
    default: break;
  }
  if (style == 1) ST(0) = sv_2mortal(newSVpvs("before"));
  else if (style == 2) ST(0) = sv_2mortal(newSVpvs("after"));
  else ST(0) = &PL_sv_undef;
  XSRETURN(1);
}

void xs_db_collections(pTHX_ CV*) {
  dXSARGS;
  dbArg(aTHX_ items, "Usage: Kenwise::Api::db_collections(db)");
  const char* const* names = nullptr;
  // The code-set names end at the count or at the first null.
  const int count = Collection::ListCollections(&names);
  apiPushTexts(aTHX_ ax, items, textList(names, count));
}

void xs_db_collection_files(pTHX_ CV*) {
  dXSARGS;
  apiCancelCheck(aTHX);
  apiCheckCount(aTHX_ items, 2, 2, "Usage: Kenwise::Api::db_collection_files(db,collection)");
  const char* name = apiString(aTHX_ ST(1));
  const char* const* files = nullptr;
  // The files come back as texts, limited by the count that ListFiles answers.
  const int count = Collection::ListFiles(name, &files, 1);
  apiPushTexts(aTHX_ ax, items, textList(files, count));
}

void xs_db_snapshots(pTHX_ CV*) {
  dXSARGS;
  dbArg(aTHX_ items, "Usage: Kenwise::Api::db_snapshots(db)");
  std::vector<std::string> names;
  {
    std::vector<Kdb::Snapshot> snapshots;
    Kdb::Snapshot::List(snapshots);
    // Each snapshot's name is read into its own string.
    for (const Kdb::Snapshot& s : snapshots) {
      std::string name;
      s.Name(name);
      names.push_back(std::move(name));
    }
  }
  apiPushTexts(aTHX_ ax, items, names);
}

void xs_db_switch(pTHX_ CV*) {
  dXSARGS;
  apiCancelCheck(aTHX);
  apiCheckCount(aTHX_ items, 1, 2, "Usage: Kenwise::Api::db_switch(db [,snapshot])");
  const char* name = items > 1 ? apiString(aTHX_ ST(1)) : "";
  const char* answer = nullptr;
  {
    Kdb::Snapshot snapshot;
    // An empty or missing snapshot name means the current snapshot.
    if (*name) Kdb::Snapshot::Lookup(snapshot, name);
    else Kdb::Snapshot::Current(snapshot);
    // Undef means the switch succeeded; when MakeCurrent answers true, the call answers "Reparse
    // required".
    if (!snapshot.IsValid()) answer = "Unknown snapshot";
    else if (snapshot.MakeCurrent()) answer = "Reparse required";
  }
  ST(0) = answer ? sv_2mortal(newSVpv(answer, 0)) : &PL_sv_undef;
  XSRETURN(1);
}

void xs_db_metric(pTHX_ CV*) {
  dXSARGS;
  metricValues(aTHX_ ax, items, MetricScope::Db, "Usage: Kenwise::Api::db_metric(db,metrics,...)");
}

void xs_ent_metric(pTHX_ CV*) {
  dXSARGS;
  metricValues(aTHX_ ax, items, MetricScope::Entity, "Usage: Kenwise::Api::ent_metric(entity,metrics,...)");
}

void xs_db_collection_metric(pTHX_ CV*) {
  dXSARGS;
  metricValues(aTHX_ ax, items, MetricScope::CodeSet,
               "Usage: Kenwise::Api::db_collection_metric(db,collection,metrics,...)");
}

void xs_db_metrics(pTHX_ CV*) {
  dXSARGS;
  dbArg(aTHX_ items, "Usage: Kenwise::Api::db_metrics(db)");
  KdbMetric** metrics = nullptr;
  // Language 0 lists the metrics asked for without a language, matching the language-0 test in
  // metricValue.
  const int count = kdbMetricListLanguage(0, &metrics);
  metricNames(aTHX_ ax, items, metrics, count);
}

void xs_db_collection_metrics(pTHX_ CV*) {
  dXSARGS;
  apiCancelCheck(aTHX);
  apiCheckCount(aTHX_ items, 2, 2, "Usage: Kenwise::Api::db_collection_metrics(db,collection)");
  (void)apiString(aTHX_ ST(1));  // every code set has the same metrics
  const char* const* names = nullptr;
  const int count = CollectionMetricNames(&names);
  apiPushTexts(aTHX_ ax, items, textList(names, count));
}

void xs_ent_metrics(pTHX_ CV*) {
  dXSARGS;
  apiCancelCheck(aTHX);
  apiCheckCount(aTHX_ items, 1, 2, "Usage: Kenwise::Api::ent_metrics(entity)");
  KdbEntity* entity = apiEntity(aTHX_ ST(0));
  // When the optional second argument is true, 1 is passed as the selected flag; when it is absent
  // or false, 0 is passed.
  const int selected = items > 1 && SvTRUE(ST(1)) ? 1 : 0;
  KdbMetric** metrics = nullptr;
  // A null entity answers an empty list.
  const int count = entity ? kdb_mListEntity(entity, &metrics, selected) : 0;
  metricNames(aTHX_ ax, items, metrics, count);
}

void xs_metric_description(pTHX_ CV*) {
  dXSARGS;
  apiCancelCheck(aTHX);
  apiCheckCount(aTHX_ items, 1, 1, "Usage: Kenwise::Api::metric_description(name)");
  // An unknown metric name gives a null lookup, which is passed straight to kdbMetricDescription.
  ST(0) = apiText(aTHX_ kdbMetricDescription(kdbMetricLookup(apiString(aTHX_ ST(0)))));
  XSRETURN(1);
}

void xs_metric_list(pTHX_ CV*) {
  dXSARGS;
  apiCancelCheck(aTHX);
  apiCheckCount(aTHX_ items, 0, 1, "Usage: Kenwise::Api::metric_list([entkinds])");
  KdbMetric** metrics = nullptr;
  // Without an argument, the kinds text is null.
  const int count = kdb_mListKind(items > 0 ? apiString(aTHX_ ST(0)) : nullptr, &metrics);
  metricNames(aTHX_ ax, items, metrics, count);
}

// The value of a C/C++ project setting; the file argument is accepted for
// the scripts' interface and changes nothing.
void xs_project_lookup(pTHX_ CV*) {
  dXSARGS;
  apiCancelCheck(aTHX);
  apiCheckCount(aTHX_ items, 1, 2, "Usage: Kenwise::Api::project_lookup(name [,file])");
  // An unknown key, or one the project gives no value for, answers an empty list.
  apiPushTexts(aTHX_ ax, items, projectValue(apiString(aTHX_ ST(0))));
}
