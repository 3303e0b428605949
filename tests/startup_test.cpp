// Start-up, run headless from the program's folder: the window requests, the shared state,
// the screens, pictures, glyph pictures and palette, and the roster of ten blank characters
// that the main menu finds.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "console/headless_host.h"
#include "console/host.h"
#include "console/rt.h"
#include "core/roster.h"
#include "core/startup.h"
#include "core/state.h"
#include "support/paths.h"
#include "support/program_session.h"
#include "support/slot_bytes.h"

namespace fs = std::filesystem;

// A unary plus copies a packed record field before the test macros bind a reference to it.
namespace {

constexpr Colour WHITE = 0xFFFFFFFFu;
constexpr Colour BLACK = 0xFF000000u;

// Start-up alone, then a wait for Q: the state exactly as start-up hands it to the main menu.
void start_up_and_wait() {
    start_up();
    while (rt_str_ucase(rt_inkey()) != "Q") {
    }
    rt_exit_program();
}

class StartUp : public ::testing::Test {
protected:
    HeadlessHost session{start_up_and_wait, in_folder(program_path(""))};
};

TEST_F(StartUp, AsksForIconTitleAndPositionInThatOrder) {
    const auto& requests = session.window_requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].kind, WindowRequest::Kind::icon);
    EXPECT_EQ(requests[1].kind, WindowRequest::Kind::title);
    EXPECT_EQ(requests[1].title, "Vellicor (RQG character utility) version 2.0.0");
    EXPECT_EQ(requests[2].kind, WindowRequest::Kind::position);
    EXPECT_EQ(requests[2].x, 20);
    EXPECT_EQ(requests[2].y, 20);
    EXPECT_TRUE(session.dialogs().empty());
}

// Start-up hands over an empty roster with no slot current and shows no screen itself.
TEST_F(StartUp, LeavesAnEmptyRosterAndNoScreenShown) {
    EXPECT_FALSE(session.ended());
    EXPECT_EQ(roster_count, 0);
    EXPECT_EQ(current_slot, 0);
    EXPECT_EQ(version_major, 2);
    EXPECT_EQ(version_minor, 0);
    EXPECT_EQ(version_patch, 0);
    for (int16_t value : {mouse_x, mouse_y, editor_scroll, roster_scroll})
        EXPECT_EQ(value, 0);
    EXPECT_EQ(rt_visible_screen(), RT_INVALID_IMAGE);
    EXPECT_EQ(rt_dest(), glyph_images[255]);
}

// The whole program: the main menu's first pass makes slot 1 current and shows the sheet.
TEST(StartUpThenMainMenu, ShowsTheBlankSlotOneOnTheSheet) {
    HeadlessHost session{[] { run_program(); }, in_folder(program_path(""))};
    EXPECT_FALSE(session.ended());
    EXPECT_EQ(roster_count, 0);
    EXPECT_EQ(current_slot, 1);
    EXPECT_EQ(rt_visible_screen(), sheet_screen);
    EXPECT_EQ(session.last_frame().width, 800);
    EXPECT_EQ(session.last_frame().height, 688);
    EXPECT_TRUE(session.dialogs().empty());
}

TEST_F(StartUp, CreatesTheScreensAndLoadsThePictures) {
    struct Case {
        const char* name;
        ImageHandle image;
        int32_t width, height;
    };
    const std::vector<Case> screens = {
        {"sheet", sheet_screen, 800, 688},
        {"wide dialog", wide_dialog_screen, 480, 400},
        {"dialog", dialog_screen, 320, 275},
    };
    for (const Case& c : screens) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rt_image_width(c.image), c.width);
        EXPECT_EQ(rt_image_height(c.image), c.height);
    }
    for (ImageHandle picture : {background_image, arrows_image, batch_save_image, batch_load_image})
        EXPECT_FALSE(rt_image_pixels(picture).empty()) << "handle " << picture;
    EXPECT_NE(background_copy, background_image);
    EXPECT_EQ(rt_image_pixels(background_copy), rt_image_pixels(background_image));
    EXPECT_TRUE(session.dialogs().empty());
}

TEST_F(StartUp, BuildsThePaletteAndThePromptColours) {
    const Colour expected[16] = {
        0xFF000000, 0xFF0000A8, 0xFF00A800, 0xFF00A8A8, 0xFFA80000, 0xFFA800A8,
        0xFFA85400, 0xFFA8A8A8, 0xFF545454, 0xFF5454FC, 0xFF54FC54, 0xFF54FCFC,
        0xFFFC5454, 0xFFFC54FC, 0xFFFCFC54, 0xFFFCFCFC,
    };
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(palette[i], expected[i]) << "entry " << i;
    EXPECT_EQ(prompt_colour_dark, 0xFFB732B7u);
    EXPECT_EQ(prompt_colour_light, 0xFFB764B7u);
}

