/*
 * Draws the current character's sheet on `sheet_screen`. show_character_sheet clears the page and
 * lays the background picture, then each block prints at fixed text rows and columns, and the
 * large name and the hit-location diagram are drawn in scaled text on top. Every block reads its
 * values for `current_slot`, so the slot must be chosen before the call. Text cells map to pixels
 * at 8 per column and 16 per row, which is how clear_sheet_cells finds the area of
 * `background_copy` to copy back. Identity texts that still begin with "Click/" are printed letter
 * by letter in the two prompt colours.
 */
#include "screens/character_sheet.h"

#include <string>

#include "console/rt.h"
#include "core/picture_text.h"
#include "core/screen_toolkit.h"
#include "core/state.h"
#include "screens/sheet_skills.h"
#include "screens/weapon_editor.h"

namespace {

// A label at one column and its number in a "##" or "###" field at another, on one text row.
struct LabelledValue {
    const char* label;
    // A null table leaves its row blank: print_labelled_values skips it, as it does for the
    // derived block's first row, which holds the damage bonus text.
    RtArray<int16_t>* values;
};

// Entry i of the seven goes to text row first_row + i: its label at label_column, then the table's
// value for current_slot formatted by `field` at value_column.
void print_labelled_values(const LabelledValue (&rows)[7], int16_t first_row,
                           int16_t label_column, int16_t value_column, std::string_view field) {
    for (int16_t i = 0; i < 7; ++i) {
        if (rows[i].values == nullptr) continue;
        rt_locate(first_row + i, label_column);
        print_fitted(rows[i].label, EndLine::yes);
        rt_locate(first_row + i, value_column);
        rt_print_using_int64(field, (*rows[i].values)(current_slot), EndLine::yes);
    }
}

void print_characteristics() {
    for (int16_t i = 1; i <= CHARACTERISTIC_COUNT; ++i) {
        const CharacteristicRow& row = characteristics(i, current_slot);
        rt_locate(i, 1);
        print_fitted(rt_str_concat(rt_str_fixed_view(row.abbreviation), "-"), EndLine::yes);
        // A value above its maximum is printed in palette entry 12, and entry 14 is set again
        // afterwards so the next abbreviation is printed normally.
        if (row.value > row.maximum) rt_color(palette[12]);
        rt_locate(i, 6);
        rt_print_using_int64("##", row.value, EndLine::yes);
        rt_color(palette[14]);
    }
}

void print_derived_block() {
    rt_locate(1, 9);
    // The damage bonus is text rather than a table number, so it is printed here on row 1 and the
    // rows table leaves its first entry null.
    print_fitted(rt_str_concat(rt_str_concat("| ", damage_bonus(current_slot)), " DMG"),
                 EndLine::yes);
    static const LabelledValue rows[7] = {
        {"", nullptr},
        {"| Heal Rt__", &healing_rate},
        {"| Siz SR___", &siz_strike_rank},
        {"| Hit Pts__", &hit_points},
        {"| Mg Pts___", &magic_points},
        {"| Dex SR___", &dex_strike_rank},
        {"| Base SR__", &base_strike_rank},
    };
    print_labelled_values(rows, 1, 9, 19, "##");
}

void print_hit_location_block() {
    // Both legs read one table and both arms read another, so left and right always show the same
    // number.
    static const LabelledValue rows[7] = {
        {"| R Leg ", &leg_hit_points},     {"| L Leg ", &leg_hit_points},
        {"| Abdom ", &abdomen_hit_points}, {"| Chest ", &chest_hit_points},
        {"| R Arm ", &arm_hit_points},     {"| L Arm ", &arm_hit_points},
        {"|  Head ", &head_hit_points},
    };
    print_labelled_values(rows, 1, 22, 30, "##");
}

void print_category_modifier_block() {
    static const LabelledValue rows[7] = {
        {"| Agility.......", &agility_modifier},
        {"| Communications", &communication_modifier},
        {"| Knowledge.....", &knowledge_modifier},
        {"| Magic.........", &magic_modifier},
        {"| Manipulation..", &manipulation_modifier},
        {"| Perception....", &perception_modifier},
        {"| Stealth.......", &stealth_modifier},
    };
    print_labelled_values(rows, 1, 33, 50, "###");
}

// A number as the sheet prints it inside a text: its leading blank when not negative, then one
// blank after it.
std::string number_text(int64_t value) { return rt_str_concat(rt_str_of_integer(value), " "); }

void print_right_hand_column() {
    const std::string texts[6] = {
        rt_str_concat("| Spirit Cmbt DMG= ", spirit_combat_damage(current_slot)),
        rt_str_concat("| MAX ENC=", number_text(max_enc(current_slot))),
        rt_str_concat("| Melee= ", number_text(melee_modifier(current_slot))),
        rt_str_concat("| Missile= ", number_text(missile_modifier(current_slot))),
        rt_str_concat("| Shield= ", number_text(shield_modifier(current_slot))),
        rt_str_concat("| Natural= ", number_text(natural_weapon_modifier(current_slot))),
    };
    for (int16_t i = 0; i < 6; ++i) {
        rt_locate(i + 1, 54);
        print_fitted(texts[i], EndLine::yes);
    }
    // The bar is printed without ending the line, so the homeland text that print_identity_texts
    // prints at column 56 follows it on row 7.
    rt_locate(7, 54);
    print_fitted("| ", EndLine::no);
}

void print_identity_texts() {
    print_field_text(rt_str_fixed_view(homeland_name(current_slot).text), 7, 56);
    print_field_text(rt_str_fixed_view(character_name(current_slot).text), 8, 1);
    print_field_text(rt_str_fixed_view(occupation_name(current_slot).text), 8, 56);
}

void print_roster_position() {
    rt_color(palette[14]);
    rt_locate(8, 33);
    // With number_text's blanks, slot 3 of 5 gives "PC  3  of  5 ".
    std::string text = rt_str_concat("PC ", number_text(current_slot));
    text = rt_str_concat(text, rt_str_concat(" of ", number_text(roster_count)));
    print_fitted(text, EndLine::yes);
}

// True when the first 6 characters are "Click/", the mark of a text that is still unset.
bool is_unset(std::string_view text) { return rt_str_equal(rt_left(text, 6), "Click/") != 0; }

void draw_large_name() {
    const std::string name = rt_str_fixed_view(character_name(current_slot).text);
    const std::string text =
        is_unset(name) ? rt_str_concat("Unnamed #", rt_ltrim(rt_str_of_integer(current_slot)))
                       : rt_ltrim(rt_rtrim(name));
    // Starts the name further left as it grows; for example, a 10-character name starts at x 319 -
    // 80 = 239.
    const int32_t x = rt_round_single_to_long(319.0L - 8.0L * static_cast<long double>(text.size()));
    draw_scaled_text(text, 2, rt_store_int16(static_cast<int64_t>(x)), 653, 16);
}

void draw_hit_location_diagram() {
    struct Location {
        PixelRect box;
        int16_t x, y;
        RtArray<int16_t>* hit_points;
    };
    // Each box is outlined and its table's value for current_slot is drawn inside; the two arm
    // boxes share one table, as do the two leg boxes.
    static const Location locations[7] = {
        {{695, 15, 733, 71}, 700, 23, &head_hit_points},
        {{687, 71, 741, 119}, 700, 79, &chest_hit_points},
        {{687, 119, 741, 167}, 700, 127, &abdomen_hit_points},
        {{655, 71, 687, 135}, 655, 87, &arm_hit_points},
        {{741, 71, 773, 135}, 741, 87, &arm_hit_points},
        {{679, 167, 711, 231}, 679, 183, &leg_hit_points},
        {{719, 167, 751, 231}, 719, 183, &leg_hit_points},
    };
    for (const Location& location : locations) {
        const PixelRect& b = location.box;
        rt_line(b.x1, b.y1, b.x2, b.y2, palette[15], LineKind::box);
        const std::string number = rt_ltrim(rt_str_of_integer((*location.hit_points)(current_slot)));
        draw_scaled_text(number, 2, location.x, location.y, 8);
    }
}

}  // namespace

