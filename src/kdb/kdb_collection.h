// Source-file collections (code sets) of the current database.
//
// A collection is a named list of source files that the publishing run can
// report on by itself. The collections are kept with the project settings in
// the key "Collections", one value per member: the collection's name, a ';'
// and the member. A multi-language database keeps the key as a protected
// resource; a single-language one through its language profile's
// "Collections" key. The project settings read the collections after every
// read of the settings, and write them back before every write, so that
// changed collections make the settings dirty before the save tests it.
#pragma once

class Collection {
 public:
  // Discards the collections and rebuilds them from the "Collections" key
  // (values without ';' are skipped). The result is 0.
  static int Read();
  // Stores every member of every collection as "%s;%s" in "Collections" when
  // a collection changed since the last read or write.
  static void Write();
  // The members of a collection; the array is terminated by none and belongs
  // to this module until the next call. Returns their number.
  static int ListFiles(const char* name, const char* const** files, int flag);
  // Adds a member (once) to a collection, making the collection if needed.
  static void AddFile(const char* name, const char* file);
  // Removes a whole collection.
  static void Delete(const char* name);

  // The "Collections" key of a single-language database belongs to its
  // language profile; the profiles install how to read and write it.
  // Get gives 0 when present; absent or unknown languages give nonzero.
  using KeyGet = int (*)(int languageBit, const char* const** values, int* count);
  using KeySet = int (*)(int languageBit, const char* const* values, int count);
  static void SetLanguageKey(KeyGet get, KeySet set);
};

// The code sets as the reports and the tools read them.
// The names of the code sets in table order, null-terminated; the array
// belongs to this module until the next call. Returns their number.
int ListCollections(const char* const** names);
// The names of the project-level metrics of the database's language, which
// can be computed over a code set; held here until the next call. Returns
// their number.
int CollectionMetricNames(const char* const** names);
// The value of such a metric computed over the files of a code set; 0 for an
// unknown metric.
double CollectionMetricValue(const char* collection, const char* metric);
