// Roster tables for the rule tests: every slot cleared, characteristics set in one line, blank
// characters from the reference tables, and a record of the numbered errors raised.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "console/host.h"

// Slots 0..10 of every per-slot and record table, every number 0 and every text empty.
void clear_roster_tables();

// STR, CON, SIZ, INT, POW, DEX, CHA of `slot`, in that order.
void set_characteristics(int16_t slot, const std::array<int16_t, 7>& values);

// `slot` as a blank character filled from the reference tables (installed first).
void make_blank_character(int16_t slot);

// While alive, stands in as the host and keeps the title of every error dialog, answering Yes.
class RecordedErrors : public Host {
public:
    RecordedErrors();
    ~RecordedErrors() override;
    const std::vector<std::string>& titles() const { return titles_; }

    double now() override { return 0; }
    void wait_until(double, WakeOn) override {}
    void idle_poll() override {}
    void present(const Frame& frame) override { rt_host_frame_shown(frame.number); }
    DialogAnswer ask_error(const std::string& title, const std::string& text) override;
    void show_critical(const std::string&) override {}
    void window_request(const WindowRequest&) override {}
    void program_ended(int) override {}

private:
    std::vector<std::string> titles_;
};
