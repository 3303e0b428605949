// Files as tests see them: whole contents as bytes, and the entries below a folder.
#pragma once

#include <set>
#include <string>

// The whole file ("" when it cannot be read).
std::string read_bytes(const std::string& path);
// Replaces the file's contents with exactly these bytes.
void write_bytes(const std::string& path, const std::string& bytes);
// Every entry below `folder`, files and folders, as paths relative to it.
std::set<std::string> tree_of(const std::string& folder);
