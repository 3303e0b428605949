#include "screens/weapon_editor.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/rt.h"
#include "core/picture_text.h"
#include "core/screen_toolkit.h"
#include "core/state.h"
#include "core/weapon_classes.h"
#include "screens/character_sheet.h"
#include "screens/pixel_span.h"

namespace {

constexpr int16_t HEADER_ROW = 9;
constexpr int16_t LAST_LIST_ROW = 39;
// Rows 10 to 39 are all the upper list can take before it would run into the help rows.
constexpr int16_t MOST_UPPER_ROWS = LAST_LIST_ROW - HEADER_ROW;
constexpr int32_t CELL_HEIGHT = 16;
constexpr int32_t PASSES_PER_SECOND = 50;
constexpr double CLICK_PAUSE = 0.2;
constexpr double TOGGLE_PAUSE = 0.25;

constexpr std::string_view HEADER =
    "exp Weapon             SR  -%-  Damage  Enc  HP  STR/DEX          C/S/F   ID";
static_assert(HEADER.size() == 76);

// Pointer columns in pixels. The percentage lights up, and its chances show, two columns further
// left than it takes clicks.
constexpr Span BOX_ZONE{0, 23};
constexpr Span NAME_ZONE{32, 167};
constexpr Span PERCENT_HOVER_ZONE{200, 239};
constexpr Span PERCENT_CLICK_ZONE{216, 239};
constexpr Span HIT_POINTS_ZONE{360, 375};

// An entry's prompt column and the last column of the field it replaces; the prompt and the
// typed text stand on the field's cleared cells.
struct EntryField {
    int16_t prompt_column, last_column;
};
constexpr EntryField NAME_ENTRY{4, 25};  // a "1H " or "2H " prefix and the 18-character name
constexpr EntryField PERCENT_ENTRY{27, 30};
constexpr EntryField HIT_POINTS_ENTRY{45, 47};

void print_at(int16_t row, int16_t column, Colour colour, std::string_view text) {
    rt_locate(row, column);
    rt_color(colour);
    print_fitted(text, EndLine::no);
}

void print_number_at(int16_t row, int16_t column, Colour colour, std::string_view field,
                     int64_t value) {
    rt_locate(row, column);
    rt_color(colour);
    rt_print_using_int64(field, value, EndLine::no);
}

// ---- one weapon row ---------------------------------------------------------------------------

struct Requirement {
    int16_t str_margin, dex_margin;
    bool met;
};

// Two points of STR above the minimum make up for one point of DEX below it, never the reverse.
Requirement requirement_of(const WeaponRow& weapon) {
    const int16_t str_margin =
        rt_store_int16(int64_t{characteristics(STR, current_slot).value} - weapon.min_str);
    const int16_t dex_margin =
        rt_store_int16(int64_t{characteristics(DEX, current_slot).value} - weapon.min_dex);
    const bool met = str_margin >= 0 && 2 * int32_t{dex_margin} + str_margin >= 0;
    return {str_margin, dex_margin, met};
}

// Where the latest poll left the pointer, relative to one text row.
struct Pointer {
    bool on_row;
    int16_t x;
    bool over(Span zone) const { return on_row && zone.holds(x); }
};

Pointer pointer_on(int16_t text_row) {
    const int32_t y = mouse_y;
    return {CELL_HEIGHT * text_row - 17 < y && y < CELL_HEIGHT * text_row, mouse_x};
}

Colour lit_or(bool lit, Colour otherwise) { return lit ? palette[12] : otherwise; }

std::string chance_text(float chance) { return rt_ltrim(rt_str_of_single(chance)); }

// Critical, special and fumble chances of a percentage, as "c/s/f"; a fumble above 99 (from 71
// up) can only be rolled as 00.
std::string chances_text(float percentage) {
    const float critical = round_half_up(percentage / 20);
    const float special = round_half_up(percentage / 5);
    const float fumble = 101 - round_half_up((100 - percentage) / 20);
    const std::string fumble_text = fumble > 99 ? "00" : chance_text(fumble);
    std::string text = rt_str_concat(chance_text(critical), "/");
    text = rt_str_concat(text, rt_str_concat(chance_text(special), "/"));
    return rt_str_concat(text, fumble_text);
}

// Missile weapons strike at the DEX strike rank alone; the others add their own to the base.
int64_t strike_rank_of(const WeaponRow& weapon) {
    const SkillRow& skill = skills(weapon.skill_id, current_slot);
    if (rt_str_equal(rt_str_fixed_view(skill.category), "miss"))
        return dex_strike_rank(current_slot);
    return int64_t{weapon.strike_rank} + base_strike_rank(current_slot);
}

// One- and two-handed classes put "1H " or "2H " before the name, so that the two Battle Axes
// can be told apart.
std::string shown_name(const WeaponRow& weapon) {
    const std::string weapon_class = rt_str_fixed_view(weapon.weapon_class);
    const bool handed = rt_str_equal(rt_mid(weapon_class, 2, 2), "H ") != 0;
    return rt_str_concat(handed ? rt_mid(weapon_class, 1, 3) : "", rt_str_fixed_view(weapon.name));
}

void print_percentage(int16_t text_row, const WeaponRow& weapon, float percentage,
                      const Pointer& pointer, Colour row_colour) {
    const Colour plain = percentage < weapon.value ? palette[14] : row_colour;
    rt_locate(text_row, 28);
    rt_color(lit_or(pointer.over(PERCENT_HOVER_ZONE), plain));
    rt_print_using_single("###", percentage, EndLine::no);
}

void print_hit_points(int16_t text_row, const WeaponRow& weapon, const Pointer& pointer,
                      Colour row_colour) {
    const Colour plain =
        weapon.current_hit_points < weapon.max_hit_points ? palette[9] : row_colour;
    print_number_at(text_row, 46, lit_or(pointer.over(HIT_POINTS_ZONE), plain), "##",
                    weapon.current_hit_points);
}

void print_margins(int16_t text_row, const Requirement& requirement) {
    if (requirement.met) return;
    print_number_at(text_row, 50, palette[14], "##", requirement.str_margin);
    print_number_at(text_row, 54, palette[14], "##", requirement.dex_margin);
}

}  // namespace

