/*
 * Registers the C entity and reference kinds, the "C Asm" ones included, and answers many small
 * questions about a kind id. Registration follows the same pattern as the other languages: one
 * fixed row table per block, with ids 257 to 433 for entities and 513 to 602 for references. Most
 * predicates go through fixed kind lists. Each List value indexes a filter text in kListTexts,
 * cKindListsInit parses each text once into gLists, and in() looks a kind up in the parsed list. A
 * few predicates compare literal ids or ask kdb functions directly instead.
 */
#include "lang/kinds/lang_c_kinds.h"

#include "kdb/model/kdb_kind.h"
#include "lang/kinds/lang_kind_rows.h"
#include "lang/metrics/lang_metrics.h"

namespace {

// The metric class of a row: 0 none, else its place in the classes fetched
// by the entity set-up.
enum { None, Files, Classes, Functions };

// Rows in registration order. The ids are stored in databases, so they are
// fixed; they are not ascending everywhere.
const LangEntityRow kEntities[] = {
    {257, 1, "C Abstract Class Type", "Abstract Class", 0x11, Classes},
    {258, 1, "C Abstract Struct Type", "Abstract Struct", 0x11, Classes},
    {259, 1, "C Class Type", "Class", 0x11, Classes},
    {260, 2, "C Code File", "File", 0x05, Files},
    {261, 10, "C Enum Type", "Enum", 0x11, None},
    {262, 7, "C Enumerator", "Enumerator", 0x01, None},
    {263, 3, "C Function", "Function", 0x11, Functions},
    {264, 3, "C Function Interrupt", "Interrupt Function", 0x11, Functions},
    {265, 3, "C Function Interrupt Static", "Static Interrupt Function", 0x11, Functions},
    {266, 3, "C Function Static", "Static Function", 0x10, Functions},
    {267, 2, "C Header File", "File", 0x05, Files},
    {268, 5, "C Inactive Macro", "Macro", 0x11, None},
    {269, 5, "C Macro", "Macro", 0x11, None},
    {270, 5, "C Macro Functional", "Macro", 0x11, None},
    {272, 6, "C Namespace", "Namespace", 0x01, None},
    {271, 5, "C Macro Project", "Macro", 0x11, None},
    {273, 7, "C Object Global", "Global Object", 0x01, None},
    {274, 7, "C Object Global Static", "Static Global Object", 0x00, None},
    {275, 7, "C Object Local", "Local Object", 0x00, None},
    {276, 7, "C Object Local Static", "Static Local Object", 0x00, None},
    {277, 7, "C Parameter", "Parameter", 0x00, None},
    {278, 1, "C Private Member Class Type", "Private Class", 0x09, Classes},
    {279, 3, "C Private Member Const Function", "Private Const Function", 0x19, Functions},
    {280, 3, "C Private Member Const Function Virtual", "Private Virtual Const Function", 0x19, Functions},
    {281, 3, "C Private Member Const Function Virtual Pure", "Private Pure Virtual Const Function", 0x19, Functions},
    {282, 10, "C Private Member Enum Type", "Private Enum", 0x09, None},
    {283, 3, "C Private Member Function", "Private Function", 0x19, Functions},
    {284, 3, "C Private Member Function Explicit", "Explicit Private Function", 0x19, Functions},
    {285, 3, "C Private Member Function Static", "Private Static Function", 0x19, Functions},
    {286, 3, "C Private Member Function Virtual", "Private Virtual Function", 0x19, Functions},
    {287, 3, "C Private Member Function Virtual Pure", "Private Pure Virtual Function", 0x19, Functions},
    {288, 7, "C Private Member Object", "Private Object", 0x09, None},
    {289, 7, "C Private Member Object Static", "Private Static Object", 0x09, None},
    {290, 1, "C Private Member Struct Type", "Private Struct", 0x09, Classes},
    {291, 10, "C Private Member Typedef Type", "Private Typedef", 0x09, None},
    {292, 1, "C Private Member Union Type", "Private Union", 0x09, Classes},
    {293, 1, "C Protected Member Class Type", "Protected Class", 0x09, Classes},
    {294, 3, "C Protected Member Const Function", "Protected Const Function", 0x19, Functions},
    {295, 3, "C Protected Member Const Function Virtual", "Protected Virtual Const Function", 0x19, Functions},
    {296, 3, "C Protected Member Const Function Virtual Pure", "Protected Pure Virtual Const Function", 0x19, Functions},
    {297, 10, "C Protected Member Enum Type", "Protected Enum", 0x09, None},
    {298, 3, "C Protected Member Function", "Protected Function", 0x19, Functions},
    {299, 3, "C Protected Member Function Explicit", "Explicit Protected Function", 0x19, Functions},
    {300, 3, "C Protected Member Function Static", "Protected Static Function", 0x19, Functions},
    {301, 3, "C Protected Member Function Virtual", "Protected Virtual Function", 0x19, Functions},
    {302, 3, "C Protected Member Function Virtual Pure", "Protected Pure Virtual Function", 0x19, Functions},
    {303, 7, "C Protected Member Object", "Protected Object", 0x09, None},
    {304, 7, "C Protected Member Object Static", "Protected Static Object", 0x09, None},
    {305, 1, "C Protected Member Struct Type", "Protected Struct", 0x09, Classes},
    {306, 10, "C Protected Member Typedef Type", "Protected Typedef", 0x09, None},
    {307, 1, "C Protected Member Union Type", "Protected Union", 0x09, Classes},
    {308, 1, "C Public Member Class Type", "Public Class", 0x09, Classes},
    {309, 3, "C Public Member Const Function", "Public Const Function", 0x19, Functions},
    {310, 3, "C Public Member Const Function Virtual", "Public Virtual Const Function", 0x19, Functions},
    {311, 3, "C Public Member Const Function Virtual Pure", "Public Pure Virtual Const Function", 0x19, Functions},
    {312, 10, "C Public Member Enum Type", "Public Enum", 0x09, None},
    {313, 3, "C Public Member Function", "Public Function", 0x19, Functions},
    {314, 3, "C Public Member Function Explicit", "Explicit Public Function", 0x19, Functions},
    {315, 3, "C Public Member Function Static", "Public Static Function", 0x19, Functions},
    {316, 3, "C Public Member Function Virtual", "Public Virtual Function", 0x19, Functions},
    {317, 3, "C Public Member Function Virtual Pure", "Public Pure Virtual Function", 0x19, Functions},
    {318, 7, "C Public Member Object", "Public Object", 0x09, None},
    {319, 7, "C Public Member Object Static", "Public Static Object", 0x09, None},
    {320, 1, "C Public Member Struct Type", "Public Struct", 0x09, Classes},
    {321, 10, "C Public Member Typedef Type", "Public Typedef", 0x09, None},
    {322, 1, "C Public Member Union Type", "Public Union", 0x09, Classes},
    {323, 1, "C Struct Type", "Struct", 0x11, Classes},
    {324, 10, "C Typedef Type", "Typedef", 0x11, None},
    {325, 1, "C Union Type", "Union", 0x11, Classes},
    {326, 1, "C Unknown Class Type", "Unknown Class", 0x71, None},
    {327, 10, "C Unknown Enum Type", "Unknown Enum", 0x71, None},
    {328, 2, "C Unknown Header File", "Unknown File", 0x65, None},
    {329, 3, "C Unknown Function", "Unknown Function", 0x61, None},
    {330, 5, "C Unknown Macro", "Unknown Macro", 0x71, None},
    {331, 3, "C Unknown Member Function", "Unknown Member Function", 0x69, None},
    {332, 7, "C Unknown Member Object", "Unknown Member Object", 0x69, None},
    {333, 10, "C Unknown Member Type", "Unknown Member Type", 0x69, None},
    {334, 7, "C Unknown Object", "Unknown Object", 0x61, None},
    {335, 1, "C Unknown Struct Type", "Unknown Struct", 0x71, None},
    {336, 10, "C Unknown Type", "Unknown Type", 0x71, None},
    {337, 1, "C Unknown Union Type", "Unknown Union", 0x71, None},
    {338, 1, "C Unnamed Class Type", "Class", 0x00, Classes},
    {339, 10, "C Unnamed Enum Type", "Enum", 0x00, None},
    {340, 7, "C Unnamed Parameter", "Parameter", 0x00, None},
    {341, 1, "C Unnamed Private Member Class Type", "Private Class", 0x08, Classes},
    {342, 10, "C Unnamed Private Member Enum Type", "Private Enum", 0x08, None},
    {343, 1, "C Unnamed Private Member Struct Type", "Private Struct", 0x08, Classes},
    {344, 1, "C Unnamed Private Member Union Type", "Private Union", 0x08, Classes},
    {345, 1, "C Unnamed Protected Member Class Type", "Protected Class", 0x08, Classes},
    {346, 10, "C Unnamed Protected Member Enum Type", "Protected Enum", 0x08, None},
    {347, 1, "C Unnamed Protected Member Struct Type", "Protected Struct", 0x08, Classes},
    {348, 1, "C Unnamed Protected Member Union Type", "Protected Union", 0x08, Classes},
    {349, 1, "C Unnamed Public Member Class Type", "Public Class", 0x08, Classes},
    {350, 10, "C Unnamed Public Member Enum Type", "Public Enum", 0x08, None},
    {351, 1, "C Unnamed Public Member Struct Type", "Public Struct", 0x08, Classes},
    {352, 1, "C Unnamed Public Member Union Type", "Public Union", 0x08, Classes},
    {353, 1, "C Unnamed Struct Type", "Struct", 0x00, Classes},
    {354, 1, "C Unnamed Union Type", "Union", 0x00, Classes},
    {355, 1, "C Unresolved Class Type", "Class", 0x51, None},
    {356, 10, "C Unresolved Enum Type", "Enum", 0x51, None},
    {357, 7, "C Unresolved Enumerator", "Enumerator", 0x41, None},
    {358, 3, "C Unresolved Function", "Function", 0x51, None},
    {359, 3, "C Unresolved Function Interrupt", "Interrupt Function", 0x51, None},
    {360, 3, "C Unresolved Function Interrupt Static", "Static Interrupt Function", 0x51, None},
    {361, 3, "C Unresolved Function Static", "Static Function", 0x51, None},
    {362, 2, "C Unresolved Header File", "File", 0x45, None},
    {363, 5, "C Unresolved Macro", "Macro", 0x51, None},
    {364, 7, "C Unresolved Object Global", "Global Object", 0x41, None},
    {365, 7, "C Unresolved Object Global Static", "Static Global Object", 0x41, None},
    {366, 1, "C Unresolved Private Member Class Type", "Private Class", 0x49, None},
    {367, 3, "C Unresolved Private Member Const Function", "Private Const Function", 0x59, None},
    {368, 3, "C Unresolved Private Member Const Function Virtual", "Private Virtual Const Function", 0x59, None},
    {369, 3, "C Unresolved Private Member Const Function Virtual Pure", "Private Pure Virtual Const Function", 0x59, None},
    {370, 10, "C Unresolved Private Member Enum Type", "Private Enum", 0x49, None},
    {371, 3, "C Unresolved Private Member Function", "Private Function", 0x59, None},
    {372, 3, "C Unresolved Private Member Function Explicit", "Explicit Private Function", 0x59, None},
    {373, 3, "C Unresolved Private Member Function Static", "Private Static Function", 0x49, None},
    {374, 3, "C Unresolved Private Member Function Virtual", "Private Virtual Function", 0x59, None},
    {375, 3, "C Unresolved Private Member Function Virtual Pure", "Private Pure Virtual Function", 0x59, None},
    {376, 7, "C Unresolved Private Member Object", "Private Object", 0x49, None},
    {377, 7, "C Unresolved Private Member Object Static", "Private Static Object", 0x49, None},
    {378, 1, "C Unresolved Private Member Struct Type", "Private Struct", 0x49, None},
    {379, 10, "C Unresolved Private Member Typedef Type", "Private Typedef", 0x49, None},
    {380, 1, "C Unresolved Private Member Union Type", "Private Union", 0x49, None},
    {381, 1, "C Unresolved Protected Member Class Type", "Protected Class", 0x49, None},
    {382, 3, "C Unresolved Protected Member Const Function", "Protected Const Function", 0x59, None},
    {383, 3, "C Unresolved Protected Member Const Function Virtual", "Protected Virtual Const Function", 0x59, None},
    {384, 3, "C Unresolved Protected Member Const Function Virtual Pure", "Protected Pure Virtual Const Function", 0x59, None},
    {385, 10, "C Unresolved Protected Member Enum Type", "Protected Enum", 0x49, None},
    {386, 3, "C Unresolved Protected Member Function", "Protected Function", 0x59, None},
    {387, 3, "C Unresolved Protected Member Function Explicit", "Explicit Protected Function", 0x59, None},
    {388, 3, "C Unresolved Protected Member Function Static", "Protected Static Function", 0x59, None},
    {389, 3, "C Unresolved Protected Member Function Virtual", "Protected Virtual Function", 0x59, None},
    {390, 3, "C Unresolved Protected Member Function Virtual Pure", "Protected Pure Virtual Function", 0x59, None},
    {391, 7, "C Unresolved Protected Member Object", "Protected Object", 0x49, None},
    {392, 7, "C Unresolved Protected Member Object Static", "Protected Static Object", 0x49, None},
    {393, 1, "C Unresolved Protected Member Struct Type", "Protected Struct", 0x49, None},
    {394, 10, "C Unresolved Protected Member Typedef Type", "Protected Typedef", 0x49, None},
    {395, 1, "C Unresolved Protected Member Union Type", "Protected Union", 0x49, None},
    {396, 1, "C Unresolved Public Member Class Type", "Public Class", 0x49, None},
    {397, 3, "C Unresolved Public Member Const Function", "Public Const Function", 0x59, None},
    {398, 3, "C Unresolved Public Member Const Function Virtual", "Public Virtual Const Function", 0x59, None},
    {399, 3, "C Unresolved Public Member Const Function Virtual Pure", "Public Pure Virtual Const Function", 0x59, None},
    {400, 10, "C Unresolved Public Member Enum Type", "Public Enum", 0x49, None},
    {401, 3, "C Unresolved Public Member Function", "Public Function", 0x59, None},
    {402, 3, "C Unresolved Public Member Function Explicit", "Explicit Public Function", 0x59, None},
    {403, 3, "C Unresolved Public Member Function Implicit", "Public Function", 0x59, None},
    {404, 3, "C Unresolved Public Member Function Static", "Public Static Function", 0x59, None},
    {405, 3, "C Unresolved Public Member Function Virtual", "Public Virtual Function", 0x59, None},
    {406, 3, "C Unresolved Public Member Function Virtual Pure", "Public Pure Virtual Function", 0x59, None},
    {407, 7, "C Unresolved Public Member Object", "Public Object", 0x49, None},
    {408, 7, "C Unresolved Public Member Object Static", "Public Static Object", 0x49, None},
    {409, 1, "C Unresolved Public Member Struct Type", "Public Struct", 0x49, None},
    {410, 10, "C Unresolved Public Member Typedef Type", "Public Typedef", 0x49, None},
    {411, 1, "C Unresolved Public Member Union Type", "Public Union", 0x49, None},
    {412, 1, "C Unresolved Struct Type", "Struct", 0x51, None},
    {413, 10, "C Unresolved Typedef Type", "Typedef", 0x51, None},
    {414, 1, "C Unresolved Union Type", "Union", 0x51, None},
    {415, 1, "C Unresolved Unnamed Class Type", "Class", 0x41, None},
    {416, 1, "C Unresolved Unnamed Struct Type", "Struct", 0x41, None},
    {417, 1, "C Unresolved Unnamed Union Type", "Union", 0x41, None},
    {418, 2, "C Asm File", "File", 0x05, None},
    {419, 3, "C Asm Function Global", "Global Function", 0x01, None},
    {420, 3, "C Asm Function Local", "Local Function", 0x00, None},
    {421, 2, "C Asm Header File", "File", 0x05, None},
    {422, 4, "C Asm Label Global", "Global Label", 0x01, None},
    {423, 4, "C Asm Label Local", "Local Label", 0x00, None},
    {424, 5, "C Asm Macro", "Macro", 0x11, None},
    {425, 5, "C Asm Macro Functional", "Macro", 0x11, None},
    {426, 7, "C Asm Parameter", "Parameter", 0x00, None},
    {427, 8, "C Asm Section", "Section", 0x01, None},
    {428, 9, "C Asm Symbol Global", "Global Symbol", 0x01, None},
    {429, 9, "C Asm Symbol Local", "Local Symbol", 0x00, None},
    {430, 9, "C Asm Unknown", "Unknown", 0x20, None},
    {431, 3, "C Asm Unresolved Function", "Function", 0x41, None},
    {432, 2, "C Asm Unresolved Header File", "File", 0x45, None},
    {433, 5, "C Asm Unresolved Macro", "Macro", 0x51, None},
};

// Same layout as the Ada references: a reference kind and its counterpart, with id, name, short
// text and number for each side. Here the counterpart id is always one more than the forward id,
// e.g. 519 "C Call" with 520 "C Callby", and 569 "C Private Base" with 570 "C Private Derive".
// Rows are not all in id order: 525 comes before 523.
const LangReferenceRow kReferences[] = {
    {513, "C Alias", "Alias", 0, 514, "C Aliasby", "Alias", 0},
    {515, "C Asm Call", "Asm Call", 2, 516, "C Asm Callby", "Asm Call", 4},
    {517, "C Asm Use", "Asm Use", 0x4000, 518, "C Asm Useby", "Asm Use", 0x8000},
    {519, "C Call", "Call", 2, 520, "C Callby", "Call", 4},
    {521, "C Call Virtual", "Call", 2, 522, "C Callby Virtual", "Call", 4},
    {525, "C Cast Use", "Cast", 0, 526, "C Cast Useby", "Cast", 0},
    {523, "C Implicit Call", "Call", 2, 524, "C Implicit Callby", "Call", 4},
    {527, "C Declare", "Declare", 8, 528, "C Declarein", "Declare", 16},
    {529, "C Declare Implicit", "Declare", 8, 530, "C Declarein Implicit", "Declare", 16},
    {531, "C Declare Using", "Using", 0, 532, "C Declarein Using", "Using", 0},
    {533, "C Define", "Define", 32, 534, "C Definein", "Define", 64},
    {535, "C Deref Modify", "Deref Modify", 0, 536, "C Deref Modifyby", "Deref Modify", 0},
    {537, "C Deref Set", "Deref Set", 0, 538, "C Deref Setby", "Deref Set", 0},
    {539, "C Deref Use", "Deref Use", 0, 540, "C Deref Useby", "Deref Use", 0},
    {541, "C Deref Use Return", "Return", 0, 542, "C Deref Useby Return", "Return", 0},
    {543, "C End", "End", 0, 544, "C Endby", "End", 0},
    {545, "C Allow Exception", "Allow", 0, 546, "C Allowby Exception", "Allow", 0},
    {547, "C Catch Exception", "Catch", 0, 548, "C Catchby Exception", "Catch", 0},
    {549, "C Throw Exception", "Throw", 0, 550, "C Throwby Exception", "Throw", 0},
    {551, "C Friend", "Friend", 0, 552, "C Friendby", "Friend", 0},
    {553, "C Inactive Call", "Call", 256, 554, "C Inactive Callby", "Call", 512},
    {555, "C Inactive Include", "Include", 1024, 556, "C Inactive Includeby", "Include", 2048},
    {557, "C Inactive Use", "Use", 0, 558, "C Inactive Useby", "Use", 0},
    {559, "C Include", "Include", 1024, 560, "C Includeby", "Include", 2048},
    {561, "C Implicit Include", "Include", 1024, 562, "C Implicit Includeby", "Include", 2048},
    {563, "C Modify", "Modify", 0, 564, "C Modifyby", "Modify", 0},
    {565, "C Name", "Name", 0, 566, "C Nameby", "Name", 0},
    {567, "C Overrides", "Override", 0, 568, "C Overriddenby", "Override", 0},
    {569, "C Private Base", "Private", 1, 570, "C Private Derive", "Private", 128},
    {571, "C Protected Base", "Protected", 1, 572, "C Protected Derive", "Protected", 128},
    {573, "C Public Base", "Public", 1, 574, "C Public Derive", "Public", 128},
    {575, "C Set", "Set", 0, 576, "C Setby", "Set", 0},
    {577, "C Set Init", "Init", 0, 578, "C Setby Init", "Init", 0},
    {579, "C Set Init Implicit", "Init", 0, 580, "C Setby Init Implicit", "Init", 0},
    {581, "C Typed", "Type", 4096, 582, "C Typedby", "Type", 8192},
    {583, "C Typed Implicit", "Type", 4096, 584, "C Typedby Implicit", "Type", 8192},
    {585, "C Use", "Use", 0x4000, 586, "C Useby", "Use", 0x8000},
    {587, "C Use Macrodefine", "Macro", 0, 588, "C Useby Macrodefine", "Macro", 0},
    {589, "C Use Macroexpand", "Macro", 0, 590, "C Useby Macroexpand", "Macro", 0},
    {591, "C Use Ptr", "Pointer", 0x10000, 592, "C Useby Ptr", "Pointer", 0x20000},
    {593, "C Use Return", "Return", 0x4000, 594, "C Useby Return", "Return", 0x8000},
    {595, "C Using", "Using", 0, 596, "C Usingby", "Using", 0},
    {597, "C Virtual Private Base", "Virtual Private", 1, 598, "C Virtual Private Derive", "Virtual Private", 128},
    {599, "C Virtual Protected Base", "Virtual Protected", 1, 600, "C Virtual Protected Derive", "Virtual Protected", 128},
    {601, "C Virtual Public Base", "Virtual Public", 1, 602, "C Virtual Public Derive", "Virtual Public", 128},
};

// Each value indexes both kListTexts and gLists, and kListTexts is filled by position. A new value
// therefore needs its text at the same place in kListTexts, and reordering one array without the
// other silently swaps the answers of two predicates.
enum List {
  kKindIsEnumeratorOrObject,
  // Its text also includes "c macro functional", so unlike kKindIsFunction it counts functional
  // macros.
  kKindIsSubprogram,
  kKindIsFunction,
  kKindIsValue,
  kKindIsAsmSection,
  kRefKindIsCall,
  // Extends kRefKindIsCall with pointer uses, "use ptr" and "useby ptr".
  kRefKindIsCallOrPointer,
  kKindIsClass,
  // Its text strikes out static, member, unresolved and unknown kinds with "~" after "c function".
  kKindIsGlobalFunction,
  // The unnamed kinds with unresolved ones struck out; kKindIsUnnamed keeps both.
  kKindIsResolvedUnnamed,
  kKindIsEnum,
  kKindIsEnumerator,
  kKindIsFunctionalMacro,
  // Its text, "function ~asm", has no "c" language word, unlike kKindIsFunction's "c function
  // ~asm".
  kKindIsNonAsmFunction,
  kKindIsHeaderFile,
  kKindIsImplicit,
  kRefKindIsInactive,
  kRefKindIsInclude,
  kRefKindIsIncludeby,
  kKindIsLocal,
  kKindIsMacro,
  // kKindIsSourceMacro and kKindIsProjectMacro split "c macro" on the word "project": one has
  // "~project", the other "project".
  kKindIsSourceMacro,
  kKindIsProjectMacro,
  kKindIsNonStaticFunction,
  kKindIsNonStaticGlobalObject,
  kKindIsParameter,
  kKindIsStaticFunction,
  kKindIsStaticObject,
  kKindIsTypedef,
  kKindIsNonMemberTypedef,
  kKindIsUnnamed,
  kKindIsUnresolved,
  kRefKindIsUse,
  kRefKindIsUseby,
  kRefKindIsVirtualCall,
  kRefKindIsVirtualCallby,
  // Both lexeme lists name the same reference kinds. They differ only in "~inactive" on callby,
  // includeby and useby, which the active list adds.
  kLinksLexemeInactive,
  kLinksLexemeActive,
  // cKindMemberAccess tests these four lists in this order and maps them to 2, 3, 4 and 1.
  kMemberPrivate,
  kMemberProtected,
  kMemberPublic,
  kMemberOther,
  // The number of lists, which sizes both arrays; it must stay last.
  kListCount
};

// Sized by kListCount: with fewer texts than List values, the trailing entries would be null
// pointers rather than filters. Each filter is comma-separated; some texts span two adjacent
// literals that are joined into one string.
constexpr const char* kListTexts[kListCount] = {
    "c enumerator,c object",
    "c function ~asm, c macro functional",
    "c function ~asm",
    "c enumerator,c object,c parameter,c typedef type",
    "asm section",
    "call,callby",
    "call,callby,use ptr,useby ptr",
    "c class,c struct,c union",
    "c function ~static ~member ~unresolved ~unknown",
    "c unnamed ~unresolved",
    "c enum",
    "c enumerator",
    "c macro functional",
    "function ~asm",
    "c header file",
    "implicit",
    "inactive",
    "c include",
    "c includeby",
    "c local",
    "c macro",
    "c macro ~project",
    "c macro project",
    "c ~static function",
    "c ~static global object",
    "c parameter",
    "c static function ~member",
    "c static ~function",
    "c typedef",
    "c typedef ~member",
    "c unnamed",
    "c unresolved",
    "use",
    "useby",
    "virtual call",
    "virtual callby",
    "c callby,c declarein,c definein,c derive,c exception allowby,"
    "c exception catchby,c exception throwby,c friendby,c includeby,"
    "c modifyby,c nameby,c setby,c typedby,c useby,c usingby",
    "c callby ~inactive,c declarein,c definein,c derive,"
    "c exception allowby,c exception catchby,c exception throwby,"
    "c friendby,c includeby ~inactive,c modifyby,c nameby,c setby,"
    "c typedby,c useby ~inactive,c usingby",
    "c member private",
    "c member protected",
    "c member public",
    "c member ~private ~protected ~public",
};

// Null at start, as a namespace-scope array. cKindListsInit fills only null slots, so a list once
// parsed is kept for the life of the program.
KdbKindList* gLists[kListCount];

// A list is asked only after the kind start-up has parsed it; a null list would
// admit every kind.
int in(List list, int kind) {
  kdb_kInit();
  // list must be a List value below kListCount, since it indexes gLists directly.
  return kdbKindListContains(kind, gLists[list]);
}

}  // namespace

