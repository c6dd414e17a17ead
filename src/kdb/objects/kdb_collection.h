// Source-file collections (code sets) of the current database.
//
// A collection is a named list of project files that the publishing run can
// review and measure by itself. Names compare without regard to case (Core
// and core are one collection, kept under the spelling it was made with, in
// case-insensitive order); a collection keeps its files in the order they
// were added, and a file may appear more than once.
//
// The collections are kept with the project settings in the key
// "Collections", one value per file: the collection's name with every ';'
// removed, a ';' and the file. A collection without files has no value and
// does not survive a write and read. A multi-language database keeps the
// key as a protected resource; a single-language one through its language
// profile's "Collections" key. The project settings read the collections
// after every read of the settings, and write them back before every write,
// so that changed collections make the settings dirty before the save tests
// it.
#pragma once

class Collection {
 public:
  // Discards the collections and rebuilds them from the "Collections" key
  // (values without ';' are skipped). The result is 0.
  static int Read();
  // Stores every file of every collection as "%s;%s" in "Collections" when a
  // collection changed since the last read or write.
  static void Write();
  // The files of a collection as the project names them (flag 1 absolute,
  // 0 the project's written form), leaving out files the project no longer
  // holds; with no name, the source files of the whole project. The array is
  // terminated by none and belongs to this module until the next call; an
  // unknown collection gives 0 and none. Returns the number of files.
  static int ListFiles(const char* name, const char* const** files, int flag);
  // The names of the collections in their order; the array is terminated by
  // none and belongs to this module until the next call.
  static int ListCollections(const char* const** names);
  // Appends a file to a collection, making the collection if needed.
  static void AddFile(const char* name, const char* file);
  // Makes the collection anew with these files, in order.
  static void SetFiles(const char* name, int count, const char* const* files);
  // Removes a whole collection; nothing when there is none.
  static void Delete(const char* name);

  // The "Collections" key of a single-language database belongs to its
  // language profile; the profiles install how to read and write it.
  // Get gives 0 when present; absent or unknown languages give nonzero.
  using KeyGet = int (*)(int languageBit, const char* const** values, int* count);
  using KeySet = int (*)(int languageBit, const char* const* values, int count);
  static void SetLanguageKey(KeyGet get, KeySet set);
  // The source files of a single-language project as its profile lists them
  // (absolute 1 or the written form 0); without it, the project's file table.
  using SourcesGet = int (*)(int languageBit, const char* const** names, int absolute);
  static void SetSourcesGetter(SourcesGet get);
};

// The project-level metrics of the database's languages: their number, and
// their names in *names (held here until the next call).
int CollectionMetricNames(const char* const** names);
// The value of a project-level metric computed over the files of a
// collection; 0 for an unknown metric.
double CollectionMetricValue(const char* collection, const char* metric);
