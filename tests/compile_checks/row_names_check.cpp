// Compiled on its own by the row_names.* tests, once per case: a package written with a bare
// number or with a name whose row holds another name must stop the build; the same steps written
// with the names of core/row_names.h compile.
#include "core/row_names.h"
#include "creation/package_steps.h"

#if defined(BARE_SKILL_NUMBER)
constexpr PackageStep STEP = award(21, 20);
#elif defined(SKILL_NAME_ON_ANOTHER_ROW)
constexpr PackageStep STEP = award({22, "Spk Other 2"}, 20);
#elif defined(WEAPON_OF_ANOTHER_CLASS)
constexpr PackageStep STEP = rename_weapon({3, "1H Axe", "Battle Axe"}, "Whip");
#elif defined(ROW_PAST_THE_TABLE)
constexpr PackageStep STEP = award({115, ""}, 20);
#else  // CORRECT_NAMES
constexpr PackageStep STEP = award(SKILL_SPK_OTHER_2, 20);
static_assert(STEP.rows[0] == 21);
static_assert(rename_weapon({2, "1H Axe", "Battle Axe"}, "Whip").rows[0] == 2);
#endif