// Entities first, then references. The kind lists are not parsed here but in cKindListsInit.
void cKindsInit() {
  cEntityKindsInit();
  cRefKindsInit();
}

void cEntityKindsInit() {
  // Files, Classes and Functions are places 1, 2 and 3 of the enum, so they must appear in that
  // order here. Rows marked None get no class, e.g. 261 "C Enum Type".
  KdbMetricClass* const classes[] = {cMetricClassFiles(), cMetricClassClasses(),
                                     cMetricClassFunctions()};
  // Block 0 for entities. Its bounds bracket ids 257 to 433; no row uses 256 itself.
  KdbKindBlock* block = kdb_kInitBlock(0, 256, 434);
  // Rows go in table order, so 272 "C Namespace" is defined before 271 "C Macro Project".
  langDefineEntities(block, kEntities, langCount(kEntities), classes);
}

void cRefKindsInit() {
  // Block 1 for references. Its bounds bracket ids 513 to 602, the highest being 602 "C Virtual
  // Public Derive".
  KdbKindBlock* block = kdb_kInitBlock(1, 512, 603);
  langDefineReferences(block, kReferences, langCount(kReferences));
}

void cKindListsInit() {
  // Only null slots are parsed, so a second call parses nothing and keeps the earlier lists.
  for (int i = 0; i < kListCount; ++i)
    if (!gLists[i]) gLists[i] = kdbKindListParse(kListTexts[i]);
}

