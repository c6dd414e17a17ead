/*
 * Registers the Jovial entity and reference kinds with the kind engine, and answers kind questions
 * by passing a kind and a fixed filter string to kdbIsKind. jovKindsInit runs the entity set-up
 * and then the reference set-up. Each set-up opens its own block with kdb_kInitBlock and defines
 * its rows into it, in array order, through langDefineEntities or langDefineReferences. Entity
 * rows point to one of three metric classes by 1-based index, and the entity set-up fetches those
 * classes in matching order.
 */
#include "lang/kinds/lang_jov_kinds.h"

#include "kdb/model/kdb_kind.h"
#include "lang/kinds/lang_kind_rows.h"
#include "lang/metrics/lang_metrics.h"

namespace {

// The metric class of a row: 0 none, else its place in the classes fetched
// by the entity set-up.
enum { None, Files, Compools, Subroutines };

// Rows in registration order. The ids are stored in databases, so they are
// fixed; they are not ascending everywhere.
const LangEntityRow kEntities[] = {
    {0x10001, 0, "Jovial Close", "Close", 0, Subroutines},
    {0x10002, 0, "Jovial Copy File", "File", 5, Files},
    {0x10003, 0, "Jovial CompoolFile", "CompoolFile", 1, None},
    {0x10004, 0, "Jovial External Constant Variable Item", "External Item Variable", 1, None},
    {0x10005, 0, "Jovial External Constant Variable Table", "External Table Variable", 1, None},
    {0x10006, 0, "Jovial External Constant Component Variable Item", "External Component Item", 1, None},
    {0x10007, 0, "Jovial External Constant Component Variable Table", "External Component Table", 1, None},
    {0x10008, 0, "Jovial External Variable Array", "External Array Variable", 1, None},
    {0x10009, 0, "Jovial External Variable Block", "External Block Variable", 1, None},
    {0x1000A, 0, "Jovial External Variable FileVar", "External File Variable", 1, None},
    {0x1000B, 0, "Jovial External Variable Item", "External Item Variable", 1, None},
    {0x1000C, 0, "Jovial External Variable Table", "External Table Variable", 1, None},
    {0x1000D, 0, "Jovial External Component Variable Block", "External Block Component", 1, None},
    {0x1000E, 0, "Jovial External Component Variable Item", "External Item Component", 1, None},
    {0x1000F, 0, "Jovial External Component Variable String", "External String Component", 1, None},
    {0x10010, 0, "Jovial External Component Variable Table", "External Table Component", 1, None},
    {0x10011, 0, "Jovial Local Constant Variable Item", "Item Variable", 0, None},
    {0x10012, 0, "Jovial Local Constant Variable Table", "Table Variable", 0, None},
    {0x10013, 0, "Jovial Local Constant Component Variable Item", "Item Variable", 0, None},
    {0x10014, 0, "Jovial Local Constant Component Variable Table", "Table Variable", 0, None},
    {0x10015, 0, "Jovial Local Variable Array", "Array Variable", 0, None},
    {0x10016, 0, "Jovial Local Variable Block", "Block Variable", 0, None},
    {0x10017, 0, "Jovial Local Variable FileVar", "File Variable", 0, None},
    {0x10018, 0, "Jovial Local Variable Item", "Item Variable", 0, None},
    {0x10019, 0, "Jovial Local Variable Table", "Table Variable", 0, None},
    {0x1001A, 0, "Jovial Local Component Variable Block", "Block Variable", 0, None},
    {0x1001B, 0, "Jovial Local Component Variable Item", "Item Variable", 0, None},
    {0x1001C, 0, "Jovial Local Component Variable String", "String Variable", 0, None},
    {0x1001D, 0, "Jovial Local Component Variable Table", "Table Variable", 0, None},
    {0x1001E, 0, "Jovial File", "File", 5, Files},
    {0x1001F, 0, "Jovial External Macro", "Macro", 1, None},
    {0x10020, 0, "Jovial Local Macro", "Macro", 0, None},
    {0x10021, 0, "Jovial Compool Module", "Compool", 1, Compools},
    {0x10022, 0, "Jovial Parameter In", "In Parameter", 1, None},
    {0x10023, 0, "Jovial Parameter Out", "Out Parameter", 1, None},
    {0x10024, 0, "Jovial Program Procedure Subroutine", "Main Program", 1, Compools},
    {0x10025, 0, "Jovial Status Type", "Status", 1, None},
    {0x10026, 0, "Jovial Statusname", "Statusname", 1, None},
    {0x10027, 0, "Jovial External Function Subroutine", "External Function", 1, Subroutines},
    {0x10028, 0, "Jovial External Procedure Subroutine", "External Procedure", 1, Subroutines},
    {0x10029, 0, "Jovial Local Function Subroutine", "Function", 0, Subroutines},
    {0x1002A, 0, "Jovial Local Procedure Subroutine", "Procedure", 0, Subroutines},
    {0x1002B, 0, "Jovial Switch", "Switch", 0, None},
    {0x1002C, 0, "Jovial External Type Block", "Block Type", 1, None},
    {0x1002D, 0, "Jovial External Type Item", "Item Type", 1, None},
    {0x1002E, 0, "Jovial External Type Table", "Table Type", 1, None},
    {0x1002F, 0, "Jovial External Component Type Block", "Component Block Type", 1, None},
    {0x10030, 0, "Jovial External Component Type Item", "Component Item Type", 1, None},
    {0x10031, 0, "Jovial External Component Type Table", "Component Table Type", 1, None},
    {0x10032, 0, "Jovial Local Type Block", "Block Type", 0, None},
    {0x10033, 0, "Jovial Local Type Item", "Item Type", 0, None},
    {0x10034, 0, "Jovial Local Type Table", "Table Type", 0, None},
    {0x10035, 0, "Jovial Local Component Type Block", "Component Block Type", 0, None},
    {0x10036, 0, "Jovial Local Component Type Item", "Component Item Type", 0, None},
    {0x10037, 0, "Jovial Local Component Type Table", "Component Table Type", 0, None},
    {0x10038, 0, "Jovial Unknown", "Unknown", 97, None},
    {0x10039, 0, "Jovial Unknown Copy File", "Include File", 101, None},
    {0x1003A, 0, "Jovial Unresolved Compool", "Unresolved Compool", 97, None},
    {0x1003B, 0, "Jovial Unresolved Copy File", "Include File", 69, None},
    {0x1003C, 0, "Jovial Unresolved Macro", "Unresolved Macro", 97, None},
    {0x1003D, 0, "Jovial Unresolved Subroutine", "Unresolved Subroutine", 97, None},
    {0x1003E, 0, "Jovial Unresolved Type", "Unresolved Type", 97, None},
    {0x1003F, 0, "Jovial Unresolved Variable", "Unresolved Variable", 97, None},
};

// Each row pairs a forward kind with its inverse, whose id is always the forward id plus one, from
// 0x20001/0x20002 up to 0x2002F/0x20030. Every relation field is 0.
const LangReferenceRow kReferences[] = {
    {0x20001, "Jovial Asm Use", "Asm Use", 0, 0x20002, "Jovial Asm Useby", "Asm Use", 0},
    {0x20003, "Jovial Call", "Call", 0, 0x20004, "Jovial Callby", "Call", 0},
    {0x20005, "Jovial Call Ptr", "Call Ptr", 0, 0x20006, "Jovial Callby Ptr", "Call Ptr", 0},
    {0x20007, "Jovial Cast", "Cast", 0, 0x20008, "Jovial Castby", "Cast", 0},
    {0x20009, "Jovial CompoolAccess All", "Access", 0, 0x2000A, "Jovial CompoolAccessby All", "Access", 0},
    {0x2000B, "Jovial CompoolAccess", "Access", 0, 0x2000C, "Jovial CompoolAccessby", "Access", 0},
    {0x2000D, "Jovial CompoolFileAccess", "CompoolFileAccess", 0, 0x2000E, "Jovial CompoolFileAccessby", "CompoolFileAccess", 0},
    {0x2000F, "Jovial ItemAccess", "Access", 0, 0x20010, "Jovial ItemAccessby", "Access", 0},
    {0x20011, "Jovial ItemAccess All", "Access", 0, 0x20012, "Jovial ItemAccessby All", "Access", 0},
    {0x20013, "Jovial ItemAccess Implicit", "Access Implicit", 0, 0x20014, "Jovial ItemAccessby Implicit", "Access Implicit", 0},
    {0x20015, "Jovial Copy", "Copy", 0, 0x20016, "Jovial Copyby", "Copy", 0},
    {0x20017, "Jovial Declare", "Declare", 0, 0x20018, "Jovial Declarein", "Declare", 0},
    {0x20019, "Jovial Define", "Define", 0, 0x2001A, "Jovial Definein", "Define", 0},
    {0x2001B, "Jovial End", "End", 0, 0x2001C, "Jovial Endby", "End", 0},
    {0x2001D, "Jovial Declare Inline", "Inline", 0, 0x2001E, "Jovial Declarein Inline", "Inline", 0},
    {0x2001F, "Jovial Like", "Like", 0, 0x20020, "Jovial Likeby", "Like", 0},
    {0x20021, "Jovial Overlay", "Overlay", 0, 0x20022, "Jovial Overlayby", "Overlay", 0},
    {0x20023, "Jovial Overlay Implicit", "Overlay Implicit", 0, 0x20024, "Jovial Overlayby Implicit", "Overlay", 0},
    {0x20025, "Jovial Typed Ptr", "Typed Ptr", 0, 0x20026, "Jovial Typedby Ptr", "Typed Ptr", 0},
    {0x20027, "Jovial Set", "Set", 0, 0x20028, "Jovial Setby", "Set", 0},
    {0x20029, "Jovial Set Init", "Set", 0, 0x2002A, "Jovial Setby Init", "Set", 0},
    {0x2002B, "Jovial Typed", "Typed", 0, 0x2002C, "Jovial Typedby", "Typed", 0},
    {0x2002D, "Jovial Use", "Use", 0, 0x2002E, "Jovial Useby", "Use", 0},
    {0x2002F, "Jovial Value", "Value", 0, 0x20030, "Jovial Valueof", "Value", 0},
};

}  // namespace