// Each glyph picture is the font's glyph for its code, white on black, unmoved; control codes
// are drawn, not acted on.
TEST_F(StartUp, GlyphPicturesShowTheFontsGlyphsWhiteOnBlack) {
    for (int code = 0; code <= 255; ++code) {
        SCOPED_TRACE(code);
        const ImageHandle glyph = glyph_images[code];
        ASSERT_EQ(rt_image_width(glyph), 8);
        ASSERT_EQ(rt_image_height(glyph), 16);
        const uint8_t* rows = rt_font_glyph(code);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 8; ++x)
                ASSERT_EQ(rt_point(glyph, x, y), (rows[y] >> (7 - x)) & 1 ? WHITE : BLACK)
                    << "pixel " << x << "," << y;
    }
    const auto& capital_a = rt_image_pixels(glyph_images[65]);
    EXPECT_GT(std::count(capital_a.begin(), capital_a.end(), WHITE), 10);
    const auto& carriage_return = rt_image_pixels(glyph_images[13]);
    EXPECT_GT(std::count(carriage_return.begin(), carriage_return.end(), WHITE), 0);
}

TEST_F(StartUp, SlotZeroIsAllZeroAndSlotsOneToTenAreBlank) {
    EXPECT_EQ(last_slot_of_every_table(), std::vector<int32_t>(SLOT_TABLE_COUNT, INITIAL_SLOT_COUNT));
    // Numbers 0, fixed texts of zero bytes, the dice texts empty (their lengths 0).
    const std::string slot_zero = slot_bytes(0);
    EXPECT_EQ(slot_zero, std::string(slot_zero.size(), '\0'));
    for (int16_t slot = 1; slot <= INITIAL_SLOT_COUNT; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(std::string(character_name(slot).text, 15), "Click/Name     ");
        EXPECT_EQ(std::string(homeland_name(slot).text, 15), "Click/Homeland ");
        EXPECT_EQ(std::string(occupation_name(slot).text, 15), "Click/Occupatio");
        EXPECT_EQ(has_characteristics(slot), 0);
        EXPECT_EQ(has_weapons(slot), 0);
        EXPECT_EQ(hit_points(slot) + magic_points(slot) + max_enc(slot) + agility_modifier(slot) +
                      natural_weapon_modifier(slot),
                  0);
        EXPECT_EQ(damage_bonus(slot), "");
        EXPECT_EQ(spirit_combat_damage(slot), "");
        EXPECT_EQ(slot_record_bytes(slot), slot_record_bytes(1));
    }
    EXPECT_EQ(std::string(skills(19, 1).name, 16), "Spk Own Language");
    EXPECT_EQ(+skills(19, 1).base, 50);
    EXPECT_EQ(+weapons(56, 10).current_hit_points, 8);
}

TEST_F(StartUp, QuitKeyEndsTheProgramInOrder) {
    session.key("q");
    EXPECT_TRUE(session.ended());
    EXPECT_EQ(session.exit_status(), 0);
    EXPECT_TRUE(session.dialogs().empty());
}

// Every start gives the tables fresh storage: nothing of an earlier run's roster survives.
TEST(StartUpAgain, FindsNothingOfTheEarlierRun) {
    {
        HeadlessHost first([] { run_program(); }, in_folder(program_path("")));
        for (int16_t count = 10; count < 30; ++count) {
            roster_count = count;
            grow_roster();
        }
        rt_str_assign(character_name(3).text, "Arnvald");
        hit_points(3) = 14;
        skills(2, 3).value = 77;
        first.key("Q");
        ASSERT_TRUE(first.ended());
    }
    HeadlessHost second([] { run_program(); }, in_folder(program_path("")));
    EXPECT_EQ(last_slot_of_every_table(), std::vector<int32_t>(SLOT_TABLE_COUNT, INITIAL_SLOT_COUNT));
    EXPECT_EQ(roster_count, 0);
    EXPECT_EQ(std::string(character_name(3).text, 15), "Click/Name     ");
    EXPECT_EQ(hit_points(3), 0);
    EXPECT_EQ(+skills(2, 3).value, 0);
    EXPECT_EQ(slot_record_bytes(3), slot_record_bytes(1));
}

// Pictures are not checked at start-up: a missing background fails once, at its copy, and after
// Yes start-up goes on to the main menu. The other pictures fail only where they are drawn.
TEST(StartUpWithoutPictures, MissingBackgroundRaisesInvalidHandleOnceAndGoesOn) {
    ProgramFolderCopy folder({"newruneback.png", "arrows.png"});
    HeadlessHost session(start_up_and_wait, in_folder(folder.path()));
    ASSERT_EQ(session.dialogs().size(), 1u);
    EXPECT_EQ(session.dialogs()[0].title, "Unhandled Error #258");
    EXPECT_NE(session.dialogs()[0].text.find("Invalid handle"), std::string::npos);
    EXPECT_EQ(background_image, RT_INVALID_IMAGE);
    EXPECT_EQ(arrows_image, RT_INVALID_IMAGE);
    EXPECT_FALSE(rt_image_pixels(batch_save_image).empty());
    EXPECT_FALSE(session.ended());
    EXPECT_EQ(std::string(character_name(10).text, 15), "Click/Name     ");
}

