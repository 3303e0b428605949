/*
 * Defines the shared values declared in the header, and the sizing and emptying of the
 * slot-indexed tables. for_each_slot_table walks the one-dimensional tables in one fixed list, so
 * growing them and resetting them always cover the same tables. The two resize helpers pick
 * between giving a table its first shape and changing only its last dimension in place.
 * reset_shared_state leaves every table empty, which makes the next start-up shape them all afresh
 * instead of keeping old slots.
 */
#include "core/state.h"

#include <algorithm>
#include <iterator>

int16_t version_major, version_minor, version_patch;
int16_t current_slot;
int16_t roster_count;
int16_t mouse_x, mouse_y;
int16_t editor_scroll;
int16_t roster_scroll;

Colour palette[16];
Colour prompt_colour_dark;
Colour prompt_colour_light;
ImageHandle glyph_images[256];
ImageHandle sheet_screen;
ImageHandle wide_dialog_screen;
ImageHandle dialog_screen;
ImageHandle background_image;
ImageHandle background_copy;
ImageHandle arrows_image;
ImageHandle batch_save_image;
ImageHandle batch_load_image;

RtArray<int16_t> hit_points, leg_hit_points, abdomen_hit_points, chest_hit_points, arm_hit_points,
    head_hit_points, magic_points, dex_strike_rank, siz_strike_rank, base_strike_rank,
    healing_rate;
RtArray<std::string> damage_bonus, spirit_combat_damage;
RtArray<int16_t> max_enc;
RtArray<int16_t> agility_modifier, communication_modifier, knowledge_modifier, magic_modifier,
    manipulation_modifier, perception_modifier, stealth_modifier, melee_modifier,
    missile_modifier, shield_modifier, natural_weapon_modifier;
RtArray<IdentityText> homeland_name, occupation_name, character_name;
RtArray<int16_t> has_characteristics, has_weapons;
RtArray<int16_t> owns_files;
RtArray<SkillRow> skills;
RtArray<CharacteristicRow> characteristics;
RtArray<WeaponRow> weapons;

namespace {

// The 31 one-dimensional tables in the order start-up and growth handle them.
template <typename F>
void for_each_slot_table(F&& resize) {
    // A braced list holds pointers of one type only, so the tables of one element type are
    // grouped, while the string and identity-text tables are passed one at a time.
    for (auto* table : {&hit_points, &leg_hit_points, &abdomen_hit_points, &chest_hit_points,
                        &arm_hit_points, &head_hit_points, &magic_points, &dex_strike_rank,
                        &siz_strike_rank, &base_strike_rank, &healing_rate})
        resize(*table);
    resize(damage_bonus);
    resize(spirit_combat_damage);
    resize(max_enc);
    for (auto* table : {&agility_modifier, &communication_modifier, &knowledge_modifier,
                        &magic_modifier, &manipulation_modifier, &perception_modifier,
                        &stealth_modifier, &melee_modifier, &missile_modifier, &shield_modifier,
                        &natural_weapon_modifier})
        resize(*table);
    resize(homeland_name);
    resize(occupation_name);
    resize(character_name);
    resize(has_characteristics);
    resize(has_weapons);
    resize(owns_files);
}

// A table that has no storage yet gets its full shape; one that has keeps its contents.
template <typename T>
void resize_by_slot(RtArray<T>& table, int16_t last_slot) {
    // Size 0 marks a table never shaped, or emptied by reset_shared_state; redim then gives slots
    // 0..last_slot, so last_slot 10 gives eleven entries, slot 0 included.
    if (table.size() == 0)
        table.redim(0, last_slot);
    else
        table.redim_preserve_last(last_slot);
}

template <typename T>
void resize_records_by_slot(RtArray<T>& table, int16_t last_row, int16_t last_slot) {
    // The row dimension is fixed at the first shaping (rows 0..last_row); afterwards only the slot
    // dimension changes, so each row keeps its place and its contents.
    if (table.size() == 0)
        table.redim(0, last_row, 0, last_slot);
    else
        table.redim_preserve_last(last_slot);
}

}  // namespace

void resize_per_slot_tables(int16_t last_slot) {
    for_each_slot_table([last_slot](auto& table) { resize_by_slot(table, last_slot); });
}

void resize_record_tables(int16_t last_slot) {
    resize_records_by_slot(skills, SKILL_COUNT, last_slot);
    resize_records_by_slot(characteristics, CHARACTERISTIC_COUNT, last_slot);
    resize_records_by_slot(weapons, WEAPON_COUNT, last_slot);
}

void resize_slot_tables(int16_t last_slot) {
    resize_per_slot_tables(last_slot);
    resize_record_tables(last_slot);
}

// Only values and storage are dropped here; start_up calls this before it sizes the tables, so
// each one is seen as unshaped.
void reset_shared_state() {
    for (int16_t* scalar : {&version_major, &version_minor, &version_patch, &current_slot,
                            &roster_count, &mouse_x, &mouse_y, &editor_scroll, &roster_scroll})
        *scalar = 0;
    std::fill(std::begin(palette), std::end(palette), Colour{0});
    prompt_colour_dark = prompt_colour_light = 0;
    std::fill(std::begin(glyph_images), std::end(glyph_images), ImageHandle{0});
    for (ImageHandle* handle : {&sheet_screen, &wide_dialog_screen, &dialog_screen,
                                &background_image, &background_copy, &arrows_image,
                                &batch_save_image, &batch_load_image})
        *handle = 0;
    // An empty table has size 0, which the resize helpers read as never shaped, so the next
    // start-up gets fresh slots rather than the previous run's characters.
    for_each_slot_table([](auto& table) { table = {}; });
    skills = {};
    characteristics = {};
    weapons = {};
}
