// Skill and weapon values of `current_slot` kept in step with the category modifiers, and the
// one operation through which every award of skill points passes.
//
// Each skill and weapon row's `category_modifier` records the modifier that its `value`
// includes, so a later change of the modifier is passed on as a difference.
#pragma once

#include <cstdint>

// First application for a new character, right after its modifiers were computed: skills with
// a base get base + modifier (at least 0, a higher value stays), skills without one 0, weapons
// base + manipulation modifier (at least 5); then Dodge and Jump follow DEX.
void apply_category_modifiers();

// After the modifiers were recomputed: every skill of a known category is moved to its new
// modifier, every weapon by the change of the manipulation modifier (no floor); then Dodge and
// Jump follow DEX.
void reapply_category_modifiers();

// Moves skill row `skill` to `new_modifier`. An unawarded skill without a base keeps its value;
// an awarded one moves and is held at 5 only when the modifier fell; a skill with a base above
// 0 moves and is held at 5 whichever way the modifier went.
void update_skill_for_modifier(int16_t skill, int16_t new_modifier);

// Awards `points` to skill row `skill`; the first award of a skill without a base also adds its
// category modifier. No floor or ceiling.
void add_skill_bonus(int16_t skill, int16_t points);
