// Where tests find the source tree and the program folder.
#pragma once

#include <string>

std::string source_path(const std::string& relative);   // below the source tree
std::string program_path(const std::string& relative);  // below the program folder (build/bin)
