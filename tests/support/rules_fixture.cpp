/*
 * Helpers for rule tests that reset, fill and populate the shared roster tables, plus a host that
 * records error dialog titles while it is installed.
 */
#include "support/rules_fixture.h"

#include "core/blank_character.h"
#include "core/reference_tables.h"
#include "core/state.h"

void clear_roster_tables() {
    // Dropping every slot and sizing again gives fresh, zeroed storage.
    resize_slot_tables(-1);
    resize_slot_tables(INITIAL_SLOT_COUNT);
}

void set_characteristics(int16_t slot, const std::array<int16_t, 7>& values) {
    // Rows are 1-based, so row r takes values[r - 1]; row 0 is never written.
    for (int16_t row = 1; row <= CHARACTERISTIC_COUNT; ++row)
        characteristics(row, slot).value = values[static_cast<size_t>(row - 1)];
}

void make_blank_character(int16_t slot) {
    install_reference_data();
    init_character_slot(slot);
}

RecordedErrors::RecordedErrors() {
    rt_host_install(this);
}

RecordedErrors::~RecordedErrors() {
    rt_host_install(nullptr);
}

// The text is dropped; every dialog is answered Yes so the program carries on.
DialogAnswer RecordedErrors::ask_error(const std::string& title, const std::string&) {
    titles_.push_back(title);
    return DialogAnswer::yes;
}
