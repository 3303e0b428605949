// A typed character becomes the code-page-437 code that shows the same letter.
#include <gtest/gtest.h>

#include <cstdint>

#include "console/code_page.h"

TEST(CodePage, ATypedLatin1CharacterBecomesTheCodeThatShowsIt) {
    struct Case {
        const char* letter;
        uint8_t latin1, code;
    };
    const Case cases[] = {
        {"A", 'A', 'A'},   {",", ',', ','},   {"Å", 0xC5, 143},  {"é", 0xE9, 130},
        {"ü", 0xFC, 129},  {"ß", 0xDF, 225},  {"ñ", 0xF1, 164},  {"¿", 0xBF, 168},
        {"£", 0xA3, 156},  {"Ç", 0xC7, 128},  {"ÿ", 0xFF, 152},  {"no-break space", 0xA0, 255},
        // Letters the code page lacks.
        {"Ã", 0xC3, 0},    {"Ø", 0xD8, 0},    {"þ", 0xFE, 0},
        // The code page has these only as the pictures of control codes 21 and 20.
        {"§", 0xA7, 0},    {"¶", 0xB6, 0},
        // C1 control codes: no character at all.
        {"0x80", 0x80, 0}, {"0x9F", 0x9F, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cp437_of_latin1(c.latin1), c.code) << c.letter;
    }
}
