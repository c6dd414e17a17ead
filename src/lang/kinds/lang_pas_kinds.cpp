/*
 * Registers the Pascal entity and reference kinds, including the kinds of SQL embedded in Pascal
 * sources, and answers kind questions by passing a kind and a fixed filter string to kdbIsKind.
 * pasKindsInit runs the entity set-up and then the reference set-up. Each set-up opens one block
 * with kdb_kInitBlock, defines the main Pascal rows into it, and then passes the same block to its
 * SQL step. As a result the SQL rows are registered after the main rows and share their id range.
 * Only the main entity rows take metric classes; the SQL entity step passes no class array.
 */
#include "lang/kinds/lang_pas_kinds.h"

#include "kdb/model/kdb_kind.h"
#include "lang/kinds/lang_kind_rows.h"
#include "lang/metrics/lang_metrics.h"

namespace {

// The metric class of a row: 0 none, else its place in the classes fetched
// by the entity set-up.
enum { None, Files, Compunits, Subroutines, ClassInterface };

// Rows in registration order. The ids are stored in databases, so they are
// fixed; they are not ascending everywhere.
const LangEntityRow kEntities[] = {
    {0x40001, 0, "Pascal Method Function Private ClassMethod", "Function", 1, Subroutines},
    {0x40002, 0, "Pascal Method Function Private Virtual ClassMethod", "Virtual Function", 1, Subroutines},
    {0x40003, 0, "Pascal Method Function Private Virtual Abstract ClassMethod", "Virtual Abstract Function", 1, Subroutines},
    {0x40004, 0, "Pascal Method Function Protected ClassMethod", "Function", 1, Subroutines},
    {0x40005, 0, "Pascal Method Function Protected Virtual ClassMethod", "Virtual Function", 1, Subroutines},
    {0x40006, 0, "Pascal Method Function Protected Virtual Abstract ClassMethod", "Virtual Abstract Function", 1, Subroutines},
    {0x40007, 0, "Pascal Method Function Public ClassMethod", "Function", 1, Subroutines},
    {0x40008, 0, "Pascal Method Function Public Virtual ClassMethod", "Virtual Function", 1, Subroutines},
    {0x40009, 0, "Pascal Method Function Public Virtual Abstract ClassMethod", "Virtual Abstract Function", 1, Subroutines},
    {0x4000A, 0, "Pascal Method Function Published ClassMethod", "Function", 1, Subroutines},
    {0x4000B, 0, "Pascal Method Function Published Virtual ClassMethod", "Virtual Function", 1, Subroutines},
    {0x4000C, 0, "Pascal Method Function Published Virtual Abstract ClassMethod", "Virtual Abstract Function", 1, Subroutines},
    {0x4000D, 0, "Pascal Method Function Strict Private ClassMethod", "Function", 1, Subroutines},
    {0x4000E, 0, "Pascal Method Function Strict Private Virtual ClassMethod", "Virtual Function", 1, Subroutines},
    {0x4000F, 0, "Pascal Method Function Strict Private Virtual Abstract ClassMethod", "Virtual Abstract Function", 1, Subroutines},
    {0x40010, 0, "Pascal Method Function Strict Protected ClassMethod", "Function", 1, Subroutines},
    {0x40011, 0, "Pascal Method Function Strict Protected Virtual ClassMethod", "Virtual Function", 1, Subroutines},
    {0x40012, 0, "Pascal Method Function Strict Protected Virtual Abstract ClassMethod", "Virtual Abstract Function", 1, Subroutines},
    {0x40013, 0, "Pascal Method Procedure Private ClassMethod", "Procedure", 1, Subroutines},
    {0x40014, 0, "Pascal Method Procedure Private Virtual ClassMethod", "Virtual Procedure", 1, Subroutines},
    {0x40015, 0, "Pascal Method Procedure Private Virtual Abstract ClassMethod", "Virtual Abstract Procedure", 1, Subroutines},
    {0x40016, 0, "Pascal Method Procedure Protected ClassMethod", "Procedure", 1, Subroutines},
    {0x40017, 0, "Pascal Method Procedure Protected Virtual ClassMethod", "Virtual Procedure", 1, Subroutines},
    {0x40018, 0, "Pascal Method Procedure Protected Virtual Abstract ClassMethod", "Virtual Abstract Procedure", 1, Subroutines},
    {0x40019, 0, "Pascal Method Procedure Public ClassMethod", "Procedure", 1, Subroutines},
    {0x4001A, 0, "Pascal Method Procedure Public Virtual ClassMethod", "Virtual Procedure", 1, Subroutines},
    {0x4001B, 0, "Pascal Method Procedure Public Virtual Abstract ClassMethod", "Virtual Abstract Procedure", 1, Subroutines},
    {0x4001C, 0, "Pascal Method Procedure Published ClassMethod", "Procedure", 1, Subroutines},
    {0x4001D, 0, "Pascal Method Procedure Published Virtual ClassMethod", "Virtual Procedure", 1, Subroutines},
    {0x4001E, 0, "Pascal Method Procedure Published Virtual Abstract ClassMethod", "Virtual Abstract Procedure", 1, Subroutines},
    {0x4001F, 0, "Pascal Method Procedure Strict Private ClassMethod", "Procedure", 1, Subroutines},
    {0x40020, 0, "Pascal Method Procedure Strict Private Virtual ClassMethod", "Virtual Procedure", 1, Subroutines},
    {0x40021, 0, "Pascal Method Procedure Strict Private Virtual Abstract ClassMethod", "Virtual Abstract Procedure", 1, Subroutines},
    {0x40022, 0, "Pascal Method Procedure Strict Protected ClassMethod", "Procedure", 1, Subroutines},
    {0x40023, 0, "Pascal Method Procedure Strict Protected Virtual ClassMethod", "Virtual Procedure", 1, Subroutines},
    {0x40024, 0, "Pascal Method Procedure Strict Protected Virtual Abstract ClassMethod", "Virtual Abstract Procedure", 1, Subroutines},
    {0x40025, 0, "Pascal Const Local", "Const", 0, None},
    {0x40028, 0, "Pascal Const Resourcestring Global", "Resourcestring", 1, None},
    {0x40027, 0, "Pascal Const Resourcestring Local", "Resourcestring", 0, None},
    {0x40026, 0, "Pascal Const Global", "Const", 1, None},
    {0x40029, 0, "Pascal CompUnit Module", "Module", 1, Compunits},
    {0x4002A, 0, "Pascal CompUnit Program", "Program", 0, Compunits},
    {0x4002B, 0, "Pascal CompUnit Unit", "Unit", 1, Compunits},
    {0x4002C, 0, "Pascal Enumerator Local", "Enumerator", 0, None},
    {0x4002D, 0, "Pascal Enumerator Global", "Enumerator", 1, None},
    {0x4002E, 0, "Pascal Environment", "Environment", 1, None},
    {0x4002F, 0, "Pascal Field Private", "Field", 1, None},
    {0x40030, 0, "Pascal Field Protected", "Field", 1, None},
    {0x40031, 0, "Pascal Field Public", "Field", 1, None},
    {0x40032, 0, "Pascal Field Published", "Field", 1, None},
    {0x40033, 0, "Pascal Field Strict Private", "Field", 1, None},
    {0x40034, 0, "Pascal Field Strict Protected", "Field", 1, None},
    {0x40035, 0, "Pascal Field Private Classvar", "Field", 1, None},
    {0x40036, 0, "Pascal Field Protected Classvar", "Field", 1, None},
    {0x40037, 0, "Pascal Field Public Classvar", "Field", 1, None},
    {0x40038, 0, "Pascal Field Published Classvar", "Field", 1, None},
    {0x40039, 0, "Pascal Field Strict Private Classvar", "Field", 1, None},
    {0x4003A, 0, "Pascal Field Strict Protected Classvar", "Field", 1, None},
    {0x4003B, 0, "Pascal Field Discrim Local", "Field", 0, None},
    {0x4003C, 0, "Pascal Field Discrim Global", "Field", 1, None},
    {0x4003D, 0, "Pascal File", "File", 5, Files},
    {0x4003E, 0, "Pascal File Include", "File", 5, Files},
    {0x4003F, 0, "Pascal Routine Function Local", "Function", 0, Subroutines},
    {0x40040, 0, "Pascal Routine Function Local Asynchronous", "Function", 0, Subroutines},
    {0x40041, 0, "Pascal Routine Function Global", "Function", 1, Subroutines},
    {0x40042, 0, "Pascal Routine Function Global Asynchronous", "Function", 1, Subroutines},
    {0x40043, 0, "Pascal Method Procedure Constructor Private", "Constructor", 1, Subroutines},
    {0x40044, 0, "Pascal Method Procedure Contructor Private Virtual", "Virtual Constructor", 1, Subroutines},
    {0x40045, 0, "Pascal Method Procedure Contructor Private Virtual Abstract", "Virtual Abstract Constructor", 1, Subroutines},
    {0x40046, 0, "Pascal Method Procedure Contructor Protected", "Constructor", 1, Subroutines},
    {0x40047, 0, "Pascal Method Procedure Contructor Protected Virtual", "Virtual Constructor", 1, Subroutines},
    {0x40048, 0, "Pascal Method Procedure Contructor Protected Virtual Abstract", "Virtual Abstract Constructor", 1, Subroutines},
    {0x40049, 0, "Pascal Method Procedure Contructor Public", "Constructor", 1, Subroutines},
    {0x4004A, 0, "Pascal Method Procedure Contructor Public Virtual", "Virtual Constructor", 1, Subroutines},
    {0x4004B, 0, "Pascal Method Procedure Contructor Public Virtual Abstract", "Virtual Abstract Constructor", 1, Subroutines},
    {0x4004C, 0, "Pascal Method Procedure Contructor Published", "Constructor", 1, Subroutines},
    {0x4004D, 0, "Pascal Method Procedure Contructor Published Virtual", "Virtual Constructor", 1, Subroutines},
    {0x4004E, 0, "Pascal Method Procedure Contructor Published Virtual Abstract", "Virtual Abstract Constructor", 1, Subroutines},
    {0x4004F, 0, "Pascal Method Procedure Constructor Strict Private", "Constructor", 1, Subroutines},
    {0x40050, 0, "Pascal Method Procedure Contructor Strict Private Virtual", "Virtual Constructor", 1, Subroutines},
    {0x40051, 0, "Pascal Method Procedure Contructor Strict Private Virtual Abstract", "Virtual Abstract Constructor", 1, Subroutines},
    {0x40052, 0, "Pascal Method Procedure Contructor Strict Protected", "Constructor", 1, Subroutines},
    {0x40053, 0, "Pascal Method Procedure Contructor Strict Protected Virtual", "Virtual Constructor", 1, Subroutines},
    {0x40054, 0, "Pascal Method Procedure Contructor Strict Protected Virtual Abstract", "Virtual Abstract Constructor", 1, Subroutines},
    {0x40055, 0, "Pascal Method Procedure Destructor Private", "Destructor", 1, Subroutines},
    {0x40056, 0, "Pascal Method Procedure Destructor Private Virtual", "Virtual Destructor", 1, Subroutines},
    {0x40057, 0, "Pascal Method Procedure Destructor Private Virtual Abstract", "Virtual Abstract Destructor", 1, Subroutines},
    {0x40058, 0, "Pascal Method Procedure Destructor Protected", "Destructor", 1, Subroutines},
    {0x40059, 0, "Pascal Method Procedure Destructor Protected Virtual", "Virtual Destructor", 1, Subroutines},
    {0x4005A, 0, "Pascal Method Procedure Destructor Protected Virtual Abstract", "Virtual Abstract Destructor", 1, Subroutines},
    {0x4005B, 0, "Pascal Method Procedure Destructor Public", "Destructor", 1, Subroutines},
    {0x4005C, 0, "Pascal Method Procedure Destructor Public Virtual", "Virtual Destructor", 1, Subroutines},
    {0x4005D, 0, "Pascal Method Procedure Destructor Public Virtual Abstract", "Virtual Abstract Destructor", 1, Subroutines},
    {0x4005E, 0, "Pascal Method Procedure Destructor Published", "Destructor", 1, Subroutines},
    {0x4005F, 0, "Pascal Method Procedure Destructor Published Virtual", "Virtual Destructor", 1, Subroutines},
    {0x40060, 0, "Pascal Method Procedure Destructor Published Virtual Abstract", "Virtual Abstract Destructor", 1, Subroutines},
    {0x40061, 0, "Pascal Method Procedure Destructor Strict Private", "Destructor", 1, Subroutines},
    {0x40062, 0, "Pascal Method Procedure Destructor Strict Private Virtual", "Virtual Destructor", 1, Subroutines},
    {0x40063, 0, "Pascal Method Procedure Destructor Strict Private Virtual Abstract", "Virtual Abstract Destructor", 1, Subroutines},
    {0x40064, 0, "Pascal Method Procedure Destructor Strict Protected", "Destructor", 1, Subroutines},
    {0x40065, 0, "Pascal Method Procedure Destructor StrictProtected Virtual", "Virtual Destructor", 1, Subroutines},
    {0x40066, 0, "Pascal Method Procedure Destructor Strict Protected Virtual Abstract", "Virtual Abstract Destructor", 1, Subroutines},
    {0x40067, 0, "Pascal Method Function Private", "Function", 1, Subroutines},
    {0x40068, 0, "Pascal Method Function Private Virtual", "Virtual Function", 1, Subroutines},
    {0x40069, 0, "Pascal Method Function Private Virtual Abstract", "Virtual Abstract Function", 1, Subroutines},
    {0x4006A, 0, "Pascal Method Function Protected", "Function", 1, Subroutines},
    {0x4006B, 0, "Pascal Method Function Protected Virtual", "Virtual Function", 1, Subroutines},
    {0x4006C, 0, "Pascal Method Function Protected Virtual Abstract", "Virtual Abstract Function", 1, Subroutines},
    {0x4006D, 0, "Pascal Method Function Public", "Function", 1, Subroutines},
    {0x4006E, 0, "Pascal Method Function Public Virtual", "Virtual Function", 1, Subroutines},
    {0x4006F, 0, "Pascal Method Function Public Virtual Abstract", "Virtual Abstract Function", 1, Subroutines},
    {0x40070, 0, "Pascal Method Function Published", "Function", 1, Subroutines},
    {0x40071, 0, "Pascal Method Function Published Virtual", "Virtual Function", 1, Subroutines},
    {0x40072, 0, "Pascal Method Function Published Virtual Abstract", "Virtual Abstract Function", 1, Subroutines},
    {0x40073, 0, "Pascal Method Function Strict Private", "Function", 1, Subroutines},
    {0x40074, 0, "Pascal Method Function Strict Private Virtual", "Virtual Function", 1, Subroutines},
    {0x40075, 0, "Pascal Method Function Strict Private Virtual Abstract", "Virtual Abstract Function", 1, Subroutines},
    {0x40076, 0, "Pascal Method Function Strict Protected", "Function", 1, Subroutines},
    {0x40077, 0, "Pascal Method Function Strict Protected Virtual", "Virtual Function", 1, Subroutines},
    {0x40078, 0, "Pascal Method Function Strict Protected Virtual Abstract", "Virtual Abstract Function", 1, Subroutines},
    {0x40079, 0, "Pascal Method Procedure Private", "Procedure", 1, Subroutines},
    {0x4007A, 0, "Pascal Method Procedure Private Virtual", "Virtual Procedure", 1, Subroutines},
    {0x4007B, 0, "Pascal Method Procedure Private Virtual Abstract", "Virtual Abstract Procedure", 1, Subroutines},
    {0x4007C, 0, "Pascal Method Procedure Protected", "Procedure", 1, Subroutines},
    {0x4007D, 0, "Pascal Method Procedure Protected Virtual", "Virtual Procedure", 1, Subroutines},
    {0x4007E, 0, "Pascal Method Procedure Protected Virtual Abstract", "Virtual Abstract Procedure", 1, Subroutines},
    {0x4007F, 0, "Pascal Method Procedure Public", "Procedure", 1, Subroutines},
    {0x40080, 0, "Pascal Method Procedure Public Virtual", "Virtual Procedure", 1, Subroutines},
    {0x40081, 0, "Pascal Method Procedure Public Virtual Abstract", "Virtual Abstract Procedure", 1, Subroutines},
    {0x40082, 0, "Pascal Method Procedure Published", "Procedure", 1, Subroutines},
    {0x40083, 0, "Pascal Method Procedure Published Virtual", "Virtual Procedure", 1, Subroutines},
    {0x40084, 0, "Pascal Method Procedure Published Virtual Abstract", "Virtual Abstract Procedure", 1, Subroutines},
    {0x40085, 0, "Pascal Method Procedure Strict Private", "Procedure", 1, Subroutines},
    {0x40086, 0, "Pascal Method Procedure Strict Private Virtual", "Virtual Procedure", 1, Subroutines},
    {0x40087, 0, "Pascal Method Procedure Strict Private Virtual Abstract", "Virtual Abstract Procedure", 1, Subroutines},
    {0x40088, 0, "Pascal Method Procedure Strict Protected", "Procedure", 1, Subroutines},
    {0x40089, 0, "Pascal Method Procedure Strict Protected Virtual", "Virtual Procedure", 1, Subroutines},
    {0x4008A, 0, "Pascal Method Procedure Strict Protected Virtual Abstract", "Virtual Abstract Procedure", 1, Subroutines},
    {0x4008B, 0, "Pascal Namespace", "Namespace", 1, None},
    {0x4008C, 0, "Pascal Parameter Function Local", "Param Function", 0, None},
    {0x4008D, 0, "Pascal Parameter Function Global", "Param Function", 1, None},
    {0x4008E, 0, "Pascal Parameter Procedure Local", "Param Procedure", 0, None},
    {0x4008F, 0, "Pascal Parameter Procedure Global", "Param Procedure", 1, None},
    {0x40090, 0, "Pascal Parameter Value Local", "Param", 0, None},
    {0x40091, 0, "Pascal Parameter Value Global", "Param", 1, None},
    {0x40092, 0, "Pascal Parameter Var Local", "Param", 0, None},
    {0x40093, 0, "Pascal Parameter Var Global", "Param", 1, None},
    {0x40094, 0, "Pascal Predeclared Routine", "Predeclared Routine", 1, None},
    {0x40095, 0, "Pascal Predeclared Type", "Predeclared Type", 1, None},
    {0x40096, 0, "Pascal Predeclared Variable", "Predeclared Variable", 1, None},
    {0x40097, 0, "Pascal Routine Procedure Local", "Procedure", 0, Subroutines},
    {0x40098, 0, "Pascal Routine Procedure Local Asynchronous", "Procedure", 0, Subroutines},
    {0x40099, 0, "Pascal Routine Procedure Local Initialize", "Procedure", 0, Subroutines},
    {0x4009A, 0, "Pascal Routine Procedure Global", "Procedure", 1, Subroutines},
    {0x4009B, 0, "Pascal Routine Procedure Global Asynchronous", "Procedure", 1, Subroutines},
    {0x4009C, 0, "Pascal Routine Procedure Global Initialize", "Procedure", 1, Subroutines},
    {0x4009D, 0, "Pascal Property Private", "Property", 1, None},
    {0x4009E, 0, "Pascal Property Protected", "Property", 1, None},
    {0x4009F, 0, "Pascal Property Public", "Property", 1, None},
    {0x400A0, 0, "Pascal Property Published", "Property", 1, None},
    {0x400A1, 0, "Pascal Property Strict Private", "Property", 1, None},
    {0x400A2, 0, "Pascal Property Strict Protected", "Property", 1, None},
    {0x400A3, 0, "Pascal Type Unnamed Local", "Unnamed Type", 0, None},
    {0x400A4, 0, "Pascal Type Unnamed Local Enum", "Unnamed Enum", 0, None},
    {0x400A5, 0, "Pascal Type Unnamed Local Record", "Unnamed Record", 0, None},
    {0x400C8, 0, "Pascal Type Local", "Type", 0, None},
    {0x400CA, 0, "Pascal Type Local Enum", "Enum", 0, None},
    {0x400C9, 0, "Pascal Type Local Record", "Record", 0, None},
    {0x400CB, 0, "Pascal Type Global", "Type", 1, None},
    {0x400CD, 0, "Pascal Type Global Enum", "Enum", 1, None},
    {0x400CC, 0, "Pascal Type Global Record", "Record", 1, None},
    {0x400CE, 0, "Pascal Type Nested Private", "Type", 1, None},
    {0x400CF, 0, "Pascal Type Nested Private Enum", "Enum", 1, None},
    {0x400D0, 0, "Pascal Type Nested Private Record", "Record", 1, None},
    {0x400D1, 0, "Pascal Type Nested Protected", "Type", 1, None},
    {0x400D2, 0, "Pascal Type Nested Protected Enum", "Enum", 1, None},
    {0x400D3, 0, "Pascal Type Nested Protected Record", "Record", 1, None},
    {0x400D4, 0, "Pascal Type Nested Public", "Type", 1, None},
    {0x400D5, 0, "Pascal Type Nested Public Enum", "Enum", 1, None},
    {0x400D6, 0, "Pascal Type Nested Public Record", "Record", 1, None},
    {0x400D7, 0, "Pascal Type Nested Published", "Type", 1, None},
    {0x400D8, 0, "Pascal Type Nested Published Enum", "Enum", 1, None},
    {0x400D9, 0, "Pascal Type Nested Published Record", "Record", 1, None},
    {0x400DA, 0, "Pascal Type Nested Strict Private", "Type", 1, None},
    {0x400DB, 0, "Pascal Type Nested Strict Private Enum", "Enum", 1, None},
    {0x400DC, 0, "Pascal Type Nested Strict Private Record", "Record", 1, None},
    {0x400DD, 0, "Pascal Type Nested Strict Protected", "Type", 1, None},
    {0x400DE, 0, "Pascal Type Nested Strict Protected Enum", "Enum", 1, None},
    {0x400DF, 0, "Pascal Type Nested Strict Protected Record", "Record", 1, None},
    {0x400A6, 0, "Pascal Type Class Local", "Class", 0, ClassInterface},
    {0x400A7, 0, "Pascal Type Class Local Sealed", "Class", 0, ClassInterface},
    {0x400A8, 0, "Pascal Type Class Global", "Class", 1, ClassInterface},
    {0x400A9, 0, "Pascal Type Class Global Sealed", "Class", 1, ClassInterface},
    {0x400AA, 0, "Pascal Type Class Nested Private", "Class", 1, ClassInterface},
    {0x400AB, 0, "Pascal Type Class Nested Private Sealed", "Class", 1, ClassInterface},
    {0x400AC, 0, "Pascal Type Class Nested Protected", "Class", 1, ClassInterface},
    {0x400AD, 0, "Pascal Type Class Nested Protected Sealed", "Class", 1, ClassInterface},
    {0x400AE, 0, "Pascal Type Class Nested Public", "Class", 1, ClassInterface},
    {0x400AF, 0, "Pascal Type Class Nested Public Sealed", "Class", 1, ClassInterface},
    {0x400B0, 0, "Pascal Type Class Nested Published", "Class", 1, ClassInterface},
    {0x400B1, 0, "Pascal Type Class Nested Published Sealed", "Class", 1, ClassInterface},
    {0x400B2, 0, "Pascal Type Class Nested Strict Private", "Class", 1, ClassInterface},
    {0x400B3, 0, "Pascal Type Class Nested Strict Private Sealed", "Class", 1, ClassInterface},
    {0x400B4, 0, "Pascal Type Class Nested Strict Protected", "Class", 1, ClassInterface},
    {0x400B5, 0, "Pascal Type Class Nested Strict Protected Sealed", "Class", 1, ClassInterface},
    {0x400B6, 0, "Pascal Type ClassReference Local", "Type ClassReference", 0, None},
    {0x400B7, 0, "Pascal Type ClassReference Global", "Type ClassReference", 1, None},
    {0x400B8, 0, "Pascal Type ClassReference Nested Private", "Type ClassReference", 1, None},
    {0x400B9, 0, "Pascal Type ClassReference Nested Protected", "Type ClassReference", 1, None},
    {0x400BA, 0, "Pascal Type ClassReference Nested Public", "Type ClassReference", 1, None},
    {0x400BB, 0, "Pascal Type ClassReference NestedPublished", "Type ClassReference", 1, None},
    {0x400BC, 0, "Pascal Type ClassReference Nested Strict Private", "Type ClassReference", 1, None},
    {0x400BD, 0, "Pascal Type ClassReference Nested Strict Protected", "Type ClassReference", 1, None},
    {0x400BE, 0, "Pascal Type Interface Local", "Type Interface", 0, ClassInterface},
    {0x400BF, 0, "Pascal Type Interface Global", "Type Interface", 1, ClassInterface},
    {0x400C0, 0, "Pascal Type Interface Nested Private", "Type Interface", 1, ClassInterface},
    {0x400C1, 0, "Pascal Type Interface Nested Protected", "Type Interface", 1, ClassInterface},
    {0x400C2, 0, "Pascal Type Interface Nested Public", "Type Interface", 1, ClassInterface},
    {0x400C3, 0, "Pascal Type Interface Nested Published", "Type Interface", 1, ClassInterface},
    {0x400C4, 0, "Pascal Type Interface Nested Strict Private", "Type Interface", 1, ClassInterface},
    {0x400C5, 0, "Pascal Type Interface Nested Strict Protected", "Type Interface", 1, ClassInterface},
    {0x400C6, 0, "Pascal Type Object Local", "Type Object", 0, None},
    {0x400C7, 0, "Pascal Type Object Global", "Type Object", 1, None},
    {0x400E0, 0, "Pascal Variable Local", "Variable", 0, None},
    {0x400E1, 0, "Pascal Variable Global", "Variable", 1, None},
    {0x400E2, 0, "Pascal Variable Threadvar Local", "Threadvar Variable", 0, None},
    {0x400E3, 0, "Pascal Variable Threadvar Global", "Threadvar Variable", 1, None},
    {0x400E4, 0, "Pascal Unknown Type Class", "Unknown Class", 97, None},
    {0x400E5, 0, "Pascal Unknown Environment", "Unknown Environment", 97, None},
    {0x400E6, 0, "Pascal Unknown Variable", "Unknown Variable", 97, None},
    {0x400E7, 0, "Pascal Unknown Function", "Unknown Function", 97, None},
    {0x400E8, 0, "Pascal Unknown Type Interface", "Unknown Interface", 97, None},
    {0x400E9, 0, "Pascal Unknown Type", "Unknown Type", 97, None},
    {0x400EA, 0, "Pascal Unresolved Environment", "Unresolved Environment", 97, None},
    {0x400EB, 0, "Pascal Unresolved Global Entity", "Unresolved Entity", 97, None},
    {0x400EC, 0, "Pascal Unresolved Global Function", "Unresolved Function", 97, None},
    {0x400ED, 0, "Pascal Unresolved Include File", "Include File", 69, None},
    {0x400EF, 0, "Pascal Unresolved Global Procedure", "Unresolved Procedure", 97, None},
    {0x400EE, 0, "Pascal Unresolved Global Type", "Unresolved Type", 97, None},
    {0x400F0, 0, "Pascal Unresolved Global Variable", "Unresolved Variable", 97, None},
};

// Kinds of the SQL embedded in Pascal sources.
const LangEntityRow kSqlEntities[] = {
    {0x400F1, 0, "Pascal Sql Alias", "Sql Alias", 0, None},
    {0x400F2, 0, "Pascal Sql Column", "Sql Column", 1, None},
    {0x400F3, 0, "Pascal Sql Cursor", "Sql Cursor", 1, None},
    {0x400F4, 0, "Pascal Sql Dbevent", "Sql Dbevent", 1, None},
    {0x400F5, 0, "Pascal Sql File", "Sql File", 1, None},
    {0x400F6, 0, "Pascal Sql Group", "Sql Group", 1, None},
    {0x400F7, 0, "Pascal Sql Index", "Sql Index", 1, None},
    {0x400F8, 0, "Pascal Sql IncludeFile", "Sql IncludeFile", 1, None},
    {0x400F9, 0, "Pascal Sql Location", "Sql Location", 1, None},
    {0x400FA, 0, "Pascal Sql Parameter", "Sql Parameter", 1, None},
    {0x400FB, 0, "Pascal Sql Procedure", "Sql Procedure", 1, None},
    {0x400FC, 0, "Pascal Sql Profile", "Sql Profile", 1, None},
    {0x400FD, 0, "Pascal Sql Role", "Sql Role", 1, None},
    {0x400FE, 0, "Pascal Sql Rule", "Sql Rule", 1, None},
    {0x400FF, 0, "Pascal Sql Schema", "Sql Schema", 1, None},
    {0x40100, 0, "Pascal Sql SecurityAlarm", "Sql SecurityAlarm", 1, None},
    {0x40101, 0, "Pascal Sql Statement", "Sql Statement", 1, None},
    {0x40102, 0, "Pascal Sql StatementPrepared", "Sql StatementPrepared", 1, None},
    {0x40103, 0, "Pascal Sql Synonym", "Sql Synonym", 1, None},
    {0x40104, 0, "Pascal Sql Table", "Sql Table", 1, None},
    {0x40105, 0, "Pascal Sql Table GlobalTemp", "Sql Table GlobalTemp", 1, None},
    {0x40106, 0, "Pascal Sql User", "Sql User", 1, None},
    {0x40107, 0, "Pascal Sql Unresolved", "Sql Unresolved", 65, None},
    {0x40108, 0, "Pascal Sql Unresolved Table", "Sql Unresolved Table", 65, None},
    {0x40109, 0, "Pascal Sql Variable", "Sql Variable", 0, None},
};

// Each row pairs a forward kind with its inverse, whose id is always the forward id plus one, from
// 0x80001/0x80002 up to 0x80033/0x80034. langDefineReferences registers them in array order, which
// is not id order: Implement 0x80019 comes before HelperFor 0x80017, and Inherit 0x8001D comes
// before Include 0x8001B. Every relation and inverse relation field is 0.
const LangReferenceRow kReferences[] = {
    {0x80001, "Pascal Call", "Call", 0, 0x80002, "Pascal Callby", "Call", 0},
    {0x80003, "Pascal Call Virtual", "Call", 0, 0x80004, "Pascal Callby Virtual", "Call", 0},
    {0x80005, "Pascal Call Ptr", "Call Ptr", 0, 0x80006, "Pascal Callby Ptr", "Call Ptr", 0},
    {0x80007, "Pascal Cast", "Cast", 0, 0x80008, "Pascal Castby", "Cast", 0},
    {0x80009, "Pascal Classof", "Classof", 0, 0x8000A, "Pascal Classofby", "Classof", 0},
    {0x8000B, "Pascal Contain", "Contain", 0, 0x8000C, "Pascal Containin", "Contain", 0},
    {0x8000D, "Pascal Declare", "Declare", 0, 0x8000E, "Pascal Declarein", "Declare", 0},
    {0x8000F, "Pascal Define", "Define", 0, 0x80010, "Pascal Definein", "Define", 0},
    {0x80011, "Pascal Derive", "Derive", 0, 0x80012, "Pascal Derivefrom", "Derive", 0},
    {0x80013, "Pascal DotRef", "DotRef", 0, 0x80014, "Pascal DotRefby", "DotRef", 0},
    {0x80015, "Pascal End", "End", 0, 0x80016, "Pascal Endby", "End", 0},
    {0x80019, "Pascal Implement", "Implement", 0, 0x8001A, "Pascal Implementby", "Implement", 0},
    {0x80017, "Pascal HelperFor", "HelperFor", 0, 0x80018, "Pascal HelperForby", "HelperFor", 0},
    {0x8001D, "Pascal Inherit", "Inherit", 0, 0x8001E, "Pascal Inheritby", "Inherit", 0},
    {0x8001B, "Pascal Include", "Include", 0, 0x8001C, "Pascal Includeby", "Include", 0},
    {0x8001F, "Pascal Inheritenv", "Inherit", 0, 0x80020, "Pascal Inheritenvby", "Inherit", 0},
    {0x80021, "Pascal Inherit Useunit", "Use", 0, 0x80022, "Pascal Inheritby Useunit", "Use", 0},
    {0x80023, "Pascal Inherit Useunit Implicit", "Inherit", 0, 0x80024, "Pascal Inheritby Useunit Implicit", "Inherit", 0},
    {0x80025, "Pascal Hasenvironment", "Hasenvironment", 0, 0x80026, "Pascal Hasenvironmentby", "Hasenvironment", 0},
    {0x80027, "Pascal Override", "Override", 0, 0x80028, "Pascal Overrideby", "Override", 0},
    {0x80029, "Pascal Set", "Set", 0, 0x8002A, "Pascal Setby", "Set", 0},
    {0x8002B, "Pascal Set Init", "Set", 0, 0x8002C, "Pascal Setby Init", "Set", 0},
    {0x8002D, "Pascal Typed", "Typed", 0, 0x8002E, "Pascal Typedby", "Typed", 0},
    {0x8002F, "Pascal Use", "Use", 0, 0x80030, "Pascal Useby", "Use", 0},
    {0x80031, "Pascal Use Read", "Use Read", 0, 0x80032, "Pascal Useby Read", "Use Read", 0},
    {0x80033, "Pascal Use Write", "Use Write", 0, 0x80034, "Pascal Useby Write", "Use Write", 0},
};

// The SQL reference rows continue the id sequence at 0x80035, right after the last main pair, and
// end with 0x80041/0x80042, below the 0x80043 bound of the block they join. Each inverse id is
// again the forward id plus one. Their short names drop the Sql word, so 'Pascal Sql Call' shows
// as 'Call', just like 'Pascal Call'.
const LangReferenceRow kSqlReferences[] = {
    {0x80035, "Pascal Sql Call", "Call", 0, 0x80036, "Pascal Sql Callby", "Call", 0},
    {0x80037, "Pascal Sql Call Statement", "Call", 0, 0x80038, "Pascal Sql Callby Statement", "Call", 0},
    {0x80039, "Pascal Sql Define", "Define", 0, 0x8003A, "Pascal Sql Definein", "Define", 0},
    {0x8003B, "Pascal Sql Define Host", "Define Host", 0, 0x8003C, "Pascal Sql Defineby Host", "Define Host", 0},
    {0x8003D, "Pascal Sql Set", "Set", 0, 0x8003E, "Pascal Sql Setby", "Set", 0},
    {0x8003F, "Pascal Sql Typed", "Typed", 0, 0x80040, "Pascal Sql Typedby", "Typed", 0},
    {0x80041, "Pascal Sql Use", "Use", 0, 0x80042, "Pascal Sql Useby", "Use", 0},
};

}  // namespace

