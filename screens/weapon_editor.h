// The weapon list editor over the character sheet.
#pragma once

// Runs the weapon editor until the user leaves it.
void edit_weapon_list();
