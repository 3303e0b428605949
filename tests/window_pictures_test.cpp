// The window host's own pictures: the error dialog's layout, pixels, buttons and keys.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "console/window_pictures.h"

namespace {

const DialogBox ERROR_258{"Unhandled Error #258",
                          "Line: 24 (in load_screens_and_pictures)\nInvalid handle\nContinue?",
                          {"Yes", "No"}};
const DialogBox CRITICAL{"Critical Error", "Division by zero", {"OK"}};

Frame filled(int32_t width, int32_t height, uint32_t colour) {
    return Frame{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height, colour)};
}

uint32_t at(const Frame& frame, int32_t x, int32_t y) {
    return frame.pixels[static_cast<size_t>(y) * frame.width + x];
}

bool inside(const DialogRect& inner, const DialogRect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y &&
           inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// Every pixel of the 8 x 16 cell is the glyph's colour where the font sets a bit and the
// background colour elsewhere.
void expect_glyph(const Frame& frame, int32_t x, int32_t y, unsigned char code, uint32_t colour,
                  uint32_t background) {
    const uint8_t* glyph = rt_font_glyph(code);
    for (int32_t row = 0; row < 16; ++row) {
        for (int32_t column = 0; column < 8; ++column) {
            const bool set = glyph[row] & (0x80u >> column);
            ASSERT_EQ(at(frame, x + column, y + row), set ? colour : background)
                << "code " << int{code} << " at cell pixel (" << column << ", " << row << ")";
        }
    }
}

}  // namespace

// The dialog is centred, stays inside every window the program uses (and a tiny one), keeps its
// buttons and text inside the box, and wraps what is too wide for the window.
TEST(WindowPictures, LayoutFitsEveryWindow) {
    const DialogBox long_name{"Unhandled Error #9",
                              "Line: 1234 (in a_function_name_far_too_long_for_a_small_dialog "
                              "screen_to_show_on_one_line)\nSubscript out of range\nContinue?",
                              {"Yes", "No"}};
    struct Case {
        int32_t width, height;
        const DialogBox* dialog;
        size_t lines;
    };
    const Case cases[] = {
        {800, 688, &ERROR_258, 3}, {480, 400, &ERROR_258, 3}, {320, 275, &ERROR_258, 4},
        {800, 688, &CRITICAL, 1},  {320, 275, &long_name, 6}, {800, 688, &long_name, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + ": " +
                     c.dialog->text);
        const DialogLayout layout = layout_dialog(c.width, c.height, *c.dialog);
        EXPECT_TRUE(inside(layout.box, DialogRect{0, 0, c.width, c.height}));
        EXPECT_LE(std::abs(2 * layout.box.x + layout.box.width - c.width), 1);
        EXPECT_LE(std::abs(2 * layout.box.y + layout.box.height - c.height), 1);
        EXPECT_EQ(layout.lines.size(), c.lines);
        for (const std::string& line : layout.lines) {
            EXPECT_LE(layout.text_x + static_cast<int32_t>(line.size()) * 8,
                      layout.box.x + layout.box.width)
                << line;
        }
        ASSERT_EQ(layout.buttons.size(), c.dialog->buttons.size());
        for (const DialogRect& button : layout.buttons) EXPECT_TRUE(inside(button, layout.box));
        EXPECT_GT(layout.buttons.front().y, layout.text_y + 16 * int32_t(layout.lines.size()) - 1);
    }
    const DialogLayout tiny = layout_dialog(40, 30, ERROR_258);
    EXPECT_LE(tiny.box.width, 40);
}

// Wrapping breaks at the last blank that fits and never loses a character.
TEST(WindowPictures, WrapsAtBlanks) {
    const DialogBox dialog{"T", "Line: 24 (in load_screens_and_pictures)", {"OK"}};
    const DialogLayout layout = layout_dialog(320, 275, dialog);
    ASSERT_EQ(layout.lines.size(), 2u);
    EXPECT_EQ(layout.lines[0], "Line: 24 (in");
    EXPECT_EQ(layout.lines[1], "load_screens_and_pictures)");
}

// Drawn over a frame, the dialog changes only the pixels of its box, and its title and text are
// the font's glyphs: white on the title bar, black on the dialog's face.
TEST(WindowPictures, DrawsTitleAndTextInTheFontOverTheFrame) {
    const uint32_t under = 0x80123456u;
    const Frame frame = draw_dialog(filled(800, 688, under), ERROR_258, 800, 688);
    const DialogLayout layout = layout_dialog(800, 688, ERROR_258);
    ASSERT_EQ(frame.width, 800);
    ASSERT_EQ(frame.height, 688);
    for (int32_t y = 0; y < frame.height; ++y) {
        for (int32_t x = 0; x < frame.width; ++x) {
            if (!layout.box.contains(x, y)) {
                ASSERT_EQ(at(frame, x, y), under) << x << ", " << y;
            }
        }
    }
    const uint32_t bar = at(frame, layout.title_bar.x, layout.title_bar.y);
    const uint32_t face = at(frame, layout.text_x - 1, layout.text_y);
    EXPECT_NE(bar, face);
    EXPECT_EQ(layout.title, ERROR_258.title);
    for (size_t i = 0; i < layout.title.size(); ++i) {
        expect_glyph(frame, layout.title_x + 8 * int32_t(i), layout.title_y, layout.title[i],
                     0xFFFFFFFFu, bar);
    }
    for (size_t line = 0; line < layout.lines.size(); ++line) {
        for (size_t i = 0; i < layout.lines[line].size(); ++i) {
            expect_glyph(frame, layout.text_x + 8 * int32_t(i), layout.text_y + 16 * int32_t(line),
                         layout.lines[line][i], 0xFF000000u, face);
        }
    }
}

