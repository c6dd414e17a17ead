/*
 * Builds a subprogram's parameter text from the entity's references, using one ParamRule row per
 * language. A row says which references to follow, which parameter kinds to collect, and how to
 * join and order names and types. Parameters runs AppendItems over the in-list and, for Pascal and
 * Jovial, over an out-list after ':', then returns a memString copy. The file also holds the C#
 * function test and two accessors of the writer's file context.
 */
#include "lang/lang_params.h"

#include "kdb/model/kdb_entity.h"
#include "kdb/model/kdb_kind.h"
#include "kdb/write/kdb_writer.h"
#include "util/memory/mem.h"

#include <string>

namespace {

enum class Order { NameFirst, TypeFirst };

struct ParamRule {
    const char* references;
    const char* targets;
    bool unique;
    const char* separator;
    Order order;
    const char* between;       // between name and type when names are asked for
    const char* outTargets;    // Pascal and Jovial: the list after ":"
};

void AppendItems(std::string& text, KdbEntity* entity, const ParamRule& rule, const char* targets,
                 const void* withNames) {
    bool first = true;
    for (const KdbReference& reference :
         kdb_eReferences(entity, rule.references, targets, rule.unique)) {
        if (!first)
            text += rule.separator;
        first = false;
        const char* type = kdb_eType(reference.entity);
        const char* name = kdb_eName(reference.entity);
        // Without names an item is its type alone. A missing type or name adds nothing, but the
        // separator is still written, so two untyped parameters give ",".
        if (!withNames) {
            if (type)
                text += type;
        } else if (rule.order == Order::NameFirst) {
            if (name)
                text += name;
            text += rule.between;
            if (type)
                text += type;
        } else {
            if (type)
                text += type;
            text += rule.between;
            if (name)
                text += name;
        }
    }
}

char* Parameters(KdbEntity* entity, const ParamRule& rule, const void* withNames) {
    std::string text;
    AppendItems(text, entity, rule, rule.targets, withNames);
    // The ':' is written whenever the rule has an out-list, even an empty one. Example for Pascal
    // with value parameter a: integer and var parameter b: real: "integer: real", or "a integer: b
    // real" with names; with no var parameter the result is "integer:".
    if (rule.outTargets) {
        text += ":";
        if (!kdb_eReferences(entity, rule.references, rule.outTargets, rule.unique).empty()) {
            text += " ";
            AppendItems(text, entity, rule, rule.outTargets, withNames);
        }
    }
    return memString(text.c_str(), "kdbEntityParameters");
}

const ParamRule kPlm{"plm declare", "plm parameter", false, ",", Order::NameFirst, " ", nullptr};
const ParamRule kPas{"pascal define",
                     "pascal parameter value,pascal parameter function,pascal parameter procedure",
                     false, ",", Order::NameFirst, " ", "pascal parameter var"};
const ParamRule kJov{"jovial define", "jovial parameter in", false, ",", Order::NameFirst, " ",
                     "jovial parameter out"};
// Java leaves catch parameters out.
const ParamRule kJava{"java define", "java parameter ~catch", false, ",", Order::TypeFirst, " ",
                      nullptr};
const ParamRule kFtn{"fortran define", "fortran dummy argument", false, ",", Order::TypeFirst, " ",
                     nullptr};
// Ada and C# ask for unique references and join items with ';': Ada gives "x: Integer;y: Float"
// and C# gives "int x;string y".
const ParamRule kAda{"ada declare", "ada parameter", true, ";", Order::NameFirst, ": ", nullptr};
const ParamRule kCs{"c# declare,c# define", "c# parameter", true, ";", Order::TypeFirst, " ",
                    nullptr};

}  // namespace

char* plmEntityParameters(KdbEntity* e, const void* n) { return Parameters(e, kPlm, n); }
char* pasEntityParameters(KdbEntity* e, const void* n) { return Parameters(e, kPas, n); }
char* jovEntityParameters(KdbEntity* e, const void* n) { return Parameters(e, kJov, n); }
char* javaEntityParameters(KdbEntity* e, const void* n) { return Parameters(e, kJava, n); }
char* ftnEntityParameters(KdbEntity* e, const void* n) { return Parameters(e, kFtn, n); }
char* adaEntityParameters(KdbEntity* e, const void* n) { return Parameters(e, kAda, n); }
char* csEntityParameters(KdbEntity* e, const void* n) { return Parameters(e, kCs, n); }

int csEntityIsFunction(KdbEntity* entity) {
    return entity && kdbIsKind(kdb_eKind(entity), "c# method") ? 1 : 0;
}

KdbWEntity* wfileEntityTable(KdbWContext* context) {
    if (!context || context->file.entities.empty())
        return nullptr;
    // Returns the address of the first element, so the result points into the context's own entity
    // list.
    return &context->file.entities.front();
}

const char* wfileName(KdbWContext* context) {
    return context ? context->file.path.c_str() : nullptr;
}
