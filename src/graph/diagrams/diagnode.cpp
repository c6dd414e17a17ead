// Filter actions, relation lists and node labels of the diagrams.
#include "graph/diagrams/diagnode.h"

#include "graph/diagrams/label.h"
#include "graph/views/viewattr.h"
#include "graph/views/viewprop.h"
#include "kdb/model/kdb_ref.h"

// Builds the two property names from base; for example, "Entity" gives exclude "ExcludeEntity" and
// excludeList "ExcludeEntityList", and propKindsExcluding receives the list name before the single
// name.
KindFilter diagKindsExcluding(const View* view, const OptionList* options, const char* base) {
  std::string exclude("Exclude");
  exclude.append(base);
  std::string excludeList(exclude);
  excludeList.append("List");
  return propKindsExcluding(view, options, base, excludeList.c_str(), exclude.c_str());
}

std::vector<dgRelation> diagRelations(KdbEntity* entity, const KindFilter& relationKinds,
                                      const KindFilter& entityKinds) {
  // A filter that is defined but empty returns no relations here, because dgRelationList reads an
  // empty kind list as every kind. An undefined filter passes null, which does mean every kind.
  if ((relationKinds && relationKinds->empty()) || (entityKinds && entityKinds->empty())) return {};
  return dgRelationList(entity, relationKinds ? &*relationKinds : nullptr, entityKinds ? &*entityKinds : nullptr);
}

NameRules diagNameRules(const View* view, const OptionList* options) {
  NameRules rules;
  // Every rule is read with kind 0, so these Name properties apply to the view as a whole and not
  // per entity kind.
  rules.length = propInt(view, 0, "NameLength", options);
  rules.maxLength = propInt(view, 0, "NameMaxLength", options);
  rules.policy = propInt(view, 0, "NameLongpolicy", options);
  rules.tolerance = propInt(view, 0, "NameWraptolerance", options);
  // A missing NameWrapchars gives an empty string rather than failing.
  rules.wrapChars = propString(view, 0, "NameWrapchars", options).value_or("");
  return rules;
}

std::string diagNodeLabel(const View* view, const OptionList* options, KdbEntity* entity, const NameRules& rules,
                          bool withFilename) {
  // The kind selects which Name and Filename properties apply, so entities of different kinds can
  // get differently built labels from the same view.
  const int kind = kdbEntityKind(entity);
  const std::string name = propString(view, kind, "Name", options).value_or("");
  std::string label = fmt_label(attrib_expand(name.c_str(), entity), rules.policy, rules.length, rules.maxLength,
                                rules.tolerance, rules.wrapChars);
  if (withFilename) {
    const std::string filename = propString(view, kind, "Filename", options).value_or("");
    // The Filename text is expanded for the entity's declaring file, not for the entity itself,
    // and is appended after the label has been formatted, so the name rules do not limit or wrap
    // it.
    if (!filename.empty()) label += attrib_expand(filename.c_str(), kdbEntityDeclFile(entity));
  }
  return label;
}