// Each predicate from here on is in() with its List value. The filter it tests is the kListTexts
// entry at the same position.
int cKindIsEnumeratorOrObject(int kind) { return in(kKindIsEnumeratorOrObject, kind); }
// Non-zero for functional macros as well as non-asm functions.
int cKindIsSubprogram(int kind) { return in(kKindIsSubprogram, kind); }
int cKindIsFunction(int kind) { return in(kKindIsFunction, kind); }
int cKindIsValue(int kind) { return in(kKindIsValue, kind); }
int cKindIsAsmSection(int kind) { return in(kKindIsAsmSection, kind); }
// Both directions count, because the text names call and callby.
int cRefKindIsCall(int kind) { return in(kRefKindIsCall, kind); }
// Like cRefKindIsCall, but pointer uses in either direction also answer non-zero.
int cRefKindIsCallOrPointer(int kind) { return in(kRefKindIsCallOrPointer, kind); }
int cKindIsClass(int kind) { return in(kKindIsClass, kind); }
int cKindIsGlobalFunction(int kind) { return in(kKindIsGlobalFunction, kind); }
int cKindIsResolvedUnnamed(int kind) { return in(kKindIsResolvedUnnamed, kind); }
int cKindIsEnum(int kind) { return in(kKindIsEnum, kind); }
int cKindIsEnumerator(int kind) { return in(kKindIsEnumerator, kind); }
// Non-zero only for kinds matching "c macro functional"; cKindIsMacro takes the wider "c macro".
int cKindIsFunctionalMacro(int kind) { return in(kKindIsFunctionalMacro, kind); }
int cKindIsNonAsmFunction(int kind) { return in(kKindIsNonAsmFunction, kind); }
int cKindIsHeaderFile(int kind) { return in(kKindIsHeaderFile, kind); }
int cKindIsImplicit(int kind) { return in(kKindIsImplicit, kind); }
// The filter is the single word "inactive", with no language word in front.
int cRefKindIsInactive(int kind) { return in(kRefKindIsInactive, kind); }
int cRefKindIsInclude(int kind) { return in(kRefKindIsInclude, kind); }
int cRefKindIsIncludeby(int kind) { return in(kRefKindIsIncludeby, kind); }
int cKindIsLocal(int kind) { return in(kKindIsLocal, kind); }
int cKindIsMacro(int kind) { return in(kKindIsMacro, kind); }
int cKindIsSourceMacro(int kind) { return in(kKindIsSourceMacro, kind); }
// Together with cKindIsSourceMacro, splits the "c macro" kinds on the word "project".
int cKindIsProjectMacro(int kind) { return in(kKindIsProjectMacro, kind); }
// The negation sits between the language word and the kind word, "c ~static function", unlike the
// trailing "~static" used in other texts.
int cKindIsNonStaticFunction(int kind) { return in(kKindIsNonStaticFunction, kind); }
int cKindIsNonStaticGlobalObject(int kind) { return in(kKindIsNonStaticGlobalObject, kind); }
int cKindIsParameter(int kind) { return in(kKindIsParameter, kind); }
// The text "c static function ~member" leaves out static member functions, which
// cKindIsStaticObject's "c static ~function" does not cover either.
int cKindIsStaticFunction(int kind) { return in(kKindIsStaticFunction, kind); }
int cKindIsStaticObject(int kind) { return in(kKindIsStaticObject, kind); }
int cKindIsTypedef(int kind) { return in(kKindIsTypedef, kind); }
int cKindIsNonMemberTypedef(int kind) { return in(kKindIsNonMemberTypedef, kind); }
int cKindIsUnnamed(int kind) { return in(kKindIsUnnamed, kind); }
int cKindIsUnresolved(int kind) { return in(kKindIsUnresolved, kind); }
int cRefKindIsUse(int kind) { return in(kRefKindIsUse, kind); }
int cRefKindIsUseby(int kind) { return in(kRefKindIsUseby, kind); }
// Call and callby are kept apart here, while cRefKindIsCall answers for both.
int cRefKindIsVirtualCall(int kind) { return in(kRefKindIsVirtualCall, kind); }
int cRefKindIsVirtualCallby(int kind) { return in(kRefKindIsVirtualCallby, kind); }

