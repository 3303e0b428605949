#include "core/startup.h"

#include <cstdint>

#include "console/rt.h"
#include "core/blank_character.h"
#include "core/reference_tables.h"
#include "core/state.h"
#include "screens/main_menu.h"

namespace {

void set_up_window() {
    rt_set_window_icon();
    rt_set_window_title("Vellicor (RQG character utility) version 2.0.0");
    rt_move_window(20, 20);
}

// The picture files are not checked here: a missing one stays -1 and its first use raises
// "Invalid handle" (for the background that is already the copy below).
void load_screens_and_pictures() {
    sheet_screen = rt_new_image(800, 688, 32);
    background_image = rt_load_image("images\\newruneback.png", 32);
    background_copy = rt_copy_image(background_image);
    arrows_image = rt_load_image("images\\arrows.png", 32);
    batch_save_image = rt_load_image("images\\batsave.png", 32);
    batch_load_image = rt_load_image("images\\batload.png", 32);
    wide_dialog_screen = rt_new_image(480, 400, 32);
    dialog_screen = rt_new_image(320, 275, 32);
}

// Each glyph picture is printed by the runtime itself, so it is exactly what text shows for
// the same code, control codes included.
void draw_glyph_images() {
    for (int32_t code = 0; code <= 255; ++code) {
        glyph_images[code] = rt_new_image(8, 16, 32);
        rt_set_dest(glyph_images[code]);
        rt_print_string_at(0, 0, rt_chr(code));
    }
}

void build_palette() {
    rt_restore_data(PALETTE_TABLE);
    for (Colour& entry : palette) {
        const int16_t red = read_data_int16();
        const int16_t green = read_data_int16();
        const int16_t blue = read_data_int16();
        entry = rt_rgb32(red, green, blue);
    }
    prompt_colour_dark = rt_rgb32(183, 50, 183);
    prompt_colour_light = rt_rgb32(183, 100, 183);
}

}  // namespace

void run_program() {
    start_up();
    run_main_menu();
}

void start_up() {
    rt_install_start_up_handlers();
    reset_shared_state();
    install_reference_data();
    set_up_window();
    version_major = 2;
    version_minor = 0;
    version_patch = 0;
    resize_per_slot_tables(INITIAL_SLOT_COUNT);
    load_screens_and_pictures();
    draw_glyph_images();
    build_palette();
    current_slot = 0;
    roster_count = 0;
    resize_record_tables(INITIAL_SLOT_COUNT);
    for (int16_t slot = 1; slot <= INITIAL_SLOT_COUNT; ++slot)
        init_character_slot(slot);
}
