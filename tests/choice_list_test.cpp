// Every choice screen of the creation steps reads no keys: what the player types while one waits
// does nothing there and is dropped when the screen ends, so it never reaches the screen after it
// (a weapon editor, the main menu) as a command.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "console/host.h"
#include "console/rt.h"
#include "core/row_names.h"
#include "core/state.h"
#include "creation/craft_chooser.h"
#include "creation/first_weapons.h"
#include "creation/homeland.h"
#include "creation/occupation.h"
#include "creation/skill_choosers.h"
#include "support/creation_run.h"

namespace {

TEST(ChoiceList, KeysTypedWhileAListWaitsAreDroppedWhenItEnds) {
    const struct Case {
        const char* name;
        std::function<void()> step;
        std::function<void()> before;
        std::vector<int> picks_before;  // the lists on the way to the one under test
        int pick;
        bool step_returns;  // false: the step then waits at a further screen
    } cases[] = {
        {"skill chooser", [] { choose_skill_bonus(10, 11, 0, 10); }, [] {}, {}, 1, true},
        {"lore chooser", [] { choose_lore(10, ""); }, [] {}, {}, 1, true},
        {"weapon-skill chooser", [] { choose_weapon_skill("ALL", 30, "primary"); }, [] {}, {}, 1,
         true},
        {"craft chooser", [] { choose_craft(15, ""); }, [] {}, {}, 1, true},
        {"homeland list (Esrolia)", choose_homeland, [] {}, {}, 2, true},
        {"occupation list (Healer)", choose_occupation, [] {}, {}, 8, true},
        {"service list", choose_occupation, [] {}, {17}, 1, false},
        {"unit weapon list", choose_occupation, [] {}, {17, 1}, 1, false},
        // The weapon editor after it reads keys: any key left queued would close it.
        {"weapon class list", assign_weapons,
         [] {
             skills(SKILL_DAGGER, 1).value = 50;
             skills(SKILL_DAGGER, 1).bonus_count = 1;
         },
         {}, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CreationRun run(c.step, c.before);
        for (int item : c.picks_before) run.pick(item);
        const std::string title = run.title();
        run.host().type("O\x1bQ");
        ASSERT_FALSE(run.returned());
        ASSERT_EQ(run.title(), title) << "the keys did nothing at the list";
        run.pick(c.pick);
        EXPECT_EQ(run.returned(), c.step_returns);
        if (c.step_returns)
            EXPECT_TRUE(run.keys_left().empty());
        else
            EXPECT_FALSE(rt_host_input_pending()) << "keys wait for the next screen";
    }
}

}  // namespace