// A frame that is empty or whose pixels do not match its size is never read: the dialog then
// stands on opaque black, the initial screen's size before the program chose a screen.
TEST(WindowPictures, UnusableFrameGivesBlack) {
    Frame broken{320, 200, std::vector<uint32_t>(10, 0xFFFFFFFFu)};
    const struct {
        Frame under;
        int32_t window_width, window_height, width, height;
    } cases[] = {
        {Frame{}, 0, 0, INITIAL_SCREEN_WIDTH, INITIAL_SCREEN_HEIGHT},
        {broken, 320, 200, 320, 200},
    };
    for (const auto& c : cases) {
        const Frame frame = draw_dialog(c.under, CRITICAL, c.window_width, c.window_height);
        ASSERT_EQ(frame.width, c.width);
        ASSERT_EQ(frame.height, c.height);
        EXPECT_EQ(at(frame, 0, 0), 0xFF000000u);
        EXPECT_EQ(at(frame, c.width - 1, c.height - 1), 0xFF000000u);
    }
    const Frame tiny = draw_dialog(filled(3, 2, 0), ERROR_258, 3, 2);
    EXPECT_EQ(tiny.pixels.size(), 6u);
}

// The dialog stands whole in the middle of the window as it is: over the frame when that has
// the window's size, over black when it is the frame of a screen shown before (the sheet, while
// a smaller dialog screen has not been shown yet). Title and buttons are readable and a click
// in the middle of Yes answers Yes.
TEST(WindowPictures, DialogStandsWholeInTheWindowWhateverFrameIsUnder) {
    constexpr uint32_t SHEET = 0xFF336699u, BLACK = 0xFF000000u, FACE = 0xFFC0C0C0u;
    const Frame sheet = filled(800, 688, SHEET);
    const struct {
        int32_t width, height;
        uint32_t around;
    } cases[] = {{800, 688, SHEET}, {480, 400, BLACK}, {320, 275, BLACK}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const Frame frame = draw_dialog(sheet, ERROR_258, c.width, c.height);
        ASSERT_EQ(frame.width, c.width);
        ASSERT_EQ(frame.height, c.height);
        const DialogLayout layout = layout_dialog(c.width, c.height, ERROR_258);
        ASSERT_TRUE(inside(layout.box, DialogRect{0, 0, c.width, c.height}));
        for (int32_t y = 0; y < frame.height; ++y) {
            for (int32_t x = 0; x < frame.width; ++x) {
                if (!layout.box.contains(x, y)) {
                    ASSERT_EQ(at(frame, x, y), c.around) << x << ", " << y;
                }
            }
        }
        ASSERT_EQ(layout.title, ERROR_258.title);
        const uint32_t bar = at(frame, layout.title_bar.x, layout.title_bar.y);
        for (size_t i = 0; i < layout.title.size(); ++i) {
            expect_glyph(frame, layout.title_x + 8 * int32_t(i), layout.title_y, layout.title[i],
                         0xFFFFFFFFu, bar);
        }
        ASSERT_EQ(layout.buttons.size(), 2u);
        for (size_t b = 0; b < layout.buttons.size(); ++b) {
            const DialogRect& button = layout.buttons[b];
            const std::string& label = ERROR_258.buttons[b];
            const int32_t label_x = button.x + (button.width - 8 * int32_t(label.size())) / 2;
            for (size_t i = 0; i < label.size(); ++i) {
                expect_glyph(frame, label_x + 8 * int32_t(i), button.y + (button.height - 16) / 2,
                             label[i], BLACK, FACE);
            }
            EXPECT_EQ(dialog_button_at(c.width, c.height, ERROR_258, button.x + button.width / 2,
                                       button.y + button.height / 2),
                      int(b));
        }
    }
}

// A click chooses the button under the pointer (edges included), and nothing outside them.
TEST(WindowPictures, ButtonsUnderThePointer) {
    const DialogLayout layout = layout_dialog(320, 275, ERROR_258);
    const DialogRect& yes = layout.buttons[0];
    const DialogRect& no = layout.buttons[1];
    struct Case {
        int32_t x, y;
        int button;
    };
    const Case cases[] = {
        {yes.x, yes.y, 0},
        {yes.x + yes.width - 1, yes.y + yes.height - 1, 0},
        {yes.x + yes.width, yes.y, -1},  // the gap between the buttons
        {no.x + no.width / 2, no.y + no.height / 2, 1},
        {no.x + no.width, no.y, -1},
        {yes.x, yes.y - 1, -1},
        {layout.text_x, layout.text_y, -1},
        {0, 0, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dialog_button_at(320, 275, ERROR_258, c.x, c.y), c.button) << c.x << ", " << c.y;
    }
}

// Keys: the first letter of a button in either case, Enter the default (first) button.
TEST(WindowPictures, ButtonsForKeys) {
    struct Case {
        const DialogBox* dialog;
        unsigned char key;
        int button;
    };
    const Case cases[] = {
        {&ERROR_258, 'y', 0}, {&ERROR_258, 'Y', 0}, {&ERROR_258, 'n', 1}, {&ERROR_258, 'N', 1},
        {&ERROR_258, '\r', 0}, {&ERROR_258, 'o', -1}, {&ERROR_258, 27, -1}, {&ERROR_258, 0, -1},
        {&CRITICAL, 'o', 0},  {&CRITICAL, '\r', 0},  {&CRITICAL, 'y', -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dialog_button_for_key(*c.dialog, c.key), c.button)
            << c.dialog->title << " key " << int{c.key};
    }
}
