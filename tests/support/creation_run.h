// A creation step run on slot 1 of a started program and driven the way a player goes through
// its choice screens: read the title, click a row, read the next title. The award counts and
// values of slot 1 are kept from just before the step, so a test can ask what the step gave.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "console/headless_host.h"
#include "console/rt.h"
#include "core/state.h"
#include "support/started_program.h"

// What a step gave a skill row: the growth of its value and of its award count.
struct SkillGain {
    int value, count;
    bool operator==(const SkillGain&) const = default;
};
std::ostream& operator<<(std::ostream& out, const SkillGain& gain);
using SkillGains = std::map<int, SkillGain>;

class CreationRun {
public:
    // Runs `before`, then `step`, with slot 1 current and marked as having characteristics
    // (`before` may change that); the step keeps running while it waits for a click.
    explicit CreationRun(std::function<void()> step, std::function<void()> before = [] {});

    HeadlessHost& host() { return program_.host(); }
    bool returned() const { return returned_; }
    // Keys that reached the program after the step returned: what the step left queued.
    const std::vector<std::string>& keys_left() const { return program_.keys_left(); }
    // Text row 1 of the visible screen without its outer blanks.
    std::string title() const;
    // Text row `row` of the visible screen from `column` on, in `colour`, trailing blanks cut.
    std::string row_text(int row, int column, Colour colour) const;
    // Text rows 3 on of the visible screen, in any of the colours a list row shows in, one line
    // each.
    std::string list_text() const;
    // The text rows of the visible screen that show anything in `colour`.
    std::vector<int> rows_in(Colour colour) const;
    // A click on the middle of the text row of list item `item` (text row item + 2) at `x`.
    void pick(int item, float x = 150);
    // Every skill row of slot 1 whose value or award count changed since just before the step.
    SkillGains gains() const;

private:
    StartedProgram program_;
    std::vector<SkillRow> skills_before_;
    bool returned_ = false;
};

// Pixel row of the middle of text row `row`.
float middle_of_text_row(int row);