// Sets up the entity kinds first and then the reference kinds, each into a block of its own.
void jovKindsInit() {
  jovEntityKindsInit();
  jovRefKindsInit();
}

void jovEntityKindsInit() {
  // This must stay in the order of the enum above, since a row's class n is read as classes[n -
  // 1]: Files (1) takes classes[0], Compools (2) takes classes[1] and Subroutines (3) takes
  // classes[2]. So both 'Jovial Compool Module' and the main program row 0x10024 get
  // jovMetricClassCompools(), and 'Jovial Close' gets jovMetricClassSubroutines().
  KdbMetricClass* const classes[] = {
      jovMetricClassFiles(),
      jovMetricClassCompools(),
      jovMetricClassSubroutines(),
  };
  // Every entity id, 0x10001 through 0x1003F, lies between the bounds 0x10000 and 0x10040. The
  // first argument is 0 here and 1 in jovRefKindsInit.
  KdbKindBlock* block = kdb_kInitBlock(0, 0x10000, 0x10040);
  langDefineEntities(block, kEntities, langCount(kEntities), classes);
}

void jovRefKindsInit() {
  // The bounds 0x20000 and 0x20031 enclose every forward and inverse id, 0x20001 through 0x20030.
  // Reference rows need no class array.
  KdbKindBlock* block = kdb_kInitBlock(1, 0x20000, 0x20031);
  langDefineReferences(block, kReferences, langCount(kReferences));
}

