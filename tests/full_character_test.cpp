// A whole character made the way a player makes one, from start-up on, with nothing but keys,
// typed lines and clicks: characteristics, homeland, occupation with every sub-choice, first
// weapons, saved under a name; then the program quit, started again in the same folder, and
// the character loaded back, the same in every stored value and on the sheet.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "console/rt.h"
#include "core/startup.h"
#include "core/state.h"
#include "support/creation_run.h"
#include "support/golden.h"
#include "support/program_session.h"
#include "support/screen_cells.h"
#include "support/slot_bytes.h"

namespace {

// STR, CON, SIZ, INT, POW, DEX, CHA as typed; 2 x DEX + STR > 25 gives a Sartarite the 1H axe.
const std::vector<int> ROLLED = {14, 12, 15, 16, 9, 17, 8};

// A choice screen on the way: the title the player reads, then the list row clicked.
struct Choice {
    std::string title;
    int item;
};

// A class list of the weapons step: the class in its title, the entry clicked, and the weapon
// row that entry is, which must take the value and award count the class's skill row had when
// the step began (levelling may write the skill row afterwards).
struct ClassPick {
    std::string weapon_class;
    int item;
    int16_t weapon;
    int16_t skill;
};

struct Character {
    const char* name;
    int homeland;
    std::vector<Choice> homeland_choices;
    std::string homeland_name;
    int occupation;
    std::vector<Choice> occupation_choices;
    std::string occupation_name;
    std::map<int16_t, int> award_counts;         // skill row: awards after both packages
    std::map<int16_t, std::string> skill_names;  // skill row: its name after both packages
    std::vector<ClassPick> class_picks;
    const char* golden;  // "" for none
};

std::string padded(const std::string& text, size_t width) {
    return text + std::string(width - text.size(), ' ');
}

// Text row 1 of the visible screen in any colour a title or list row shows in.
std::string visible_title() {
    const Frame screen = image_frame(rt_visible_screen());
    const auto lines = read_screen_text(screen, {palette[12], palette[14], palette[15]});
    return rt_ltrim(rt_rtrim(text_at(lines, 1, 1, screen.width / 8)));
}

// The menu row of a character with characteristics stands at the foot of the presented sheet.
// A step's last pause can end the run just before the menu's first pass presents the sheet, so
// the menu is given that pass first.
bool settles_in_main_menu(HeadlessHost& host) {
    host.run();
    const auto lines = read_screen_text(host.last_frame(), {palette[15], palette[12]});
    return rt_visible_screen() == sheet_screen &&
           text_at(lines, 40, 1, 14) == "New/ Homeland/";
}

bool weapon_editor_shown(const HeadlessHost& host) {
    const auto header = read_screen_text(host.last_frame(), {palette[3]});
    return rt_visible_screen() == sheet_screen && text_at(header, 9, 1, 10) == "exp Weapon";
}

void click_item(HeadlessHost& host, int item) { host.click(150, middle_of_text_row(item + 2)); }

// A menu key, a click on row `row` of the list it shows under `list_title`, then each choice
// screen in turn; back in the main menu at the end.
void go_through(HeadlessHost& host, const std::string& key, const std::string& list_title,
                int row, const std::vector<Choice>& choices) {
    host.key(key);
    ASSERT_EQ(visible_title(), list_title);
    click_item(host, row);
    for (const Choice& choice : choices) {
        ASSERT_EQ(visible_title(), choice.title);
        click_item(host, choice.item);
    }
    EXPECT_TRUE(settles_in_main_menu(host)) << "after " << list_title;
}

void enter_characteristics_by_keys(HeadlessHost& host) {
    host.key("c");
    for (int value : ROLLED) type_line(host, std::to_string(value));
    ASSERT_EQ(int{has_characteristics(1)}, 1);
    EXPECT_EQ(int{roster_count}, 1);
    for (int16_t c = STR; c <= CHA; ++c)
        EXPECT_EQ(int{characteristics(c, 1).value}, ROLLED[static_cast<size_t>(c - 1)]) << c;
    EXPECT_TRUE(settles_in_main_menu(host));
}

void check_packages(const Character& character) {
    EXPECT_EQ(rt_str_fixed_view(homeland_name(1).text), padded(character.homeland_name, 15));
    EXPECT_EQ(rt_str_fixed_view(occupation_name(1).text), padded(character.occupation_name, 15));
    for (const auto& [row, count] : character.award_counts)
        EXPECT_EQ(int{skills(row, 1).bonus_count}, count) << "skill row " << row;
    for (const auto& [row, name] : character.skill_names)
        EXPECT_EQ(rt_str_fixed_view(skills(row, 1).name), padded(name, 18)) << "skill row " << row;
}

// W: every class list clicked through, the editor left with a key.
void set_first_weapons(HeadlessHost& host, const std::vector<ClassPick>& picks) {
    std::vector<SkillRow> trained;
    for (const ClassPick& pick : picks) trained.push_back(skills(pick.skill, 1));
    host.key("w");
    for (const ClassPick& pick : picks) {
        ASSERT_EQ(visible_title(), "CHOOSE " + pick.weapon_class);
        click_item(host, pick.item);
    }
    ASSERT_TRUE(weapon_editor_shown(host));
    EXPECT_EQ(int{has_weapons(1)}, 1);
    for (size_t i = 0; i < picks.size(); ++i) {
        SCOPED_TRACE(picks[i].weapon_class);
        const WeaponRow weapon = weapons(picks[i].weapon, 1);
        const SkillRow& skill = trained[i];
        EXPECT_GT(int{skill.bonus_count}, 0);
        EXPECT_EQ(int{weapon.value}, int{skill.value});
        EXPECT_EQ(int{weapon.bonus_count}, int{skill.bonus_count});
        EXPECT_EQ(int{weapon.handled}, 1);
    }
    host.key("x");
    EXPECT_TRUE(settles_in_main_menu(host)) << "the editor is left";
}

const Character CHARACTERS[] = {
    {"Brannoc",
     1, {{"CHOOSE SKILL", 2}}, "Sartar",
     4,
     {{"Choose primary craft", 2},
      {"Choose secondary craft", 3},
      {"Choose Lore ( 10 )", 1},
      {"Choose primary weapon (+ 15 )", 1}},
     "Crafter",
     // Sling over Composite Bow; the 1H axe from the homeland and again as primary weapon.
     {{97, 0}, {105, 1}, {77, 2}, {63, 1}, {64, 1}, {23, 1}},
     {{28, "Heortling customs"}, {63, "Carpenter"}, {64, "Jeweler"}},
     {{"1H Axe", 1, 1, 77}, {"Dagger", 2, 7, 80}, {"1H Spear", 2, 32, 93},
      {"Javelin", 1, 46, 101}},
     "full_character_sheet"},
    {"Yrsa",
     3, {}, "Grazelands",
     17,
     {{"Choose service", 2},
      {"ROLL D6 OR CHOOSE UNIT WEAPONS", 2},
      {"Choose primary unit weapon (+ 25 )", 9},
      {"Choose secondary weapon (+ 25 )", 3}},
     "Lt Inf Warrior",
     // Javelin and medium shield from the unit's second weapon row; Ride, 1H Spear and
     // Broadsword from both packages.
     {{101, 1}, {108, 2}, {6, 2}, {93, 2}, {79, 2}, {24, 1}},
     {{28, "Grazeland customs"}},
     {{"Dagger", 1, 6, 80}, {"1H Spear", 2, 32, 93}, {"Javelin", 1, 46, 101}},
     ""},
};

}  // namespace

