#include "console/code_page.h"

uint8_t cp437_of_latin1(uint8_t latin1) {
    if (latin1 < 128) return latin1;
    // Latin-1 is the first 256 characters of Unicode. Only the upper half of the code page is
    // looked at: below 128 a code is a control key or plain ASCII, never a typed letter.
    static const std::array<uint8_t, 128> upper_half = [] {
        std::array<uint8_t, 128> codes{};
        for (int code = 128; code < 256; ++code) {
            const uint32_t unicode = cp437_unicode()[code];
            if (unicode >= 128 && unicode < 256) codes[unicode - 128] = static_cast<uint8_t>(code);
        }
        return codes;
    }();
    return upper_half[latin1 - 128];
}