void show_character_sheet(int16_t mode) {
    // Makes the sheet both the shown screen and the drawing target before clearing it, so every
    // block below lands on it.
    rt_screen(sheet_screen);
    rt_set_dest(sheet_screen);
    rt_cls(2);
    rt_put_image(0, 0, background_image);
    rt_set_print_mode(2);
    rt_color(palette[14]);
    print_characteristics();
    print_derived_block();
    print_hit_location_block();
    print_category_modifier_block();
    print_right_hand_column();
    print_identity_texts();
    print_roster_position();
    draw_large_name();
    draw_hit_location_diagram();
    // These pictures sit where sheet_clicks takes clicks for the batch load (y 568..618) and the
    // batch save (y 628..678), at x 664..774.
    rt_put_image(664, 568, batch_load_image);
    rt_put_image(664, 628, batch_save_image);
    // Only modes 1 and 2 add anything; any other value leaves the sheet as drawn.
    if (mode == SHEET_WITH_SKILLS) print_sheet_skills();
    if (mode == SHEET_WITH_WEAPON_EDITOR) edit_weapon_list();
}

void clear_sheet_cells(int16_t row, int16_t first_column, int16_t last_column) {
    // Row 3, columns 5..10 give pixels x 32..79 and y 32..47, the same rectangle on both the
    // background copy and the sheet.
    const PixelRect cells{8 * (first_column - 1), 16 * (row - 1), 8 * last_column - 1,
                          16 * row - 1};
    rt_put_image(cells, background_copy, sheet_screen, cells);
}

void print_field_text(std::string_view text, int16_t row, int16_t column) {
    if (!is_unset(text)) {
        rt_color(palette[14]);
        rt_locate(row, column);
        print_fitted(text, EndLine::yes);
        return;
    }
    rt_locate(row, column);
    // The letters alternate colours starting with the light one: odd positions are light and even
    // positions are dark.
    for (int32_t i = 1; i <= static_cast<int32_t>(text.size()); ++i) {
        rt_color(i % 2 == 1 ? prompt_colour_light : prompt_colour_dark);
        print_fitted(rt_mid(text, i, 1), EndLine::no);
    }
}
