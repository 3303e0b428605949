// The rows of the skill and weapon tables that the rules name, one name per row. A name is made
// from its row number together with the name that row holds in the built-in reference data, and
// the build fails when the row holds another: a mistyped number cannot reach the rules. Rules
// that name a row take these types, so a bare number does not compile where a name is expected.
// A name reads as its row number wherever a number is wanted (skills(SKILL_RIDE, slot)).
#pragma once

#include <cstdint>
#include <string_view>

#include "core/reference_tables.h"

namespace row_names {

constexpr int16_t TABLE_SKILL_ROWS = 114;  // row 115 of `skills` has no table row
constexpr int16_t TABLE_WEAPON_ROWS = 56;

constexpr std::string_view reference_text(int32_t item) { return REFERENCE_DATA[item].literal; }

constexpr bool skill_row_holds(int16_t row, std::string_view name) {
    return row >= 1 && row <= TABLE_SKILL_ROWS &&
           reference_text(SKILL_TABLE + (row - 1) * 3 + 1) == name;
}

constexpr bool weapon_row_holds(int16_t row, std::string_view weapon_class,
                                std::string_view name) {
    const int32_t first = WEAPON_TABLE + (row - 1) * 10;
    return row >= 1 && row <= TABLE_WEAPON_ROWS && reference_text(first) == weapon_class &&
           reference_text(first + 1) == name;
}

// Not constexpr on purpose: reached while a name is being made, it stops the build, and the
// compiler names it in the message.
inline void the_row_holds_another_name() {}

}  // namespace row_names

// A row of `skills`, checked against the name of its SKILL_TABLE row (blanks and underscores
// included).
class SkillRowName {
public:
    consteval SkillRowName(int16_t row, std::string_view table_name) : row_(row) {
        if (!row_names::skill_row_holds(row, table_name)) row_names::the_row_holds_another_name();
    }
    constexpr operator int16_t() const { return row_; }

private:
    int16_t row_;
};

// A row of `weapons`, checked against the class and the name of its WEAPON_TABLE row (two
// weapons may share a name: the Battle Axe is in the classes 1H Axe and 2H Axe).
class WeaponRowName {
public:
    consteval WeaponRowName(int16_t row, std::string_view weapon_class,
                            std::string_view table_name)
        : row_(row) {
        if (!row_names::weapon_row_holds(row, weapon_class, table_name))
            row_names::the_row_holds_another_name();
    }
    constexpr operator int16_t() const { return row_; }

private:
    int16_t row_;
};

