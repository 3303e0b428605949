// The built-in reference tables, read back through the runtime's reader the way the program's
// readers take them: positioned at a table's first item, then item after item.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "console/rt.h"
#include "core/reference_tables.h"

namespace {

// Wraps the reference form of rt_read_data_string so that a text item can be read as a value. Like
// every read here, it moves the reader's position on by exactly one item.
std::string read_text() {
    std::string text;
    rt_read_data_string(text);
    return text;
}

// One skill-table row, with its fields in the order the table stores them: two text items and then
// one number, the "ttn" shape checked below.
struct SkillEntry {
    std::string category, name;
    int16_t base;
};

// One weapon-table row, in the ten-item storage order "ttnnntnnnn". enc is the only column read as
// a single, because its literal can be a fraction. A skill_row of 0 means the weapon points at no
// skill row.
struct WeaponEntry {
    std::string weapon_class, name;
    int16_t base, min_str, min_dex;
    std::string damage;
    int16_t strike_rank;
    float enc;
    int16_t hit_points, skill_row;
};

// Index 0 stays empty so that entry r is row r.
std::vector<SkillEntry> read_skill_table() {
    // The dummy row at index 0 lets callers write skills[r] with the same 1-based row numbers the
    // weapon table's skill_row column uses.
    std::vector<SkillEntry> rows(1);
    // 114 rows of three items read 342 items in all, so the position ends on item 342, which is
    // WEAPON_TABLE.
    rt_restore_data(SKILL_TABLE);
    for (int r = 1; r <= 114; ++r) {
        SkillEntry row;
        // The reads must follow the storage order exactly. Swapping two of them would read a
        // number item as text, or shift every later row by one item.
        row.category = read_text();
        row.name = read_text();
        row.base = read_data_int16();
        rows.push_back(row);
    }
    return rows;
}

std::vector<WeaponEntry> read_weapon_table() {
    // 56 rows of ten items read 560 items, taking the position from 342 to 902, where
    // CHARACTERISTIC_TABLE begins.
    std::vector<WeaponEntry> rows(1);
    rt_restore_data(WEAPON_TABLE);
    for (int r = 1; r <= 56; ++r) {
        WeaponEntry row;
        row.weapon_class = read_text();
        row.name = read_text();
        row.base = read_data_int16();
        row.min_str = read_data_int16();
        row.min_dex = read_data_int16();
        row.damage = read_text();
        row.strike_rank = read_data_int16();
        // Read as a single, so a literal such as .33 keeps its fraction. read_data_int16 would
        // round it to a whole number, halves to even.
        row.enc = read_data_single();
        row.hit_points = read_data_int16();
        row.skill_row = read_data_int16();
        rows.push_back(row);
    }
    return rows;
}

// A counted list starts with its length, so the vector is sized from that first item and then
// filled item by item. For MELEE_SKILL_LIST, this reads a count of 19 and then 19 rows, which is
// 20 reads in all.
std::vector<int16_t> read_number_list(int32_t list) {
    rt_restore_data(list);
    std::vector<int16_t> items(static_cast<size_t>(read_data_int16()));
    for (int16_t& item : items)
        item = read_data_int16();
    return items;
}

// The same walk as read_number_list, except that the count is a number and every following item is
// text.
std::vector<std::string> read_text_list(int32_t list) {
    rt_restore_data(list);
    std::vector<std::string> items(static_cast<size_t>(read_data_int16()));
    for (std::string& item : items)
        item = read_text();
    return items;
}

// SetUp runs before each test, so every test starts from the installed reference data. That
// includes the tests that follow the one that loads its own items with rt_set_reference_data.
class ReferenceTables : public ::testing::Test {
protected:
    void SetUp() override { install_reference_data(); }
};

// Every table starts where the one before it ends and holds items of the kinds its columns
// name; a counted list starts with its count. 't' text, 'n' number.
TEST_F(ReferenceTables, EveryTableHasItsShapeAndFollowsTheOneBefore) {
    // row_kinds has one letter per column, and rows counts the rows that follow the count item of
    // a "_LIST" table.
    struct Shape {
        const char* name;
        int32_t first;
        std::string row_kinds;
        int rows;
    };
    const std::vector<Shape> shapes = {
        {"SKILL_TABLE", SKILL_TABLE, "ttn", 114},
        {"WEAPON_TABLE", WEAPON_TABLE, "ttnnntnnnn", 56},
        {"CHARACTERISTIC_TABLE", CHARACTERISTIC_TABLE, "ttt", 7},
        {"ONE_HANDED_SKILL_LIST", ONE_HANDED_SKILL_LIST, "n", 9},
        {"TWO_HANDED_SKILL_LIST", TWO_HANDED_SKILL_LIST, "n", 7},
        {"MELEE_SKILL_LIST", MELEE_SKILL_LIST, "n", 19},
        {"MISSILE_SKILL_LIST", MISSILE_SKILL_LIST, "n", 12},
        {"LORE_SKILL_LIST", LORE_SKILL_LIST, "n", 10},
        {"CRAFT_LIST", CRAFT_LIST, "t", 9},
        {"HOMELAND_LIST", HOMELAND_LIST, "t", 10},
        {"OCCUPATION_LIST", OCCUPATION_LIST, "t", 17},
        {"MILITARY_UNIT_LIST", MILITARY_UNIT_LIST, "t", 4},
        {"HEAVY_INFANTRY_WEAPON_LIST", HEAVY_INFANTRY_WEAPON_LIST, "t", 2},
        {"LIGHT_INFANTRY_WEAPON_LIST", LIGHT_INFANTRY_WEAPON_LIST, "t", 4},
        {"HEAVY_CAVALRY_WEAPON_LIST", HEAVY_CAVALRY_WEAPON_LIST, "t", 3},
        {"LIGHT_CAVALRY_WEAPON_LIST", LIGHT_CAVALRY_WEAPON_LIST, "t", 5},
        {"PALETTE_TABLE", PALETTE_TABLE, "nnn", 16},
    };
    // The walk starts at item 0, and each table must begin exactly where the previous table's
    // items ran out. For example, skills end at 342 and weapons at 902, and the characteristic
    // table's 21 items reach 923, where ONE_HANDED_SKILL_LIST starts.
    int32_t expected_first = 0;
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        EXPECT_EQ(shape.first, expected_first);
        // Only names ending in "_LIST" carry a leading count item, whose literal must spell the
        // row count, such as "9" for ONE_HANDED_SKILL_LIST.
        const bool counted = std::string_view(shape.name).ends_with("_LIST");
        int32_t i = shape.first;
        if (counted) {
            ASSERT_EQ(REFERENCE_DATA[i].kind, DataKind::number);
            EXPECT_EQ(std::string(REFERENCE_DATA[i].literal), std::to_string(shape.rows));
            ++i;
        }
        for (int r = 0; r < shape.rows; ++r)
            for (char kind : shape.row_kinds) {
                // Stops the test before REFERENCE_DATA is indexed past its end if a shape claims
                // more items than exist.
                ASSERT_LT(i, static_cast<int32_t>(REFERENCE_ITEM_COUNT));
                EXPECT_EQ(REFERENCE_DATA[i].kind, kind == 't' ? DataKind::text : DataKind::number)
                    << "item " << i;
                ++i;
            }
        expected_first = i;
    }
    // The sizes add up to 342 + 560 + 21 + 125 lists + 48 palette items = 1095, so no item sits
    // after the palette.
    EXPECT_EQ(expected_first, 1095);
    EXPECT_EQ(REFERENCE_ITEM_COUNT, 1095u);
}

