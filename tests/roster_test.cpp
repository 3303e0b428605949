// Roster growth: every per-slot table becomes exactly slots 0..roster_count + 1, the slots that
// remain keep their contents and the new last slot is a blank character.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "console/rt.h"
#include "core/blank_character.h"
#include "core/reference_tables.h"
#include "core/roster.h"
#include "core/state.h"
#include "support/recording_host.h"
#include "support/slot_bytes.h"

// A unary plus copies a packed record field before the test macros bind a reference to it.
namespace {

class RosterGrowth : public ::testing::Test {
protected:
    RecordingHost host;  // answers every error dialog with Yes and records it

    void SetUp() override {
        reset_shared_state();
        install_reference_data();
        make_tables(INITIAL_SLOT_COUNT);
    }
    // Tables of slots 0..last_slot, every slot from 1 on holding a distinct stand-in character.
    static void make_tables(int16_t last_slot) {
        resize_slot_tables(last_slot);
        for (int16_t slot = 1; slot <= last_slot; ++slot)
            fill_slot(slot, static_cast<uint8_t>(slot));
    }

    static std::vector<std::string> snapshot(int16_t first, int16_t last) {
        std::vector<std::string> slots;
        for (int16_t slot = first; slot <= last; ++slot)
            slots.push_back(slot_bytes(slot));
        return slots;
    }

    static void expect_every_table_ends_at(int32_t last_slot) {
        EXPECT_EQ(last_slot_of_every_table(), std::vector<int32_t>(SLOT_TABLE_COUNT, last_slot));
        EXPECT_EQ(skills.ubound(1), SKILL_COUNT);
        EXPECT_EQ(characteristics.ubound(1), CHARACTERISTIC_COUNT);
        EXPECT_EQ(weapons.ubound(1), WEAPON_COUNT);
    }

