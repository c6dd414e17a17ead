// The catalogue of plug-in scripts: Perl files with the extension "upl" that
// define a package and describe themselves through its class methods name,
// base, kind, description and default_active.
//
// The plug-ins are searched in the directories of VLT_SCRIPT_DIR (separated
// by ';'; empty entries are skipped, so an empty entry never stands for the
// current directory), then <home>/conf/scripts/local, <home>/conf/scripts/system
// and <home>/src/kperl when it exists. Each directory is followed by its
// sub-directories (sorted without regard to case, depth first); symbolic
// links to directories are not followed, so a link loop cannot make the
// search endless.
//
// Each file is loaded once to read its description, which is cached by path
// and file size: a file that changes size is loaded again (keeping its
// active flag), a file that has gone leaves the cache. The first active
// plug-in of a kind and name (names compared without regard to case) in
// search order wins; later ones are shadowed. A plug-in that fails to load
// or to describe itself is kept, inactive, with its error text.
#pragma once

#include <memory>

struct PluginRecord;

// One plug-in as a listing hands it out. The texts are null when the
// plug-in did not give them.
class PluginHandle {
 public:
  explicit PluginHandle(std::shared_ptr<PluginRecord> record);
  ~PluginHandle();
  PluginHandle(const PluginHandle&) = delete;
  PluginHandle& operator=(const PluginHandle&) = delete;

  const char* Path() const;
  const char* LoadError() const;
  const char* Package() const;
  const char* Name() const;
  const char* Base() const;
  const char* Kind() const;
  const char* Description() const;
  int Active() const;
  int Shadowed() const;

 private:
  std::shared_ptr<PluginRecord> record_;
};

// The plug-ins whose kind or base equals kind (exactly; every plug-in when
// kind is null), with the inactive and the shadowed ones when asked, sorted
// by name without regard to case, then kind, unshadowed first. The
// null-terminated array and its handles stay valid until the next call.
PluginHandle* const* pluginList(const char* kind, int includeInactive, int includeShadowed, int* count);

// The first active, unshadowed plug-in of the kind (kind or base) whose name
// equals name without regard to case; null when none. Valid until the next
// call of this function.
PluginHandle* pluginFindByName(const char* kind, const char* name);

// The plug-in stored at path, active or not, shadowed or not; null when
// none. Valid until the next call of this function.
PluginHandle* pluginFindByPath(const char* path);

// Forgets the directory lists (read again from VLT_SCRIPT_DIR and the home
// directory on the next listing), the cache and the handed-out arrays; for
// a host whose environment or home directory changed.
void pluginReset();