// The rows whose long names carry Subroutine are the main program, the external and local function
// and procedure rows, and 'Jovial Unresolved Subroutine'.
int jovKindIsSubprogram(int kind) {
  return kdbIsKind(kind, "jovial subroutine");
}

// Among the Subroutine rows, only 'Jovial External Function Subroutine' and 'Jovial Local Function
// Subroutine' carry Function in their long names.
int jovKindIsFunction(int kind) {
  return kdbIsKind(kind, "jovial function");
}

// Names the In and Out parameter rows and the Variable rows. The Variable rows include the
// constant, component, array, block, file, item, string and table variants, and 'Jovial Unresolved
// Variable'.
int jovKindIsObject(int kind) {
  return kdbIsKind(kind, "jovial parameter, jovial variable");
}

// Every term here except point has its inverse in jovRefKindIsInverse, such as declare with
// declarein and like with likeby.
int jovRefKindIsForward(int kind) {
  return kdbIsKind(kind, "jovial call,jovial cast,jovial compoolaccess,jovial itemaccess,"
                       "jovial declare,jovial define,jovial end,jovial like,jovial overlay,"
                       "jovial point,jovial set,jovial typed,jovial use");
}

// Lists the inverse of each forward term but point, from callby for call through useby for use.
int jovRefKindIsInverse(int kind) {
  return kdbIsKind(kind, "jovial callby,jovial castby,jovial compoolaccessby,jovial itemaccessby,"
                       "jovial declarein,jovial definein,jovial endby,jovial likeby,"
                       "jovial overlayby,jovial setby,jovial typedby,jovial useby");
}

// Starts from the inverse list but drops endby, adds pointby and narrows overlayby with ~implicit.
// 'Jovial Overlayby Implicit' (0x20024) carries the Implicit word, while plain 'Jovial Overlayby'
// (0x20022) does not.
int jovRefKindLinksLexeme(int kind) {
  return kdbIsKind(kind, "jovial callby,jovial castby,jovial compoolaccessby,jovial itemaccessby,"
                       "jovial declarein,jovial definein,jovial likeby,"
                       "jovial overlayby ~implicit,jovial pointby,jovial setby,jovial typedby,"
                       "jovial useby");
}