TEST(FullCharacter, MadeSavedAndLoadedInTheNextRunByKeysAndClicks) {
    for (const Character& character : CHARACTERS) {
        SCOPED_TRACE(character.name);
        ProgramFolderCopy folder;
        std::string saved_slot;
        Frame saved_sheet;
        {
            HeadlessHost host([] { run_program(); }, in_folder(folder.path()));
            host.run();
            enter_characteristics_by_keys(host);
            go_through(host, "h", "Roll D10 or Choose Homeland", character.homeland,
                       character.homeland_choices);
            go_through(host, "o", "Roll D20 or choose Occupation", character.occupation,
                       character.occupation_choices);
            check_packages(character);
            set_first_weapons(host, character.class_picks);
            host.key("s");
            type_line(host, character.name);
            ASSERT_TRUE(settles_in_main_menu(host)) << "saved";
            EXPECT_EQ(rt_str_fixed_view(character_name(1).text), padded(character.name, 15));
            saved_slot = slot_bytes(1);
            saved_sheet = host.last_frame();
            host.key("q");
            ASSERT_TRUE(host.ended());
        }
        HeadlessHost host([] { run_program(); }, in_folder(folder.path()));
        host.run();
        host.key("l");
        type_line(host, character.name);
        ASSERT_TRUE(settles_in_main_menu(host)) << "loaded";
        EXPECT_EQ(int{roster_count}, 1);
        EXPECT_EQ(int{current_slot}, 1);
        EXPECT_EQ(slot_bytes(1), saved_slot);
        check_packages(character);
        EXPECT_EQ(int{has_weapons(1)}, 1);
        const Frame& loaded_sheet = host.last_frame();
        ASSERT_EQ(loaded_sheet.width, saved_sheet.width);
        ASSERT_EQ(loaded_sheet.height, saved_sheet.height);
        EXPECT_TRUE(loaded_sheet.pixels == saved_sheet.pixels) << "the sheet differs";
        if (*character.golden != '\0') {
            EXPECT_TRUE(matches_golden(loaded_sheet, character.golden));
        }
        EXPECT_TRUE(host.dialogs().empty());
    }
}