void print_weapon_row(int16_t text_row, const WeaponRow& weapon, Colour row_colour) {
    const Requirement requirement = requirement_of(weapon);
    const float percentage = requirement.met ? static_cast<float>(weapon.value)
                                             : round_half_up(static_cast<float>(weapon.value) / 2);
    const Pointer pointer = pointer_on(text_row);
    const Colour colour = weapon.bonus_count > 0 ? palette[10] : row_colour;
    if (pointer.on_row)
        rt_line(0, CELL_HEIGHT * text_row - 17, 615, CELL_HEIGHT * text_row,
                rt_rgba32(67, 100, 172, 30), LineKind::filled_box);
    print_at(text_row, 1, lit_or(pointer.over(BOX_ZONE), colour),
             weapon.experience_check == 1 ? "[X]" : "[ ]");
    print_at(text_row, 5, lit_or(pointer.over(NAME_ZONE), colour), shown_name(weapon));
    print_number_at(text_row, 24, colour, "##", strike_rank_of(weapon));
    if (pointer.over(PERCENT_HOVER_ZONE))
        print_at(text_row, 67, palette[12], chances_text(percentage));
    print_percentage(text_row, weapon, percentage, pointer, colour);
    print_at(text_row, 33, colour, rt_str_fixed_view(weapon.damage));
    print_at(text_row, 41, colour, rt_str_concat(rt_str_of_single(weapon.enc), " "));
    print_hit_points(text_row, weapon, pointer, colour);
    print_margins(text_row, requirement);
    print_number_at(text_row, 75, colour, "##", weapon.id);
}

