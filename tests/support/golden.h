// Golden images: presented frames compared exactly, pixel for pixel, with committed pictures.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "console/host.h"

// Compares the frame with tests/golden/<name>.png (every 32-bit value, alpha included). On a
// mismatch the result names the first differing pixel with both colours and <name>_err.png is
// written beside the test executable. A missing golden fails. With VELLICOR_UPDATE_GOLDEN=1 in
// the environment the golden is written from the frame instead (look at it before committing).
::testing::AssertionResult matches_golden(const Frame& frame, const std::string& name);

// Writes the frame as an RGBA PNG; false (with nothing written) when it cannot be written.
bool write_frame_png(const Frame& frame, const std::string& path);

// Reads an RGBA PNG into a frame; false when missing or undecodable.
bool read_frame_png(const std::string& path, Frame& frame);