// Skill rows, in row order. Rows 63 and 64 are named for what the craft chooser makes of them.
inline constexpr SkillRowName SKILL_BOAT{1, "Boat"};
inline constexpr SkillRowName SKILL_CLIMB{2, "Climb"};
inline constexpr SkillRowName SKILL_DODGE{3, "Dodge"};
inline constexpr SkillRowName SKILL_DRIVE_CHARIOT{4, "Drive Chariot"};
inline constexpr SkillRowName SKILL_JUMP{5, "Jump"};
inline constexpr SkillRowName SKILL_RIDE{6, "Ride"};
inline constexpr SkillRowName SKILL_SWIM{7, "Swim"};
inline constexpr SkillRowName SKILL_ART{9, "Art"};
inline constexpr SkillRowName SKILL_BARGAIN{10, "Bargain"};
inline constexpr SkillRowName SKILL_DANCE{12, "Dance"};
inline constexpr SkillRowName SKILL_DISGUISE{13, "Disguise"};
inline constexpr SkillRowName SKILL_FAST_TALK{14, "Fast Talk"};
inline constexpr SkillRowName SKILL_INTIMIDATE{15, "Intimidate"};
inline constexpr SkillRowName SKILL_INTRIGUE{16, "Intrigue"};
inline constexpr SkillRowName SKILL_ORATE{17, "Orate"};
inline constexpr SkillRowName SKILL_SING{18, "Sing"};
inline constexpr SkillRowName SKILL_SPK_OWN_LANGUAGE{19, "Spk Own Language"};
inline constexpr SkillRowName SKILL_SPK_TRADE_TALK{20, "Spk Trade Talk"};
inline constexpr SkillRowName SKILL_SPK_OTHER_2{21, "Spk Other 2"};
inline constexpr SkillRowName SKILL_ALCHEMY{22, "Alchemy"};
inline constexpr SkillRowName SKILL_ANIMAL_LORE{23, "Animal Lore"};
inline constexpr SkillRowName SKILL_BATTLE{24, "Battle"};
inline constexpr SkillRowName SKILL_BUREAUCRACY{25, "Bureaucracy"};
inline constexpr SkillRowName SKILL_CELESTIAL_LORE{26, "Celestial Lore"};
inline constexpr SkillRowName SKILL_CULT_LORE{27, "Cult Lore_________"};
inline constexpr SkillRowName SKILL_CUSTOMS_LOCAL{28, "Customs Local"};
inline constexpr SkillRowName SKILL_CUSTOMS_OTHER_1{29, "Customs Other 1"};
inline constexpr SkillRowName SKILL_CUSTOMS_OTHER_2{30, "Customs Other 2"};
inline constexpr SkillRowName SKILL_EVALUATE{32, "Evaluate"};
inline constexpr SkillRowName SKILL_FARM{33, "Farm"};
inline constexpr SkillRowName SKILL_FIRST_AID{34, "First Aid"};
inline constexpr SkillRowName SKILL_HERD{36, "Herd"};
inline constexpr SkillRowName SKILL_HOMELAND_LORE{37, "Homeland Lore"};
inline constexpr SkillRowName SKILL_HOME_LORE_OTHR_1{38, "Home Lore Othr 1"};
inline constexpr SkillRowName SKILL_LIBRARY_USE{40, "Library Use"};
inline constexpr SkillRowName SKILL_MANAGE_HOUSEHOLD{41, "Manage Household"};
inline constexpr SkillRowName SKILL_PEACEFUL_CUT{43, "Peaceful Cut"};
inline constexpr SkillRowName SKILL_PLANT_LORE{44, "Plant Lore"};
inline constexpr SkillRowName SKILL_READ_WRITE_OWN{45, "Read/Write Own "};
inline constexpr SkillRowName SKILL_READ_WRITE_OTHR_1{46, "Read/Write Othr 1"};
inline constexpr SkillRowName SKILL_READ_WRITE_OTHR_2{47, "Read/Write Othr 2"};
inline constexpr SkillRowName SKILL_SURVIVAL{49, "Survival"};
inline constexpr SkillRowName SKILL_TREAT_DISEASE{50, "Treat Disease"};
inline constexpr SkillRowName SKILL_TREAT_POISON{51, "Treat Poison"};
inline constexpr SkillRowName SKILL_MEDITATE{52, "Meditate"};
inline constexpr SkillRowName SKILL_SPIRIT_COMBAT{56, "Spirit Combat"};
inline constexpr SkillRowName SKILL_SPIRIT_DANCE{57, "Spirit Dance"};
inline constexpr SkillRowName SKILL_SPIRIT_LORE{58, "Spirit Lore"};
inline constexpr SkillRowName SKILL_SPIRIT_TRAVEL{59, "Spirit Travel"};
inline constexpr SkillRowName SKILL_WORSHIP{61, "Worship___________"};
inline constexpr SkillRowName SKILL_CONCEAL{62, "Conceal"};
inline constexpr SkillRowName SKILL_PRIMARY_CRAFT{63, "Craft_____________"};
inline constexpr SkillRowName SKILL_SECONDARY_CRAFT{64, "Craft_____________"};
inline constexpr SkillRowName SKILL_DEVISE{65, "Devise"};
inline constexpr SkillRowName SKILL_PLAY_INSTRUMENT{66, "Play Instrument"};
inline constexpr SkillRowName SKILL_SLEIGHT{67, "Sleight"};
inline constexpr SkillRowName SKILL_INSIGHT_HUMAN{68, "Insight Human"};
inline constexpr SkillRowName SKILL_LISTEN{71, "Listen"};
inline constexpr SkillRowName SKILL_SCAN{72, "Scan"};
inline constexpr SkillRowName SKILL_TRACK{74, "Track"};
inline constexpr SkillRowName SKILL_HIDE{75, "Hide"};
inline constexpr SkillRowName SKILL_MOVE_QUIETLY{76, "Move Quietly"};
inline constexpr SkillRowName SKILL_ONE_HANDED_AXE{77, "1H Axe"};
inline constexpr SkillRowName SKILL_TWO_HANDED_AXE{78, "2H Axe"};
inline constexpr SkillRowName SKILL_BROADSWORD{79, "Broadsword"};
inline constexpr SkillRowName SKILL_DAGGER{80, "Dagger"};
inline constexpr SkillRowName SKILL_KOPIS{86, "Kopis"};
inline constexpr SkillRowName SKILL_RAPIER{91, "Rapier"};
inline constexpr SkillRowName SKILL_SHORTSWORD{92, "Shortsword"};
inline constexpr SkillRowName SKILL_ONE_HANDED_SPEAR{93, "1H Spear"};
inline constexpr SkillRowName SKILL_TWO_HANDED_SPEAR{94, "2H Spear"};
inline constexpr SkillRowName SKILL_AXE_THROWN{96, "Axe, Thrown"};
inline constexpr SkillRowName SKILL_COMPOSITE_BOW{97, "Composite Bow"};
inline constexpr SkillRowName SKILL_JAVELIN{101, "Javelin"};
inline constexpr SkillRowName SKILL_POLE_LASSO{102, "Pole Lasso"};
inline constexpr SkillRowName SKILL_SELF_BOW{104, "Self Bow"};
inline constexpr SkillRowName SKILL_SLING{105, "Sling"};
inline constexpr SkillRowName SKILL_LARGE_SHIELD{107, "Large Shield"};
inline constexpr SkillRowName SKILL_MEDIUM_SHIELD{108, "Medium Shield"};
inline constexpr SkillRowName SKILL_SMALL_SHIELD{109, "Small Shield"};
inline constexpr SkillRowName SKILL_SORCERY_SPELL_1{110, "Sorcery Spell 1"};
inline constexpr SkillRowName SKILL_SORCERY_SPELL_2{111, "Sorcery Spell 2"};
inline constexpr SkillRowName SKILL_SORCERY_SPELL_3{112, "Sorcery Spell 3"};
inline constexpr SkillRowName SKILL_CULT_SKILL{113, "Cult Skill +"};
inline constexpr SkillRowName SKILL_TWO_HANDED_SWORD{114, "2H Sword"};

// The weapon skills are the rows from 1H Axe to 2H Sword (rows 110 to 113 among them are magic).
constexpr int16_t FIRST_WEAPON_SKILL = SKILL_ONE_HANDED_AXE;
constexpr int16_t LAST_WEAPON_SKILL = SKILL_TWO_HANDED_SWORD;

// Weapon rows, in row order.
inline constexpr WeaponRowName WEAPON_ONE_HANDED_BATTLE_AXE{2, "1H Axe", "Battle Axe"};
inline constexpr WeaponRowName WEAPON_TWO_HANDED_BATTLE_AXE{3, "2H Axe", "Battle Axe"};
inline constexpr WeaponRowName WEAPON_DAGGER_AXE{5, "2H Axe", "Dagger-Axe"};
inline constexpr WeaponRowName WEAPON_LANCE{33, "1H Spear", "Lance"};
inline constexpr WeaponRowName WEAPON_POLE_LASSO{37, "Lasso", "Pole Lasso"};
inline constexpr WeaponRowName WEAPON_DART{46, "Javelin", "Dart"};
