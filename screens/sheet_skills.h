// The skill block of the character sheet: the skills worth showing in up to three columns.
#pragma once

// Lists the current character's skills above the smallest threshold that leaves at most 89 to
// show (awarded or checked skills always shown), then a footer counting the hidden ones.
void print_sheet_skills();
