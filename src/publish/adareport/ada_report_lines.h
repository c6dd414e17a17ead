// The line operations of the dictionary, cross-reference and tree reports,
// in their text form (reporttext*, written to the text output and counted on
// its page) and their HTML form (reporthtml*, written to the open report
// page with every name, kind and type text escaped). Each returns the lines
// it wrote.
#pragma once

#include <string>

#include "kdb/model/kdb_ref.h"
#include "publish/adareport/ada_report_shared.h"

namespace adarep {

// The entities of the kinds outside the library "standard" that keep(e)
// accepts, in database order.
template <typename Keep>
EntityList entitiesWhere(const char* kinds, Keep keep) {
  EntityList list;
  for (KdbEntity* e : entitiesOutsideStandard(kinds))
    if (keep(e)) list.push_back(e);
  return list;
}

// The names of one report in its two outputs.
struct ReportNames {
  int row;
  const char* base;       // HTML base name
  const char* toc;        // table-of-contents entry
  const char* pageTitle;  // title and heading of an unsplit page
  const char* extension;  // text file extension
  const char* heading;    // text heading
};
// Begins the report in each output that is on; true when its HTML is written.
bool reportBegin(const ReportNames& names);
void reportEnd(bool html);

// --- Data dictionary and cross references
int reporttextDD(const std::string& name, const std::string& kind, const std::string& file, const std::string& line,
                 const char* comment, bool hasFile);
int reporttext_XrefHeading(const char* declaredAs, const std::string& name, const std::string& kind);
int reporttext_XrefLine(const std::string& kind, const std::string& file, const std::string& line,
                        const std::string& name, int width);
int reporthtml_DDEntry(KdbEntity* entity, const std::string& name, const std::string& kind, KdbEntity* file,
                       const std::string& fileName, const std::string& line, const char* comment);
int reporthtml_XrefHeading(KdbEntity* entity, const std::string& name, const std::string& kind, const char* declaredAs);
int reporthtml_XrefLine(const std::string& kind, KdbEntity* file, const std::string& fileName, const std::string& line,
                        KdbEntity* entity, const std::string& name, int width);

// --- Trees (depth 0 starts an entry; deeper lines carry depth marks "| ")
int reporttext_DeclTreeLine(int depth, const std::string& name, const std::string& profile, const std::string& kind,
                            const char* part);
int reporttext_InvTreeLine(int depth, const std::string& name, const std::string& profile, bool recursive,
                           bool instance, bool repeat, int page);
int reporttext_SimpleInvLine(int depth, const std::string& name, const std::string& profile);
int reporttext_WithTreeLine(int depth, const std::string& name, bool recursive, bool repeat, int page);
int reporttext_SimpleWithLine(int depth, const std::string& name);

int reporthtml_DeclTreeLine(int depth, KdbEntity* entity, const std::string& name, const std::string& kind,
                            const char* part);
// A line that is not expanded here; a repeat links to the page and anchor
// of the entity's last expansion.
int reporthtml_InvTreeLine(int depth, KdbEntity* entity, const std::string& name, const std::string& profile,
                           bool recursive, bool instance, bool repeat, const std::string& page,
                           const std::string& anchor);
// The line of an expansion: it carries the entity's anchor, whose page and
// name go to the out parameters (both empty when no page is open).
int reporthtmlInvSubtree(int depth, KdbEntity* entity, const std::string& name, const std::string& profile,
                         bool instance, std::string* page, std::string* anchor);
int reporthtml_SimpleInvLine(int depth, KdbEntity* entity, const std::string& name, const std::string& profile);
int reporthtml_WithTreeLine(int depth, KdbEntity* entity, const std::string& name, bool recursive, bool repeat,
                            const std::string& page, const std::string& anchor);
int reporthtmlWithSubtree(int depth, KdbEntity* entity, const std::string& name, std::string* page,
                          std::string* anchor);
int reporthtml_SimpleWithLine(int depth, KdbEntity* entity, const std::string& name);

}  // namespace adarep