// A non-zero includeInactive picks the list without "~inactive", so inactive callby, includeby and
// useby kinds count too. Zero picks the list that strikes them out.
int cRefKindLinksLexeme(int kind, int includeInactive) {
  return in(includeInactive ? kLinksLexemeInactive : kLinksLexemeActive, kind);
}

// Asked of kdb_kIsMember directly rather than of a kind list, so it does not go through in() or
// kdb_kInit.
int cKindIsMember(int kind) { return kdb_kIsMember(kind); }

// Reads the stored category rather than a kind list. In kEntities, 3 is the second field of every
// function row, asm functions 419 and 420 included, which kKindIsFunction's "~asm" leaves out.
int cKindInFunctionCategory(int kind) { return kdbKindCategory(kind) == 3; }

// 528 is "C Declarein". Its variants 530 "C Declarein Implicit" and 532 "C Declarein Using" give
// 0.
int cRefKindIsDeclarein(int kind) { return kind == 528; }

// 534 is "C Definein", the counterpart of 533 "C Define"; renumbering that row means changing this
// literal.
int cRefKindIsDefinein(int kind) { return kind == 534; }

// Codes: 2 private, 3 protected, 4 public, 1 for a member in none of those lists, 0 when no list
// holds the kind. The first matching list wins, so order matters only for a kind held by more than
// one list.
int cKindMemberAccess(int kind) {
  if (in(kMemberPrivate, kind)) return 2;
  if (in(kMemberProtected, kind)) return 3;
  if (in(kMemberPublic, kind)) return 4;
  // Tested last. Its text strikes out all three access words, so it catches members that the three
  // lists above do not hold.
  if (in(kMemberOther, kind)) return 1;
  return 0;
}
