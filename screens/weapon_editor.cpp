#include "screens/weapon_editor.h"

// The weapon editor is not built yet: opening it changes nothing.
void edit_weapon_list() {}
