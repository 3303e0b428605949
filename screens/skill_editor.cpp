#include "screens/skill_editor.h"

#include <string>

#include "console/rt.h"
#include "core/picture_text.h"
#include "core/screen_toolkit.h"
#include "core/state.h"
#include "screens/character_sheet.h"
#include "screens/pixel_span.h"

namespace {

// The sheet's list shows 29 positions, so 86 rows scrolled off the top bring row 115 into view.
constexpr int16_t LARGEST_SCROLL = 86;
constexpr int32_t PASSES_PER_SECOND = 50;
constexpr double BOX_TOGGLE_PAUSE = 0.25;
constexpr int32_t ARROW_CENTRE_X = 250;

// Pixel columns, both ends included.
// Each zone covers exactly the cells of its field: highlight and click agree.
constexpr Span BOX_X{120, 143};
constexpr Span NAME_X{184, 327};
constexpr Span VALUE_X{344, 367};
// The arrows react strictly inside 210 .. 290.
constexpr Span ARROW_X{211, 289};

constexpr int16_t BOX_COLUMN = 16;
constexpr int16_t ID_COLUMN = 20;
constexpr int16_t NAME_COLUMN = 24;
constexpr int16_t VALUE_COLUMN = 44;
constexpr int16_t AWARDS_COLUMN = 48;
constexpr int16_t NAME_PROMPT_COLUMN = 23;
constexpr int16_t VALUE_PROMPT_COLUMN = 43;
constexpr int16_t NAME_LAST_COLUMN = NAME_COLUMN + 17;
constexpr int16_t VALUE_LAST_COLUMN = VALUE_COLUMN + 2;

struct ListRows {
    int16_t first, last;  // `last` itself stays free
    int16_t positions() const { return static_cast<int16_t>(last - first); }
    int16_t text_row(int16_t position) const { return static_cast<int16_t>(first + position - 1); }
};

int32_t top_pixel(int16_t text_row) { return 16 * (text_row - 1); }

// The text row holding pixel row y (floor, also above the screen).
int16_t text_row_of(int16_t y) {
    return static_cast<int16_t>((y >= 0 ? y / 16 : (y - 15) / 16) + 1);
}

// The pointer is on a text row while on any of its pixel rows but the last.
bool pointer_on_row(int16_t text_row) {
    return mouse_y > 16 * text_row - 17 && mouse_y < 16 * text_row - 1;
}

Colour hover_colour(int16_t text_row, Span x, Colour otherwise) {
    return pointer_on_row(text_row) && x.holds(mouse_x) ? palette[12] : otherwise;
}

void print_at(int16_t row, int16_t column, const std::string& text, EndLine end_line) {
    rt_locate(row, column);
    print_fitted(text, end_line);
}

void print_help() {
    rt_color(palette[14]);
    print_at(40, 1, "hover and left click to edit, any key or right click to exit,", EndLine::yes);
    print_at(41, 1, "arrow hover fast scrolls, mouse wheel slow scrolls", EndLine::no);
}

bool upper_arrow_at(int16_t position) { return position == 1 && editor_scroll > 0; }

bool lower_arrow_at(const ListRows& list, int16_t position) {
    return position == list.positions() &&
           editor_scroll + list.positions() < rt_ubound(skills, 1);
}

bool arrow_at(const ListRows& list, int16_t position) {
    return upper_arrow_at(position) || lower_arrow_at(list, position);
}

// A rested pointer moves the list one row per pass; the step shows on the later positions of
// the same pass.
void draw_arrow(const ListRows& list, int16_t position, int16_t step, float angle) {
    if (ARROW_X.holds(mouse_x) && pointer_on_row(list.text_row(position)))
        editor_scroll = static_cast<int16_t>(editor_scroll + step);
    const int32_t centre_y = top_pixel(list.text_row(position)) + 8;
    draw_rotated_image(ARROW_CENTRE_X, centre_y, arrows_image, 1, 1, angle);
}

void print_skill_row(int32_t skill_row, int16_t text_row) {
    const SkillRow& skill = skills(skill_row, current_slot);
    rt_color(hover_colour(text_row, BOX_X, palette[15]));
    print_at(text_row, BOX_COLUMN, skill.experience_check == 1 ? "[X]" : "[ ]", EndLine::no);
    const Colour plain = skill.bonus_count > 0 ? palette[10] : palette[15];
    rt_color(plain);
    rt_locate(text_row, ID_COLUMN);
    rt_print_using_int64("###", skill.id, EndLine::no);
    rt_color(hover_colour(text_row, NAME_X, plain));
    print_at(text_row, NAME_COLUMN, rt_str_fixed_view(skill.name), EndLine::no);
    rt_color(hover_colour(text_row, VALUE_X, plain));
    rt_locate(text_row, VALUE_COLUMN);
    rt_print_using_int64("###", skill.value, EndLine::no);
    const std::string awards =
        rt_str_concat(rt_str_concat(" x", rt_str_of_integer(skill.bonus_count)), " ");
    print_at(text_row, AWARDS_COLUMN, awards, EndLine::no);
    rt_color(palette[15]);
}

// The arrows of one frame. A click is aimed at the frame presented last, and this pass's own
// drawing may still show an arrow that its step has just taken away.
struct ShownArrows {
    bool upper = false, lower = false;
};

ShownArrows print_list(const ListRows& list) {
    ShownArrows shown;
    for (int16_t p = 1; p <= list.positions(); ++p) {
        if (upper_arrow_at(p)) {
            shown.upper = true;
            draw_arrow(list, p, -1, 0);
        } else if (lower_arrow_at(list, p)) {
            shown.lower = true;
            draw_arrow(list, p, 1, 180);
        } else {
            print_skill_row(editor_scroll + p, list.text_row(p));
        }
    }
    return shown;
}

bool arrow_in(const ShownArrows& frame, const ListRows& list, int16_t position) {
    return (position == 1 && frame.upper) || (position == list.positions() && frame.lower);
}

// The arrows a click may meet: those shown now, drawn in this pass, and in the frame the player
// saw.
struct ArrowFrames {
    ShownArrows drawn, seen;
    bool at(const ListRows& list, int16_t position) const {
        return arrow_at(list, position) || arrow_in(drawn, list, position) ||
               arrow_in(seen, list, position);
    }
};

// The prompt and the typed text stand on the field's cells cleared to the sheet's background.
void prompt_at(int16_t text_row, int16_t column, int16_t field_last_column) {
    clear_sheet_cells(text_row, column, field_last_column);
    print_at(text_row, column, "? ", EndLine::no);
}

void edit_name(SkillRow& skill, int16_t text_row) {
    prompt_at(text_row, NAME_PROMPT_COLUMN, NAME_LAST_COLUMN);
    std::string entry;
    input_line(entry);
    if (rt_str_not_equal(entry, "") == RT_TRUE) rt_str_assign(skill.name, entry);
}

// Whatever is typed, Enter alone included, is the new value and counts one award.
void edit_value(SkillRow& skill, int16_t text_row) {
    prompt_at(text_row, VALUE_PROMPT_COLUMN, VALUE_LAST_COLUMN);
    int16_t value = 0;
    input_line(value);
    skill.value = value;
    skill.bonus_count = rt_store_int16(static_cast<int64_t>(skill.bonus_count) + 1);
}

void toggle_box(SkillRow& skill) {
    skill.experience_check = skill.experience_check == 1 ? 0 : 1;
    rt_delay(BOX_TOGGLE_PAUSE);
}

// Only the list rows count. A press on an arrow edits nothing, also once the arrow has given
// way to a row while the button stays down.
void handle_click(const ListRows& list, const ArrowFrames& arrows) {
    const int16_t x = mouse_x, y = mouse_y;
    if (y < top_pixel(list.first) || y > 16 * list.last - 17) return;
    const int16_t text_row = text_row_of(y);
    const auto position = static_cast<int16_t>(text_row - list.first + 1);
    if (arrows.at(list, position)) {
        ignore_held_left_button();
        return;
    }
    SkillRow& skill = skills(editor_scroll + position, current_slot);
    if (BOX_X.holds(x))
        toggle_box(skill);
    else if (NAME_X.holds(x))
        edit_name(skill, text_row);
    else if (VALUE_X.holds(x))
        edit_value(skill, text_row);
}

// One pass: false once the user has left the editor. `seen` holds the arrows of the frame
// presented last.
bool run_pass(const ListRows& list, ShownArrows& seen) {
    print_help();
    const ArrowFrames arrows{print_list(list), seen};
    const EditorPoll poll = poll_editor_mouse(LARGEST_SCROLL);
    if (poll.right_down) return false;
    if (poll.left_clicks) handle_click(list, arrows);
    scroll_editor_list(poll);
    rt_display();
    seen = arrows.drawn;
    show_character_sheet(SHEET_ONLY);
    rt_limit(PASSES_PER_SECOND);
    return rt_str_not_equal(rt_inkey(), "") != RT_TRUE;
}

}  // namespace

void edit_skill_list(int16_t first_row, int16_t last_row) {
    const ListRows list{first_row, last_row};
    editor_scroll = 0;
    start_taking_clicks();
    ShownArrows seen;
    while (run_pass(list, seen)) {
    }
    rt_auto_display_on();
}