// Sets up the entity kinds first and then the reference kinds. Each step opens its own block and
// adds the SQL rows to it before returning.
void pasKindsInit() {
  pasEntityKindsInit();
  pasRefKindsInit();
}

// Opens the entity block once and fills it in two passes, the main table and then the SQL table,
// so every SQL kind registers after every main Pascal kind.
void pasEntityKindsInit() {
  // This order must match the enum above, because langDefineEntities turns a row's metric class n
  // into classes[n - 1]. For example, a class row marked ClassInterface (4) gets classes[3],
  // pasMetricClassClassInterface(), and a unit row marked Compunits (2) gets classes[1],
  // pasMetricClassCompunits(). Swapping two entries here gives rows the wrong class, and an enum
  // value with no entry would index past this array.
  KdbMetricClass* const classes[] = {
      pasMetricClassFiles(),
      pasMetricClassCompunits(),
      pasMetricClassSubroutines(),
      pasMetricClassClassInterface(),
  };
  // One block spans both entity tables: the main ids run from 0x40001 to 0x400F0 and the SQL ids
  // from 0x400F1 to 0x40109, all between the bounds 0x40000 and 0x4010A. The first argument is 0
  // here and 1 in pasRefKindsInit.
  KdbKindBlock* block = kdb_kInitBlock(0, 0x40000, 0x4010A);
  // Rows are registered in array order. So 0x40028 (Resourcestring Global) goes in before 0x40027,
  // and the type rows from 0x400C8 to 0x400DF go in ahead of the class rows that start at 0x400A6.
  // Rows marked None get a null class.
  langDefineEntities(block, kEntities, langCount(kEntities), classes);
  // Reuses the open block rather than opening another, so the SQL kinds land in the same id range
  // and after all the main rows.
  pasSqlEntityKindsInit(block);
}