namespace {

// ---- the two lists ----------------------------------------------------------------------------

// Copies of the awarded weapons in row order: what the upper list shows and how a click on it
// finds its weapon. Edits go to `weapons`, never to a copy.
std::vector<WeaponRow> carried_weapons() {
    std::vector<WeaponRow> carried;
    for (int16_t r = 1; r <= WEAPON_COUNT; ++r)
        if (weapons(r, current_slot).bonus_count > 0) carried.push_back(weapons(r, current_slot));
    return carried;
}

// Where the lists stand for a number of carried weapons. Up to 30 carried, the wheel scrolls the
// lower list; beyond that the lower list has no rows, so the wheel scrolls the upper one instead
// and every carried weapon stays reachable without a row drawn over the help texts. (Only a
// loaded character can carry more than 30: the editor awards only from the lower list, so it
// starts such a run at scroll 0 and the wheel's limit keeps the upper list within its rows.)
struct ListLayout {
    int16_t count;         // carried weapons
    int16_t upper_rows;    // carried weapons on screen
    int16_t upper_first;   // carried weapons scrolled off the top of the upper list
    int16_t top;           // the blank row between the lists
    int16_t scroll_limit;  // the largest `editor_scroll`
};

ListLayout layout_for(int16_t count) {
    if (count <= MOST_UPPER_ROWS)
        return {count, count, 0, static_cast<int16_t>(count + 10),
                static_cast<int16_t>(WEAPON_COUNT - (LAST_LIST_ROW - (count + 10)))};
    return {count, MOST_UPPER_ROWS, editor_scroll, static_cast<int16_t>(count + 10),
            static_cast<int16_t>(count - MOST_UPPER_ROWS)};
}

void print_help_rows(const ListLayout& layout) {
    rt_color(palette[14]);
    rt_locate(40, 1);
    print_fitted("hover and left click to edit, any key or right click to exit,", EndLine::yes);
    rt_locate(41, 1);
    const bool upper_scrolls = layout.count > MOST_UPPER_ROWS;
    print_fitted(upper_scrolls ? "mouse wheel scrolls through upper list"
                               : "mouse wheel scrolls through lower list",
                 EndLine::no);
}

void print_lists(const std::vector<WeaponRow>& carried, const ListLayout& layout) {
    print_at(HEADER_ROW, 1, palette[3], HEADER);
    for (int16_t i = 1; i <= layout.upper_rows; ++i)
        print_weapon_row(HEADER_ROW + i, carried[static_cast<size_t>(i - 1 + layout.upper_first)],
                         palette[15]);
    for (int16_t r = layout.top + 1; r <= LAST_LIST_ROW; ++r)
        print_weapon_row(r, weapons(r - layout.top + editor_scroll, current_slot), palette[7]);
}

// ---- clicks -----------------------------------------------------------------------------------

void ask_at(int16_t text_row, EntryField field) {
    clear_sheet_cells(text_row, field.prompt_column, field.last_column);
    rt_locate(text_row, field.prompt_column);
    print_fitted("? ", EndLine::no);
}

int16_t read_number_at(int16_t text_row, EntryField field) {
    ask_at(text_row, field);
    int16_t entry = 0;
    input_line(entry);
    return entry;
}

void toggle_experience(WeaponRow& weapon) {
    if (weapon.experience_check == 0)
        weapon.experience_check = 1;
    else if (weapon.experience_check == 1)
        weapon.experience_check = 0;
    rt_delay(TOGGLE_PAUSE);
}

void rename_weapon(WeaponRow& weapon, int16_t text_row) {
    ask_at(text_row, NAME_ENTRY);
    std::string entry;
    input_line(entry);
    if (!entry.empty()) rt_str_assign(weapon.name, entry);
}

// A typed percentage counts as an award, so the weapon's class is levelled to it.
void set_percentage(WeaponRow& weapon, int16_t text_row) {
    const int16_t entry = read_number_at(text_row, PERCENT_ENTRY);
    if (entry == 0) return;
    weapon.value = entry;
    level_weapon_class(weapon);
    weapon.bonus_count = rt_store_int16(int64_t{weapon.bonus_count} + 1);
}

void edit_field(int32_t weapon_row, int16_t x, int16_t text_row) {
    WeaponRow& weapon = weapons(weapon_row, current_slot);
    if (BOX_ZONE.holds(x))
        toggle_experience(weapon);
    else if (NAME_ZONE.holds(x))
        rename_weapon(weapon, text_row);
    else if (PERCENT_CLICK_ZONE.holds(x))
        set_percentage(weapon, text_row);
    else if (HIT_POINTS_ZONE.holds(x))
        weapon.current_hit_points = read_number_at(text_row, HIT_POINTS_ENTRY);
}

// The `weapons` row under pixel row y: none above the upper list, on the blank row between the
// lists, or from the help rows down.
std::optional<int32_t> clicked_weapon(const std::vector<WeaponRow>& carried,
                                      const ListLayout& layout, int32_t y) {
    if (y >= CELL_HEIGHT * HEADER_ROW && y <= CELL_HEIGHT * (HEADER_ROW + layout.upper_rows) - 1) {
        const int32_t position = y / CELL_HEIGHT - HEADER_ROW + layout.upper_first;
        return int32_t{carried[static_cast<size_t>(position)].id};
    }
    if (y >= CELL_HEIGHT * layout.top && y <= CELL_HEIGHT * LAST_LIST_ROW - 1)
        return y / CELL_HEIGHT + 1 - layout.top + editor_scroll;
    return std::nullopt;
}

void handle_click(const std::vector<WeaponRow>& carried) {
    const ListLayout layout = layout_for(static_cast<int16_t>(carried.size()));
    const std::optional<int32_t> weapon_row = clicked_weapon(carried, layout, mouse_y);
    if (weapon_row)
        edit_field(*weapon_row, mouse_x, static_cast<int16_t>(mouse_y / CELL_HEIGHT + 1));
}

// A key waiting now, or after the pass is paced, ends the editor; it is taken.
bool key_taken() {
    if (!rt_inkey().empty()) return true;
    rt_limit(PASSES_PER_SECOND);
    return !rt_inkey().empty();
}

// One pass: false once the user has left the editor.
bool run_pass() {
    const std::vector<WeaponRow> carried = carried_weapons();
    const ListLayout layout = layout_for(static_cast<int16_t>(carried.size()));
    print_help_rows(layout);
    print_lists(carried, layout);
    const EditorPoll poll = poll_editor_mouse(layout.scroll_limit);
    if (poll.right_down) return false;
    if (poll.left_clicks) {
        rt_delay(CLICK_PAUSE);
        handle_click(carried);
    }
    scroll_editor_list(poll);
    rt_display();
    show_character_sheet(SHEET_ONLY);
    return !key_taken();
}

}  // namespace

void edit_weapon_list() {
    editor_scroll = 0;
    start_taking_clicks();
    while (run_pass()) {
    }
    rt_auto_display_on();
}
