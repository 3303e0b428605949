// The shared state of the program: records, per-slot tables, screens, pictures and constants.
// Everything here is process-wide and lives from start-up to the end; the operations of every
// module read and write it directly.
#pragma once

#include <bit>
#include <cstdint>
#include <string>

#include "console/rt.h"
#include "core/row_names.h"

// ---------------------------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------------------------

constexpr int16_t SKILL_COUNT = 115;
constexpr int16_t CHARACTERISTIC_COUNT = 7;
constexpr int16_t WEAPON_COUNT = 56;
constexpr int16_t INITIAL_SLOT_COUNT = 10;
constexpr int16_t IDENTITY_LENGTH = 15;
constexpr int16_t ROSTER_LIST_ROWS = 15;

// Rows of `characteristics`.
enum CharacteristicIndex : int16_t {
    STR = 1,
    CON = 2,
    SIZ = 3,
    INT = 4,
    POW = 5,
    DEX = 6,
    CHA = 7,
};

// ---------------------------------------------------------------------------------------------
// Records: packed, little-endian; their bytes are also the records of the character files.
// ---------------------------------------------------------------------------------------------

#pragma pack(push, 1)
struct SkillRow {
    int16_t id;
    char name[18];
    char category[4];
    int16_t value;
    int16_t base;
    int16_t category_modifier;
    int16_t bonus_count;
    int16_t experience_check;
};

struct CharacteristicRow {
    char name[12];
    char abbreviation[3];
    char roll[5];
    int16_t value;
    int16_t maximum;
    int16_t reserved;
};

struct WeaponRow {
    int16_t id;
    char weapon_class[18];
    char name[18];
    int16_t base;
    int16_t category_modifier;
    int16_t min_str;
    int16_t min_dex;
    char damage[7];
    int16_t strike_rank;
    float enc;
    int16_t max_hit_points;
    int16_t current_hit_points;
    int16_t skill_id;
    int16_t bonus_count;
    int16_t handled;
    int16_t experience_check;
    int16_t value;
};
#pragma pack(pop)

static_assert(sizeof(SkillRow) == 34);
static_assert(sizeof(CharacteristicRow) == 26);
static_assert(sizeof(WeaponRow) == 73);
static_assert(sizeof(float) == 4);
// The record bytes are written to and read from the character files as they stand.
static_assert(std::endian::native == std::endian::little);

// A fixed-width identity text: IDENTITY_LENGTH bytes, zero until first assigned.
struct IdentityText {
    char text[IDENTITY_LENGTH];
};

// ---------------------------------------------------------------------------------------------
// Shared scalars
// ---------------------------------------------------------------------------------------------

extern int16_t version_major, version_minor, version_patch;
extern int16_t current_slot;
extern int16_t roster_count;
extern int16_t mouse_x, mouse_y;
extern int16_t editor_scroll;
extern int16_t roster_scroll;

// ---------------------------------------------------------------------------------------------
// Colours, screens and pictures
// ---------------------------------------------------------------------------------------------

extern Colour palette[16];
extern Colour prompt_colour_dark;
extern Colour prompt_colour_light;
extern ImageHandle glyph_images[256];
extern ImageHandle sheet_screen;
extern ImageHandle wide_dialog_screen;
extern ImageHandle dialog_screen;
extern ImageHandle background_image;
extern ImageHandle background_copy;
extern ImageHandle arrows_image;
extern ImageHandle batch_save_image;
extern ImageHandle batch_load_image;

// ---------------------------------------------------------------------------------------------
// Per-slot tables (index: roster slot)
// ---------------------------------------------------------------------------------------------

// DerivedAttributes
extern RtArray<int16_t> hit_points, leg_hit_points, abdomen_hit_points, chest_hit_points,
    arm_hit_points, head_hit_points, magic_points, dex_strike_rank, siz_strike_rank,
    base_strike_rank, healing_rate;
extern RtArray<std::string> damage_bonus, spirit_combat_damage;
extern RtArray<int16_t> max_enc;

// CategoryModifiers, in the order of the category codes.
extern RtArray<int16_t> agility_modifier, communication_modifier, knowledge_modifier,
    magic_modifier, manipulation_modifier, perception_modifier, stealth_modifier, melee_modifier,
    missile_modifier, shield_modifier, natural_weapon_modifier;

// Identity texts.
extern RtArray<IdentityText> homeland_name, occupation_name, character_name;

// Progress flags.
extern RtArray<int16_t> has_characteristics, has_weapons;

// 1 while the character's files are its own: it was loaded from them, or saved to them, under
// the name it bears. Only then may a save replace an existing set without asking. It travels with
// the character from slot to slot, and a new name or a blanked slot clears it.
extern RtArray<int16_t> owns_files;

// Record tables, indexed (row, slot).
extern RtArray<SkillRow> skills;
extern RtArray<CharacteristicRow> characteristics;
extern RtArray<WeaponRow> weapons;

// Gives every per-slot table and record table its storage for slots 0..`last_slot`, keeping
// the slots that remain (new slots zero); the one place that knows the list of tables.
void resize_slot_tables(int16_t last_slot);
// The two halves of resize_slot_tables, for start-up, which sizes them at different steps:
// the 31 one-dimensional tables, and the slot dimension of the three record tables.
void resize_per_slot_tables(int16_t last_slot);
void resize_record_tables(int16_t last_slot);

// Every shared value back to zero and every table without storage, as before a first start-up;
// a program started again in the same process must not find the previous run's characters.
void reset_shared_state();