    static void expect_blank_character(int16_t slot) {
        EXPECT_EQ(has_characteristics(slot), 0);
        EXPECT_EQ(has_weapons(slot), 0);
        EXPECT_EQ(std::string(character_name(slot).text, 15), "Click/Name     ");
        EXPECT_EQ(std::string(homeland_name(slot).text, 15), "Click/Homeland ");
        EXPECT_EQ(std::string(occupation_name(slot).text, 15), "Click/Occupatio");
        EXPECT_EQ(std::string(skills(2, slot).name, 5), "Climb");
        EXPECT_EQ(+skills(2, slot).value, 0);
        EXPECT_EQ(+weapons(1, slot).current_hit_points, 6);
    }
};

TEST_F(RosterGrowth, EleventhCharacterAddsSlotElevenAndKeepsTheOthers) {
    roster_count = 10;
    current_slot = 4;
    const auto before = snapshot(0, 10);
    grow_roster();
    expect_every_table_ends_at(11);
    EXPECT_EQ(snapshot(0, 10), before);
    expect_blank_character(11);
    EXPECT_EQ(roster_count, 10);
    EXPECT_EQ(current_slot, 4);
    EXPECT_TRUE(host.dialogs.empty());
}

// A slot that did not exist before holds zeros and empty texts wherever the blank character
// writes nothing.
TEST_F(RosterGrowth, AnAddedSlotHoldsZerosWhereTheBlankCharacterWritesNothing) {
    roster_count = 10;
    grow_roster();
    EXPECT_EQ(hit_points(11), 0);
    EXPECT_EQ(max_enc(11), 0);
    EXPECT_EQ(natural_weapon_modifier(11), 0);
    EXPECT_EQ(damage_bonus(11), "");
    EXPECT_EQ(spirit_combat_damage(11), "");
    EXPECT_EQ(std::string(skills(SKILL_COUNT, 11).name, 18), std::string(18, '\0'));
    EXPECT_EQ(+characteristics(STR, 11).maximum, 0);
    EXPECT_EQ(+weapons(1, 11).category_modifier, 0);
    EXPECT_EQ(slot_record_bytes(11).substr(0, sizeof(SkillRow)),
              std::string(sizeof(SkillRow), '\0'));
}

// The bound follows roster_count, not the old length: removals and short batches leave the
// tables long, and the next growth cuts them to roster_count + 1.
TEST_F(RosterGrowth, NewBoundIsAlwaysRosterCountPlusOne) {
    struct Case {
        const char* name;
        int16_t initial_last_slot;
        std::vector<int16_t> roster_count_at_each_call;
    };
    const std::vector<Case> cases = {
        {"eleventh character", 10, {10}},
        {"three removed from sixteen, one added", 16, {13}},
        {"batch of twelve while fifteen were held", 15, {10, 11}},
        {"one by one from ten to twenty", 10, {10, 11, 12, 13, 14, 15, 16, 17, 18, 19}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        make_tables(c.initial_last_slot);
        for (int16_t count : c.roster_count_at_each_call) {
            roster_count = count;
            const auto kept = snapshot(0, count);
            grow_roster();
            expect_every_table_ends_at(count + 1);
            EXPECT_EQ(snapshot(0, count), kept);
            expect_blank_character(static_cast<int16_t>(count + 1));
        }
    }
    EXPECT_TRUE(host.dialogs.empty());
}

// A slot that already existed keeps its derived values and modifiers through the blanking.
TEST_F(RosterGrowth, AReusedSlotKeepsItsDerivedValuesUntilRecomputed) {
    make_tables(16);
    roster_count = 13;
    grow_roster();
    expect_blank_character(14);
    EXPECT_EQ(hit_points(14), 14);
    EXPECT_EQ(agility_modifier(14), 14);
    EXPECT_EQ(damage_bonus(14), "+9D9");
    EXPECT_EQ(+characteristics(DEX, 14).maximum, static_cast<int16_t>(0x0E0E));
}

// Beyond the new bound every access is a subscript error with a neutral value, never a stray
// read or write.
TEST_F(RosterGrowth, SlotsBeyondTheBoundAreCaughtByTheIndexCheck) {
    make_tables(16);
    roster_count = 13;
    grow_roster();
    EXPECT_EQ(hit_points(14), 14);
    EXPECT_TRUE(host.dialogs.empty());
    const auto before = snapshot(0, 14);
    EXPECT_EQ(hit_points(15), 0);
    EXPECT_EQ(+skills(1, 15).id, 0);
    weapons(1, 16).value = 99;
    EXPECT_EQ(host.error_numbers(), std::vector<int>(3, RT_ERROR_SUBSCRIPT));
    EXPECT_EQ(snapshot(0, 14), before) << "the failed write landed in a slot";
}

// Every way a character comes into the roster (new, loaded, listed in a batch) takes the slot
// after the last character: current, blank whatever was there before, the tables grown by
// exactly that slot from the tenth character on; the count is left to the caller.
TEST_F(RosterGrowth, TheNextSlotIsTakenBlankAfterTheLastCharacter) {
    struct Case {
        const char* name;
        int16_t initial_last_slot;
        int16_t characters;
        int32_t last_slot_after;
    };
    const Case cases[] = {
        {"empty roster", 10, 0, 10},
        {"ninth character: slot 10 without growth", 10, 9, 10},
        {"tenth: the tables grow to slot 11", 10, 10, 11},
        {"after removals the longer tables are cut", 16, 13, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        make_tables(c.initial_last_slot);
        roster_count = c.characters;
        current_slot = 1;
        const auto kept = snapshot(0, c.characters);
        EXPECT_TRUE(take_next_roster_slot());
        const auto slot = static_cast<int16_t>(c.characters + 1);
        EXPECT_EQ(current_slot, slot);
        EXPECT_EQ(roster_count, c.characters);
        expect_every_table_ends_at(c.last_slot_after);
        EXPECT_EQ(snapshot(0, c.characters), kept);
        expect_blank_character(slot);
    }
    EXPECT_TRUE(host.dialogs.empty());
}

// A slot past 32767 cannot be indexed: the roster stays as it is and the user is told.
TEST_F(RosterGrowth, GrowthPastTheSixteenBitSlotRangeIsRefused) {
    roster_count = 32767;
    const auto before = snapshot(0, 10);
    grow_roster();
    EXPECT_EQ(host.error_numbers(), std::vector<int>{RT_ERROR_OVERFLOW});
    expect_every_table_ends_at(10);
    EXPECT_EQ(snapshot(0, 10), before);
    EXPECT_EQ(roster_count, 32767);
}

}  // namespace
