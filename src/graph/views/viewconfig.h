// View definition files: the scanner and parser of the per-language files
// under the home directory's "conf/kenwise/configs", the loader that reads
// them at every database open, and the operations through which the GUI and
// the publishing run list view options and change their defaults.
//
// File format: file-level definitions ("Name: value;"), file-level options
// and views:
//   <Alias|Decl|List|Tree> VIEW "title" { items } [;]
// with definitions, OPTION "name" [flags] = "value" (; or { items }) and
// SUBVIEW [name] { definitions } inside. A definition's value is a list of
// alternatives separated by ","; "kinds = value" restricts it to those kinds.
#pragma once

// Reads "conf/kenwise/configs/<file>" of the home directory: 0 when the file
// was opened (parse errors included), 1 when it could not be.
int configAnalyze(const char* file);
// The text of the last error ("" when none).
const char* configLastError();
void configClearError();
// What the loader does when a database opens: rebuilds the attribute and
// kind word tables, empties the properties and the view table (destroying
// every diagram first) and reads the file of each language of the database.
void configDbOpened();
// Makes the loader (a database observer) and installs the views as the
// language profiles' view services; reads the views of a database already
// open. Once per process; later calls do nothing.
void configInstall();

// Views are numbered from 1 in title order; each operation works on the
// first view of the title that is not an Alias.
void configSetOptionDefault(int view, const char* const* names, const char* const* values, int count);
void configSetOptionDefaultAllViews(const char* name, const char* value);
// Items "[title]option=value;" with the title matched exactly.
void configOverRideFileDefaultsByPreferenceString(const char* text);
// The names and current values of the view's visible options; arrays held
// until the next call.
void configFileOptionNames(int view, const char* const** names, const char* const** values, int* count);
// The values of the view's option and its current value.
void configFileOptionNameValues(int view, const char* option, const char* const** values, int* count,
                                const char** current);