// After Yes the program goes on to the main menu; each drawing of the background raises again.
TEST(StartUpWithoutPictures, MainMenuRunsAfterYes) {
    ProgramFolderCopy folder({"newruneback.png"});
    HeadlessHost session([] { run_program(); }, in_folder(folder.path()));
    EXPECT_GT(session.dialogs().size(), 1u);
    for (const auto& dialog : session.dialogs())
        EXPECT_EQ(dialog.title, "Unhandled Error #258");
    EXPECT_FALSE(session.ended());
    EXPECT_EQ(rt_visible_screen(), sheet_screen);
    session.key("q");
    EXPECT_TRUE(session.ended());
    EXPECT_EQ(session.exit_status(), 0);
}

// The record layout is also the layout of the character files: packed, fixed offsets.
TEST(RecordLayout, FieldsSitAtTheirFileOffsets) {
    struct Case {
        const char* field;
        size_t offset, expected;
    };
    const std::vector<Case> cases = {
        {"SkillRow.id", offsetof(SkillRow, id), 0},
        {"SkillRow.name", offsetof(SkillRow, name), 2},
        {"SkillRow.category", offsetof(SkillRow, category), 20},
        {"SkillRow.value", offsetof(SkillRow, value), 24},
        {"SkillRow.base", offsetof(SkillRow, base), 26},
        {"SkillRow.category_modifier", offsetof(SkillRow, category_modifier), 28},
        {"SkillRow.bonus_count", offsetof(SkillRow, bonus_count), 30},
        {"SkillRow.experience_check", offsetof(SkillRow, experience_check), 32},
        {"sizeof SkillRow", sizeof(SkillRow), 34},
        {"CharacteristicRow.name", offsetof(CharacteristicRow, name), 0},
        {"CharacteristicRow.abbreviation", offsetof(CharacteristicRow, abbreviation), 12},
        {"CharacteristicRow.roll", offsetof(CharacteristicRow, roll), 15},
        {"CharacteristicRow.value", offsetof(CharacteristicRow, value), 20},
        {"CharacteristicRow.maximum", offsetof(CharacteristicRow, maximum), 22},
        {"CharacteristicRow.reserved", offsetof(CharacteristicRow, reserved), 24},
        {"sizeof CharacteristicRow", sizeof(CharacteristicRow), 26},
        {"WeaponRow.id", offsetof(WeaponRow, id), 0},
        {"WeaponRow.weapon_class", offsetof(WeaponRow, weapon_class), 2},
        {"WeaponRow.name", offsetof(WeaponRow, name), 20},
        {"WeaponRow.base", offsetof(WeaponRow, base), 38},
        {"WeaponRow.category_modifier", offsetof(WeaponRow, category_modifier), 40},
        {"WeaponRow.min_str", offsetof(WeaponRow, min_str), 42},
        {"WeaponRow.min_dex", offsetof(WeaponRow, min_dex), 44},
        {"WeaponRow.damage", offsetof(WeaponRow, damage), 46},
        {"WeaponRow.strike_rank", offsetof(WeaponRow, strike_rank), 53},
        {"WeaponRow.enc", offsetof(WeaponRow, enc), 55},
        {"WeaponRow.max_hit_points", offsetof(WeaponRow, max_hit_points), 59},
        {"WeaponRow.current_hit_points", offsetof(WeaponRow, current_hit_points), 61},
        {"WeaponRow.skill_id", offsetof(WeaponRow, skill_id), 63},
        {"WeaponRow.bonus_count", offsetof(WeaponRow, bonus_count), 65},
        {"WeaponRow.handled", offsetof(WeaponRow, handled), 67},
        {"WeaponRow.experience_check", offsetof(WeaponRow, experience_check), 69},
        {"WeaponRow.value", offsetof(WeaponRow, value), 71},
        {"sizeof WeaponRow", sizeof(WeaponRow), 73},
        {"sizeof IdentityText", sizeof(IdentityText), 15},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.offset, c.expected) << c.field;
}

// Little-endian integers and an IEEE single: the bytes of a record are the bytes of the file.
TEST(RecordLayout, NumbersAreLittleEndianAndEncIsAnIeeeSingle) {
    WeaponRow row{};
    row.value = 0x0102;
    row.enc = 0.5f;
    const auto* bytes = reinterpret_cast<const unsigned char*>(&row);
    EXPECT_EQ(bytes[71], 0x02);
    EXPECT_EQ(bytes[72], 0x01);
    const unsigned char half[4] = {0x00, 0x00, 0x00, 0x3F};
    EXPECT_EQ(std::vector<unsigned char>(bytes + 55, bytes + 59),
              std::vector<unsigned char>(half, half + 4));
}

}  // namespace
