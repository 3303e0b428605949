// How often a choice screen makes its passes, read on the headless host's virtual clock.
#pragma once

#include <functional>
#include <vector>

// `list` runs again and again on slot 1 (marked as having characteristics) of a started program.
// The left button goes down at (x, y) at a dozen moments spread over more than one pass of any
// rate from 10 to 60 a second, each time coming up 0.1 s later. For each press: the time from the
// press until `list` returned, less the quarter-second pause that follows every choice (a shorter
// list means the list stopped answering). A screen paced to n passes a second takes a press at its
// next pass and returns when that pass ends, so every time lies in [1/n, 2/n).
std::vector<double> answer_times(const std::function<void()>& list, float x, float y);

// Whether every time lies in [1/n, 2/n) for `passes_per_second` n.
bool paced_at(const std::vector<double>& times, int passes_per_second);