// Adds the SQL entity rows to a block the caller has already opened; it opens none itself. The
// block passed in must have a range that holds the SQL ids 0x400F1 to 0x40109, as the one from
// pasEntityKindsInit does.
void pasSqlEntityKindsInit(KdbKindBlock* block) {
  // Every row in kSqlEntities is marked None, so langDefineEntities, which reads
  // classes[metricClass - 1] only when metricClass is above 0, never indexes this null array.
  // Giving a SQL row a class would also require passing a class array here.
  langDefineEntities(block, kSqlEntities, langCount(kSqlEntities), nullptr);
}

void pasRefKindsInit() {
  // The bounds 0x80000 and 0x80043 hold both the main pairs, 0x80001 to 0x80034, and the SQL
  // pairs, 0x80035 to 0x80042.
  KdbKindBlock* block = kdb_kInitBlock(1, 0x80000, 0x80043);
  // The main reference rows go in first, in array order.
  langDefineReferences(block, kReferences, langCount(kReferences));
  // As with the entities, the SQL references go into this same block after the main ones.
  pasSqlRefKindsInit(block);
}

// Takes a block the caller has already opened, like the SQL entity step. Reference rows have no
// metric class, so nothing else is passed.
void pasSqlRefKindsInit(KdbKindBlock* block) {
  langDefineReferences(block, kSqlReferences, langCount(kSqlReferences));
}

