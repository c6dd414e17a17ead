// Helpers shared by the readers of the Visual C++ import.
#pragma once

#include <optional>
#include <string>
#include <vector>

// A tagged text as a string (the text is freed; none gives the empty text).
std::string msvcTake(char* text, const char* tag);
// Environment references replaced.
std::string msvcEnvExpand(const std::string& path);
// Normalised, in the host's style, the last component taken as a name.
std::string msvcNameStd(const std::string& path);
// Each component spelled as on disk (matched ignoring case).
std::string msvcRealCase(const std::string& path);
// The text before the last separator; else up to and including a drive
// colon; else empty.
std::string msvcDirectory(const std::string& path);
// The relative path joined to the directory and normalised.
std::string msvcJoin(const std::string& directory, const std::string& path);
// The whole text of a file through the source text loader, or none.
std::optional<std::string> msvcLoadText(const std::string& path);
// An include or forced-include entry of a project in the directory: "$(..."
// unchanged, a drive or network path or a rooted one normalised, any other
// joined to the directory; then spelled as on disk.
std::string msvcResolvePath(const std::string& item, const std::string& directory);
// The items of the text between the separators, empty ones dropped.
std::vector<std::string> msvcSplit(const std::string& text, char separator);
