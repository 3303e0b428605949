/*
 * Prefixes relative paths with folder names that the build defines as macros.
 */
#include "support/paths.h"

std::string source_path(const std::string& relative) {
    return std::string(VELLICOR_SOURCE_DIR) + "/" + relative;
}

std::string program_path(const std::string& relative) {
    return std::string(VELLICOR_BIN_DIR) + "/" + relative;
}
