// Pacing, delays and the key-or-time sleep, measured on the headless host's virtual clock.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "console/headless_host.h"
#include "console/rt.h"

namespace {

constexpr double EXACT = 1e-9;

std::vector<double> gaps(const std::vector<double>& times) {
    std::vector<double> result;
    for (size_t i = 1; i < times.size(); ++i) result.push_back(times[i] - times[i - 1]);
    return result;
}

}  // namespace

// rt_limit returns 1/n s after its previous return; the first call of a run does not wait.
TEST(ConsoleTiming, LimitPacesPassesToTheRate) {
    for (int rate : {30, 50, 60, 100}) {
        std::vector<double> times;
        HeadlessHost host([&] {
            times.push_back(rt_timer());
            for (int pass = 0; pass < 4; ++pass) {
                rt_limit(rate);
                times.push_back(rt_timer());
            }
        });
        ASSERT_TRUE(host.ended());
        const std::vector<double> between = gaps(times);
        EXPECT_NEAR(between[0], 0, EXACT) << rate;
        for (size_t i = 1; i < between.size(); ++i) EXPECT_NEAR(between[i], 1.0 / rate, EXACT) << rate;
    }
}

// A pass that is already late is not slowed down further; pacing counts from that return.
TEST(ConsoleTiming, LimitDoesNotSleepWhenLate) {
    std::vector<double> times;
    HeadlessHost host([&] {
        rt_limit(10);
        rt_delay(0.25);
        times.push_back(rt_timer());
        rt_limit(10);
        times.push_back(rt_timer());
        rt_limit(10);
        times.push_back(rt_timer());
    });
    ASSERT_EQ(times.size(), 3u);
    EXPECT_NEAR(times[1] - times[0], 0, EXACT);
    EXPECT_NEAR(times[2] - times[1], 0.1, EXACT);
}

// rt_delay moves the clock by exactly what it waits; nothing for a length that is not positive.
TEST(ConsoleTiming, DelayWaitsExactlyItsLength) {
    const double lengths[] = {0.25, 0.2, 3, 0, -1, std::numeric_limits<double>::quiet_NaN()};
    std::vector<double> waited;
    HeadlessHost host([&] {
        for (double length : lengths) {
            const double start = rt_timer();
            rt_delay(length);
            waited.push_back(rt_timer() - start);
        }
    });
    ASSERT_EQ(waited.size(), std::size(lengths));
    for (size_t i = 0; i < waited.size(); ++i) {
        const double expected = lengths[i] > 0 ? lengths[i] : 0;
        EXPECT_NEAR(waited[i], expected, EXACT) << "length " << lengths[i];
    }
}

// rt_sleep ends when a key arrives, leaving the key queued, or when its time is up; a mouse
// state does not end it.
TEST(ConsoleTiming, SleepEndsOnAKeyAndLeavesItQueued) {
    struct Case {
        const char* name;
        bool key;
        bool mouse;
    };
    const Case cases[] = {
        {"key after 0.5 s", true, false},
        {"nothing", false, false},
        {"mouse state only", false, true},
    };
    for (const Case& c : cases) {
        double slept_from = -1, woke = -1;
        std::string key_after;
        HeadlessHost host([&] {
            slept_from = rt_timer();
            rt_sleep(3);
            woke = rt_timer();
            key_after = rt_inkey();
        });
        // The program now waits inside rt_sleep.
        const double key_time = host.now() + 0.5;
        if (c.key) host.queue_key("a", 0.5);
        if (c.mouse) host.queue_mouse(MouseState{}, 0.5);
        // A sleep counts as waiting for input, so run() could hand control back during it.
        host.run_for(4);
        EXPECT_NEAR(woke, c.key ? key_time : slept_from + 3, EXACT) << c.name;
        EXPECT_EQ(key_after, c.key ? "a" : "") << c.name;
    }
}

// A key already queued ends rt_sleep at once.
TEST(ConsoleTiming, SleepWithAKeyQueuedReturnsAtOnce) {
    double waited = -1;
    std::string key_after;
    HeadlessHost host([&] {
        rt_host_push_key("k");
        const double start = rt_timer();
        rt_sleep(3);
        waited = rt_timer() - start;
        key_after = rt_inkey();
    });
    EXPECT_NEAR(waited, 0, EXACT);
    EXPECT_EQ(key_after, "k");
}

// A stop request ends every kind of wait: the program ends in order with status 0 and runs
// nothing after the wait.
TEST(ConsoleTiming, StopEndsAWait) {
    struct Case {
        const char* name;
        void (*wait)();
    };
    const Case cases[] = {
        {"delay", [] { rt_delay(10); }},
        {"sleep", [] { rt_sleep(10); }},
        {"limit", [] {
             rt_limit(1);
             rt_limit(1);
             rt_limit(1);
         }},
    };
    for (const Case& c : cases) {
        bool after_wait = false;
        HeadlessHost host([&] {
            while (rt_inkey().empty()) {
            }
            c.wait();
            after_wait = true;
        });
        host.queue_key("g");
        const double wait_start = host.now();
        host.run_for(0.5);
        ASSERT_FALSE(host.ended()) << c.name;
        host.request_stop();
        host.run();
        EXPECT_TRUE(host.ended()) << c.name;
        EXPECT_EQ(host.exit_status(), 0) << c.name;
        EXPECT_FALSE(after_wait) << c.name;
        EXPECT_LT(host.now() - wait_start, 0.5 + 2 * HeadlessHost::POLL_STEP) << c.name;
    }
}

// Waits show the visible screen under automatic presentation (one frame per 1/60 s) and leave
// it alone in manual mode.
TEST(ConsoleTiming, WaitsPresentOnlyUnderAutomaticPresentation) {
    for (bool manual : {false, true}) {
        HeadlessHost host([&] {
            rt_screen(rt_new_image(16, 16));
            if (manual) rt_display();
            while (rt_inkey().empty()) {
            }
            rt_delay(0.5);
        });
        const int frames_before = host.frame_count();
        host.key("x");
        ASSERT_TRUE(host.ended());
        const int frames_during = host.frame_count() - frames_before;
        if (manual) {
            EXPECT_EQ(frames_during, 0);
        } else {
            EXPECT_NEAR(frames_during, 30, 1);
        }
    }
}
