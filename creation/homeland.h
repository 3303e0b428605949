// The homeland step of a character: the ten homelands listed, one clicked, and that homeland's
// package applied to `current_slot` (its customs, language and mount names, awards, choices
// between two skills, the Praxian shift between SIZ and DEX, gifts to particular weapons).
#pragma once

// Does nothing at all on a slot without characteristics. Otherwise the list cannot be left
// without a click; the clicked homeland replaces `homeland_name` and its package lands on top of
// whatever earlier steps (an earlier homeland included) gave the character. The caller redraws
// the sheet.
void choose_homeland();