int pasKindIsObject(int kind) {
  // The filter lists four word groups: variable, const, field and parameter. By contrast,
  // pasKindIsTyped names only the value and var parameter groups and adds properties and types.
  return kdbIsKind(kind, "pascal variable,pascal const,pascal field,pascal parameter");
}

int pasKindIsSubprogram(int kind) {
  // Besides function and procedure, the filter names program and module, which appear in 'Pascal
  // CompUnit Program' and 'Pascal CompUnit Module'. 'Pascal CompUnit Unit' carries none of the
  // four words, and neither does 'Pascal Predeclared Routine'. pasKindIsFunction narrows this
  // filter to its function term alone.
  return kdbIsKind(kind, "pascal function,pascal procedure,pascal program,pascal module");
}

int pasKindIsFunction(int kind) {
  // Uses only the function term of pasKindIsSubprogram's filter. Method, routine, unknown and
  // unresolved rows such as 'Pascal Method Function Public', 'Pascal Routine Function Local' and
  // 'Pascal Unresolved Global Function' carry Function in their long names, and so do the 'Pascal
  // Parameter Function' rows. How kdbIsKind matches the filter decides which of these count.
  return kdbIsKind(kind, "pascal function");
}

int pasKindIsTyped(int kind) {
  // Groups constants, value and var parameters, fields, properties, variables and the type term.
  // The type term carries ~class, ~enum, ~interface, ~predeclared and ~record: 'Pascal Type Local'
  // and 'Pascal Type Object Global' have none of those words, while 'Pascal Type Global Enum' and
  // 'Pascal Predeclared Type' each have one. Of the parameter rows, only the Value and Var
  // families are named; the 'Pascal Parameter Function' and 'Pascal Parameter Procedure' rows are
  // not.
  return kdbIsKind(kind, "pascal const,pascal value parameter,pascal var parameter,pascal field,"
                       "pascal property,"
                       "pascal type ~class ~enum ~interface ~predeclared ~record,"
                       "pascal variable");
}