// The reader's position moves one item per read and is set by the table names, so reading a
// table whole leaves the position on the next table's first item.
TEST_F(ReferenceTables, ReadingATableWholeEndsOnTheNextTable) {
    // The return value is thrown away, because only the position left behind matters here.
    read_skill_table();
    EXPECT_EQ(rt_data_position(), WEAPON_TABLE);
    read_weapon_table();
    EXPECT_EQ(rt_data_position(), CHARACTERISTIC_TABLE);
    // Restoring to the list moves the reader to item 941. The count and 19 rows take 20 reads,
    // ending at 961, which is MISSILE_SKILL_LIST.
    read_number_list(MELEE_SKILL_LIST);
    EXPECT_EQ(rt_data_position(), MISSILE_SKILL_LIST);
    read_text_list(LIGHT_CAVALRY_WEAPON_LIST);
    EXPECT_EQ(rt_data_position(), PALETTE_TABLE);
}

TEST_F(ReferenceTables, SkillRowsCarryTheirNamesAndBasesExactly) {
    const auto skills = read_skill_table();
    struct Case {
        int row;
        std::string name;
        int16_t base;
    };
    const std::vector<Case> cases = {
        {1, "Boat", 5},
        {2, "Climb", 40},
        {3, "Dodge", 0},
        {5, "Jump", 0},
        {19, "Spk Own Language", 50},
        {27, "Cult Lore_________", 5},
        {37, "Homeland Lore", 30},
        {45, "Read/Write Own ", 0},
        {56, "Spirit Combat", 20},
        {61, "Worship___________", 5},
        {63, "Craft_____________", 10},
        {64, "Craft_____________", 10},
        {69, "Insight__________", 0},
        {70, "Insight___________", 0},
        {96, "Axe, Thrown", 10},
        {98, "Crossbow", 25},
        {99, "Dagger, Throwing", 5},
        {113, "Cult Skill +", 0},
        {114, "2H Sword", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // Names are compared byte for byte, so the underscore padding and trailing blanks some
        // rows carry are part of the data.
        EXPECT_EQ(skills[c.row].name, c.name);
        EXPECT_EQ(skills[c.row].base, c.base);
    }
    // 18 is the widest fixed field that a skill name is printed into.
    for (int r = 1; r <= 114; ++r)
        EXPECT_LE(skills[r].name.size(), 18u) << "row " << r;
}

TEST_F(ReferenceTables, SkillCategoriesFollowTheirRows) {
    const auto skills = read_skill_table();
    struct Range {
        int first, last;
        const char* category;
    };
    const std::vector<Range> ranges = {
        {1, 7, "agil"},     {8, 21, "comm"},    {22, 51, "know"},   {52, 61, "magi"},
        {62, 67, "mani"},   {68, 74, "perc"},   {75, 76, "stlt"},   {77, 80, "mele"},
        {81, 82, "natu"},   {83, 84, "mele"},   {85, 85, "natu"},   {86, 94, "mele"},
        {95, 106, "miss"},  {107, 109, "shld"}, {110, 113, "magi"}, {114, 114, "mele"},
    };
    // Counts the rows that have been checked. The ranges are listed in order and back to back from
    // 1 to 114, so a total of 114 means every row is checked exactly once.
    int covered = 0;
    for (const Range& range : ranges)
        for (int r = range.first; r <= range.last; ++r, ++covered)
            EXPECT_EQ(skills[r].category, range.category) << "row " << r;
    EXPECT_EQ(covered, 114);
}

// Fixed-width targets pad or cut; these texts fill their fields exactly or end in a blank.
TEST_F(ReferenceTables, TextsFitTheirFixedWidthFields) {
    struct Case {
        int32_t item;
        size_t width;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {SKILL_TABLE + 44 * 3 + 1, 18, "Read/Write Own    "},
        {WEAPON_TABLE + 43 * 10 + 1, 18, "Repeating Crossbow"},
        {WEAPON_TABLE + 19 * 10 + 5, 7, "Special"},
        {WEAPON_TABLE + 36 * 10 + 5, 7, "Special"},
        {CHARACTERISTIC_TABLE + 1 * 3, 12, "Constitution"},
        {CHARACTERISTIC_TABLE + 3 * 3, 12, "Intelligence"},
        {CHARACTERISTIC_TABLE + 2 * 3 + 2, 5, "2D6+6"},
        {HOMELAND_LIST + 5, 15, "Prax/High Llama"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // Eighteen characters is the widest width among the cases. The fixed-width read fills
        // exactly c.width characters with no terminator, so the comparison builds the string from
        // that length.
        char field[18];
        rt_restore_data(c.item);
        // "Read/Write Own " is stored with one blank but is read into 18 characters. It comes back
        // with blanks out to the field width.
        rt_read_data_string(field, c.width);
        EXPECT_EQ(std::string(field, c.width), c.expected);
    }
}

TEST_F(ReferenceTables, EncIsTheOnlyFractionAndReadsAsTheNearestSingle) {
    const auto weapons = read_weapon_table();
    EXPECT_EQ(weapons[7].name, "Parrying Dagger");
    // Exact float equality holds because the reader yields the single nearest to the literal .33,
    // which is also what the literal 0.33f denotes.
    EXPECT_EQ(weapons[7].enc, 0.33f);
    EXPECT_EQ(weapons[6].enc, 0.25f);
    EXPECT_EQ(weapons[17].enc, 0.5f);
    EXPECT_EQ(weapons[45].enc, 0.5f);
    // A set of floats with exact membership, so any enc other than these seven values fails for
    // its row.
    const std::set<float> allowed = {0.f, 0.25f, 0.33f, 0.5f, 1.f, 2.f, 3.f};
    for (int r = 1; r <= 56; ++r)
        EXPECT_TRUE(allowed.count(weapons[r].enc)) << "row " << r;
    // This scans the raw items rather than the parsed rows. The enc column is offset 7 within each
    // ten-item weapon row: class, name, base, str, dex, damage, strike rank, enc. A number literal
    // beginning with '.' anywhere else fails.
    for (size_t i = 0; i < REFERENCE_ITEM_COUNT; ++i) {
        const bool in_enc_column =
            i >= WEAPON_TABLE && i < CHARACTERISTIC_TABLE && (i - WEAPON_TABLE) % 10 == 7;
        if (REFERENCE_DATA[i].kind == DataKind::number && REFERENCE_DATA[i].literal[0] == '.') {
            EXPECT_TRUE(in_enc_column) << "item " << i;
        }
    }
}

TEST_F(ReferenceTables, WeaponRowsCarryTheirColumnsExactly) {
    const auto weapons = read_weapon_table();
    struct Case {
        int row;
        std::string weapon_class, name, damage;
        int16_t base, min_str, min_dex, strike_rank, hit_points, skill_row;
    };
    const std::vector<Case> cases = {
        {1, "1H Axe", "Small Axe", "1D6+1", 10, 7, 7, 4, 6, 77},
        {13, "2H Sword", "Greatsword", "2D8", 5, 11, 13, 1, 12, 114},
        {20, "Grapple", "Grapple", "Special", 25, 0, 0, 4, 0, 82},
        {34, "2H Spear", "Pike", "2D6+1", 15, 11, 7, 0, 12, 94},
        {43, "Crossbow", "Arbalest", "3D6+1", 10, 13, 7, 0, 10, 98},
        {44, "Crossbow", "Repeating Crossbow", "2D4+2", 25, 7, 7, 0, 6, 98},
        {45, "Atlatl", "Atlatl", "+1D6", 5, 7, 9, 0, 6, 0},
        {49, "Axe, Thrown", "Axe, Throwing", "1D6", 10, 9, 9, 0, 6, 96},
        {50, "Dagger, Thrown", "Dagger, Throwing", "1D4", 5, 0, 9, 0, 6, 99},
        {56, "Shield", "Small Shield", "1D3", 15, 5, 0, 3, 8, 109},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // skill_row numbers are rows of the skill table. For example, Greatsword's 114 is the "2H
        // Sword" row checked in SkillRowsCarryTheirNamesAndBasesExactly.
        const WeaponEntry& w = weapons[c.row];
        EXPECT_EQ(w.weapon_class, c.weapon_class);
        EXPECT_EQ(w.name, c.name);
        EXPECT_EQ(w.damage, c.damage);
        EXPECT_EQ(w.base, c.base);
        EXPECT_EQ(w.min_str, c.min_str);
        EXPECT_EQ(w.min_dex, c.min_dex);
        EXPECT_EQ(w.strike_rank, c.strike_rank);
        EXPECT_EQ(w.hit_points, c.hit_points);
        EXPECT_EQ(w.skill_row, c.skill_row);
    }
}

// Weapons of one class are levelled together through their skill row; at most four per class,
// one skill row per class except where each weapon has its own skill.
TEST_F(ReferenceTables, WeaponClassesShareTheirSkillRow) {
    const auto weapons = read_weapon_table();
    const auto skills = read_skill_table();
    std::map<std::string, std::set<int16_t>> skill_rows_of_class;
    std::map<std::string, int> weapons_of_class;
    for (int r = 1; r <= 56; ++r) {
        const WeaponEntry& w = weapons[r];
        // Collects, for each weapon class, the distinct skill rows its weapons use and how many
        // weapons it has.
        skill_rows_of_class[w.weapon_class].insert(w.skill_row);
        ++weapons_of_class[w.weapon_class];
        EXPECT_LE(w.weapon_class.size(), 18u);
        EXPECT_LE(w.name.size(), 18u);
        EXPECT_LE(w.damage.size(), 7u);
        // No weapon may point at skill rows 89 or 95.
        EXPECT_NE(w.skill_row, 89) << "row " << r;
        EXPECT_NE(w.skill_row, 95) << "row " << r;
        // A skill_row of 0, as Atlatl has, skips the category check because there is no row to
        // look up.
        if (w.skill_row != 0) {
            const std::string category = skills[w.skill_row].category;
            EXPECT_TRUE(category == "mele" || category == "natu" || category == "miss" ||
                        category == "shld")
                << "row " << r;
        }
    }
    // In these three classes, each weapon has its own skill row, so the number of distinct rows
    // equals the weapon count. Every other class must use a single row.
    const std::set<std::string> own_skill_each = {"1H Sword", "Bow", "Shield"};
    for (const auto& [weapon_class, rows] : skill_rows_of_class) {
        SCOPED_TRACE(weapon_class);
        EXPECT_LE(weapons_of_class[weapon_class], 4);
        const size_t expected = own_skill_each.count(weapon_class)
                                    ? static_cast<size_t>(weapons_of_class[weapon_class])
                                    : 1u;
        EXPECT_EQ(rows.size(), expected);
    }
}

TEST_F(ReferenceTables, CharacteristicRowsGiveNameAbbreviationAndDice) {
    const std::vector<std::vector<std::string>> expected = {
        {"Strength", "STR", "3D6"},     {"Constitution", "CON", "3D6"},
        {"Size", "SIZ", "2D6+6"},       {"Intelligence", "INT", "2D6+6"},
        {"Power", "POW", "3D6"},        {"Dexterity", "DEX", "3D6"},
        {"Charisma", "CHA", "3D6"},
    };
    // The 21 items are read in row order: name, abbreviation and dice for each characteristic.
    rt_restore_data(CHARACTERISTIC_TABLE);
    for (const auto& row : expected)
        for (const std::string& item : row)
            EXPECT_EQ(read_text(), item);
}

TEST_F(ReferenceTables, SkillListsNameRowsOfTheirKind) {
    const auto skills = read_skill_table();
    auto range = [](int first, int last) {
        std::vector<int16_t> rows;
        for (int r = first; r <= last; ++r)
            rows.push_back(static_cast<int16_t>(r));
        return rows;
    };
    // The melee list is rows 77 to 94 plus the two-handed sword row 114, which gives the 19 items
    // its count promises.
    std::vector<int16_t> melee = range(77, 94);
    melee.push_back(114);
    struct Case {
        const char* name;
        int32_t list;
        std::vector<int16_t> rows;
        std::set<std::string> categories;
    };
    const std::vector<Case> cases = {
        {"one-handed", ONE_HANDED_SKILL_LIST, {77, 79, 80, 83, 86, 87, 91, 92, 93}, {"mele"}},
        {"two-handed", TWO_HANDED_SKILL_LIST, {78, 84, 88, 89, 90, 94, 114}, {"mele"}},
        {"melee", MELEE_SKILL_LIST, melee, {"mele", "natu"}},
        {"missile", MISSILE_SKILL_LIST, range(95, 106), {"miss"}},
        {"lore", LORE_SKILL_LIST, {23, 26, 27, 31, 37, 38, 39, 42, 44, 58}, {"know", "magi"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto rows = read_number_list(c.list);
        // Compares whole vectors, so the order of rows in each list matters as well as their
        // contents.
        EXPECT_EQ(rows, c.rows);
        for (int16_t row : rows) {
            // The bounds checks come before skills[row] is indexed, so a bad row stops the test
            // rather than reading outside the table.
            ASSERT_GE(row, 1);
            ASSERT_LE(row, 114);
            EXPECT_TRUE(c.categories.count(skills[row].category)) << "row " << row;
        }
    }
    // The lore list is read a second time, and every row it names must have "Lore" in its skill
    // name.
    for (int16_t row : read_number_list(LORE_SKILL_LIST))
        EXPECT_NE(skills[row].name.find("Lore"), std::string::npos) << "row " << row;
}

TEST_F(ReferenceTables, TextListsHoldTheirItemsExactly) {
    struct Case {
        int32_t list;
        std::vector<std::string> items;
    };
    const std::vector<Case> cases = {
        {CRAFT_LIST,
         {"Brewer", "Carpenter", "Jeweler", "Leatherworker", "Mason", "Potter", "Redsmith",
          "Tanner", "Weaver"}},
        {HOMELAND_LIST,
         {"Sartar", "Esrolia", "Grazelands", "Prax/Bison", "Prax/High Llama", "Prax/Impala",
          "Prax/Pol-Joni", "Prax/Sable", "Lunar Tarsh", "Old Tarsh"}},
        {MILITARY_UNIT_LIST, {"Heavy Infantry", "Light Infantry", "Heavy Cavalry", "Light Cavalry"}},
        {HEAVY_INFANTRY_WEAPON_LIST, {"1-4  1H weapon & large shield", "5-6  2H weapon"}},
        {LIGHT_INFANTRY_WEAPON_LIST,
         {"1-2  Sling, 1H weapon (choose), Small shield",
          "3-4  Javelin, 1H weapon (choose), Medium shield",
          "5    Self Bow, 1H weapon (choose), Medium shield",
          "6    Throwing Axe, 1H weapon (choose), Medium shield"}},
        {HEAVY_CAVALRY_WEAPON_LIST,
         {"1    Composite Bow, Lance, 1H weapon (choose)",
          "2-5  Lance, 1H weapon (choose), Medium shield",
          "6    Javelin, Lance, 1H weapon (choose)"}},
        {LIGHT_CAVALRY_WEAPON_LIST,
         {"1    Composite Bow, 1H weapon (choose), Small shield",
          "2-3  Composite Bow, Lance, 1H weapon (choose)",
          "4    Javelin, 1H weapon (choose), Medium shield",
          "5    Lance, 1H weapon (choose), Small shield",
          "6    Lance, 1H weapon (choose), Medium shield"}},
    };
    for (const Case& c : cases) {
        // The first item is used as the trace label, so a failing case is identified by its
        // opening text.
        SCOPED_TRACE(c.items.front());
        EXPECT_EQ(read_text_list(c.list), c.items);
    }
}

TEST_F(ReferenceTables, OccupationLabelsBeginWithTheirRoll) {
    // Labels come back in list order, so the 1-based item numbers in the cases are turned into
    // indexes with item - 1.
    const auto labels = read_text_list(OCCUPATION_LIST);
    ASSERT_EQ(labels.size(), 17u);
    struct Case {
        size_t item;
        std::string label;
    };
    const std::vector<Case> cases = {
        {1, " 1  Assistant Shaman"},
        {3, " 3  Chariot Driver (Esrolia, Tarsh, Sartar)"},
        {6, "6-9 Farmer (all except Frax)"},
        {7, "10  Fisher (Esrolia, Tarsh, Sartar)"},
        {10, "13  Hunter (Grazelands, Old Tarsh, Prax, Sartar)"},
        {15, "18  Scribe (Prax only in Pavis)"},
        {17, "20  Warrior"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(labels[c.item - 1], c.label);
}

TEST_F(ReferenceTables, PaletteRowsAreTheSixteenColours) {
    const int16_t expected[16][3] = {
        {0, 0, 0},      {0, 0, 168},    {0, 168, 0},    {0, 168, 168},
        {168, 0, 0},    {168, 0, 168},  {168, 84, 0},   {168, 168, 168},
        {84, 84, 84},   {84, 84, 252},  {84, 252, 84},  {84, 252, 252},
        {252, 84, 84},  {252, 84, 252}, {252, 252, 84}, {252, 252, 252},
    };
    // Sixteen rows of three components are read as 48 number items.
    rt_restore_data(PALETTE_TABLE);
    for (const auto& row : expected)
        for (int16_t component : row)
            EXPECT_EQ(read_data_int16(), component);
    // The palette is the last table, so finishing it leaves the position at REFERENCE_ITEM_COUNT,
    // one past the final item.
    EXPECT_EQ(rt_data_position(), static_cast<int32_t>(REFERENCE_ITEM_COUNT));
}

// No table needs it, but a fraction read into a whole number rounds halves to even.
TEST_F(ReferenceTables, FractionIntoAWholeNumberRoundsHalvesToEven) {
    const DataItem halves[] = {
        {DataKind::number, ".5"},  {DataKind::number, "1.5"}, {DataKind::number, "2.5"},
        {DataKind::number, "3.5"}, {DataKind::number, ".33"},
    };
    // Swaps the reader's data for these five items only. SetUp reinstalls the reference data
    // before the next test runs.
    rt_set_reference_data(halves, std::size(halves));
    rt_restore_data(0);
    // Halves go to the even neighbour: .5 becomes 0, 1.5 and 2.5 both become 2, and 3.5 becomes 4.
    // .33, which is not a half, rounds down to 0.
    for (int16_t expected : {0, 2, 2, 4, 0})
        EXPECT_EQ(read_data_int16(), expected);
}

}  // namespace
