#include "core/screen_toolkit.h"

#include <cmath>

#include "core/state.h"

namespace {

// Set while the left button is down by a press the shown list or editor may not take: one
// still held from the screen before, or one made before the player could see this screen.
bool left_button_held_over = false;
// Frames presented when the shown list or editor opened (none opened yet: every press counts).
// A press queued before the next frame was made on what the player saw before it.
int64_t frames_when_opened = -1;

bool left_button_down() { return rt_mouse_button(1) == -1; }

void show_screen_with_background(ImageHandle screen) {
    rt_screen(screen);
    rt_set_dest(screen);
    rt_cls();
    rt_put_image(background_image);
    rt_set_print_mode(2);
}

void end_line() { rt_print_string("", EndLine::yes); }

bool made_before_shown() { return rt_mouse_frame() <= frames_when_opened; }

// A press too early to take is ignored until its release, however long it stays down.
void follow_left_button(bool was_down) {
    if (!left_button_down())
        left_button_held_over = false;
    else if (!was_down && made_before_shown())
        left_button_held_over = true;
}

}  // namespace

void show_dialog_screen() { show_screen_with_background(dialog_screen); }

void show_wide_dialog_screen() { show_screen_with_background(wide_dialog_screen); }

void poll_mouse(int16_t wheel_mode, int16_t scroll_limit, int16_t& scroll) {
    for (bool was_down = left_button_down(); rt_mouse_input() != 0;
         was_down = left_button_down()) {
        if (wheel_mode == 1) {
            scroll = rt_store_int16(static_cast<int64_t>(scroll) + rt_mouse_wheel());
            if (scroll < 0) scroll = 0;
            if (scroll > scroll_limit) scroll = scroll_limit;
        }
        mouse_y = rt_store_int16(static_cast<int64_t>(rt_round_single_to_long(rt_mouse_y())));
        mouse_x = rt_store_int16(static_cast<int64_t>(rt_round_single_to_long(rt_mouse_x())));
        follow_left_button(was_down);
    }
}

void start_taking_clicks() {
    frames_when_opened = rt_frames_presented();
    // Clicks count only once the screen has been shown: show it as soon as it waits.
    rt_present_at_next_wait();
    ignore_held_left_button();
}

void ignore_held_left_button() { left_button_held_over = left_button_down(); }

bool left_button_clicks() { return left_button_down() && !left_button_held_over; }

EditorPoll poll_editor_mouse(int16_t scroll_limit) {
    const int16_t before = editor_scroll;
    int16_t scroll = before;
    poll_mouse(1, scroll_limit, scroll);
    const auto wheel_move = static_cast<int16_t>(scroll - before);
    return {left_button_clicks(), rt_mouse_button(2) == RT_TRUE, wheel_move};
}

void scroll_editor_list(const EditorPoll& poll) {
    editor_scroll = rt_store_int16(int64_t{editor_scroll} + poll.wheel_move);
}

int16_t get_clicked_row(int16_t top_row, int16_t row_count, int16_t x_min, int16_t x_max) {
    if (!left_button_clicks()) return 0;
    const int64_t offset = static_cast<int64_t>(mouse_y) - 16 * static_cast<int64_t>(top_row);
    const int64_t row = static_cast<int64_t>(std::floor(static_cast<long double>(offset) / 16)) + 1;
    const bool in_rows = row > 0 && row < static_cast<int64_t>(row_count) + 1;
    const bool in_columns = mouse_x > x_min && mouse_x < x_max;
    return in_rows && in_columns ? rt_store_int16(row) : 0;
}

// The answer replaces or removes a character: only a key pressed once the player could read the
// question counts, never one typed ahead or the repeats of a key held from before.
std::string ask_yes_no(std::string_view prompt) {
    print_fitted(prompt);
    const int64_t shown = rt_present_now();
    std::string key;
    do {
        key = rt_str_ucase(rt_inkey_pressed_since(shown));
    } while (rt_str_not_equal(key, "Y") && rt_str_not_equal(key, "N"));
    print_fitted(key);
    end_line();
    return key;
}

void print_hotkey_text(std::string_view text, Colour normal_colour, Colour highlight_colour) {
    for (int32_t i = 1; i <= static_cast<int32_t>(text.size()); ++i) {
        const std::string character = rt_mid(text, i, 1);
        const bool lower_case = rt_str_not_equal(rt_str_ucase(character), character) != 0;
        if (lower_case || rt_str_equal(character, "/") || rt_str_equal(character, ":")) {
            print_fitted(character);
        } else {
            rt_color(highlight_colour);
            print_fitted(character);
            rt_color(normal_colour);
        }
    }
}

void print_skill_choice_line(std::string_view label, int16_t skill, int16_t hovered) {
    const SkillRow& row = skills(skill, current_slot);
    if (row.bonus_count > 0) rt_color(palette[15]);
    if (hovered == 1) rt_color(palette[12]);
    print_fitted(label);
    print_fitted("-> ");
    print_fitted(rt_str_fixed_view(row.name));
    print_fitted(" (");
    print_fitted(rt_str_concat(rt_str_of_integer(row.value), " "));
    print_fitted(")");
    end_line();
    rt_color(palette[15]);
}

void print_fitted(std::string_view text, EndLine end_line) {
    rt_print_make_fit(text);
    rt_print_string(text, end_line);
}

void end_program_on_stop() {
    if (rt_stop_requested()) rt_exit_program();
}