int pasRefKindIsForward(int kind) {
  // Lists ten forward reference families. Forward kinds in kReferences with no term here include
  // Classof, Derive, DotRef, Implement, HelperFor, Include, Inheritenv, Hasenvironment and
  // Override.
  return kdbIsKind(kind, "pascal call,pascal cast,pascal contain,pascal declare,pascal define,"
                       "pascal end,pascal inherit,pascal set,pascal typed,pascal use");
}

int pasRefKindIsInverse(int kind) {
  // Names the inverse of each forward term in pasRefKindIsForward, from callby for call through
  // useby for use, with containin for contain and definein for define. It also adds inheritenvby,
  // whose forward kind Inheritenv is not among the forward terms.
  return kdbIsKind(kind, "pascal callby,pascal castby,pascal containin,pascal declarein,"
                       "pascal definein,pascal endby,pascal inheritby,pascal inheritenvby,"
                       "pascal setby,pascal typedby,pascal useby");
}

int pasRefKindLinksLexeme(int kind) {
  // Starts from the inverse list of pasRefKindIsInverse but drops containin and endby, and adds
  // dotrefby and hasenvironmentby. So an Endby reference is named by the inverse filter but not by
  // this one, while DotRefby is named here but not there.
  return kdbIsKind(kind, "pascal callby,pascal castby,pascal declarein,pascal definein,"
                       "pascal dotrefby,pascal hasenvironmentby,pascal inheritby,"
                       "pascal inheritenvby,pascal setby,pascal typedby,pascal useby");
}
