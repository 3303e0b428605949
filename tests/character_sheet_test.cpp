// The character sheet as the player sees it, compared pixel for pixel with committed pictures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/rt.h"
#include "core/state.h"
#include "support/golden.h"
#include "support/program_session.h"

namespace {

void enter_characteristics_by_keys(HeadlessHost& host, const std::vector<std::string>& values) {
    host.key("c");
    for (const std::string& value : values) type_line(host, value);
}

// The worked example: STR 14, CON 12, SIZ 15, INT 16, POW 9, DEX 17, CHA 8.
void enter_worked_example(HeadlessHost& host) {
    enter_characteristics_by_keys(host, {"14", "12", "15", "16", "9", "17", "8"});
}

}  // namespace

TEST(CharacterSheet, BlankSlotOneAtStart) {
    ProgramSession session;
    EXPECT_EQ(current_slot, 1);
    EXPECT_TRUE(matches_golden(session.host.last_frame(), "sheet_blank_start"));
}

TEST(CharacterSheet, WorkedExampleWithSkillBlockAndFooter) {
    ProgramSession session;
    enter_worked_example(session.host);
    ASSERT_EQ(roster_count, 1);
    ASSERT_EQ(has_characteristics(1), 1);
    EXPECT_TRUE(matches_golden(session.host.last_frame(), "sheet_worked_example"));
}

// Weak characteristics push many skills to 0 or below: the block hides them and says how many.
TEST(CharacterSheet, WeakCharacterShowsTheHiddenSkillsFooter) {
    ProgramSession session;
    enter_characteristics_by_keys(session.host, {"3", "3", "8", "8", "3", "3", "3"});
    EXPECT_TRUE(matches_golden(session.host.last_frame(), "sheet_weak_character"));
}
