#include "core/reference_tables.h"

#include <string_view>

namespace {

constexpr DataItem text(const char* literal) {
    return DataItem{DataKind::text, literal};
}

constexpr DataItem number(const char* literal) {
    return DataItem{DataKind::number, literal};
}

}  // namespace

// Texts are the system's own, byte for byte: trailing blanks, underscores and the odd spelling
// in the occupation labels are kept as the labels are shown to the player.
constexpr DataItem REFERENCE_DATA[REFERENCE_ITEM_COUNT] = {
    // SKILL_TABLE: category code, name, base percentage
    text("agil"), text("Boat"), number("5"),
    text("agil"), text("Climb"), number("40"),
    text("agil"), text("Dodge"), number("0"),
    text("agil"), text("Drive Chariot"), number("5"),
    text("agil"), text("Jump"), number("0"),
    text("agil"), text("Ride"), number("5"),
    text("agil"), text("Swim"), number("15"),
    text("comm"), text("Act"), number("5"),
    text("comm"), text("Art"), number("5"),
    text("comm"), text("Bargain"), number("5"),
    text("comm"), text("Charm"), number("15"),
    text("comm"), text("Dance"), number("10"),
    text("comm"), text("Disguise"), number("5"),
    text("comm"), text("Fast Talk"), number("5"),
    text("comm"), text("Intimidate"), number("15"),
    text("comm"), text("Intrigue"), number("5"),
    text("comm"), text("Orate"), number("10"),
    text("comm"), text("Sing"), number("10"),
    text("comm"), text("Spk Own Language"), number("50"),
    text("comm"), text("Spk Trade Talk"), number("0"),
    text("comm"), text("Spk Other 2"), number("0"),
    text("know"), text("Alchemy"), number("0"),
    text("know"), text("Animal Lore"), number("5"),
    text("know"), text("Battle"), number("10"),
    text("know"), text("Bureaucracy"), number("0"),
    text("know"), text("Celestial Lore"), number("5"),
    text("know"), text("Cult Lore_________"), number("5"),
    text("know"), text("Customs Local"), number("25"),
    text("know"), text("Customs Other 1"), number("0"),
    text("know"), text("Customs Other 2"), number("0"),
    text("know"), text("Elder Race Lore"), number("5"),
    text("know"), text("Evaluate"), number("10"),
    text("know"), text("Farm"), number("10"),
    text("know"), text("First Aid"), number("10"),
    text("know"), text("Game"), number("15"),
    text("know"), text("Herd"), number("5"),
    text("know"), text("Homeland Lore"), number("30"),
    text("know"), text("Home Lore Othr 1"), number("0"),
    text("know"), text("Home Lore Othr 2"), number("0"),
    text("know"), text("Library Use"), number("0"),
    text("know"), text("Manage Household"), number("10"),
    text("know"), text("Mineral Lore"), number("5"),
    text("know"), text("Peaceful Cut"), number("10"),
    text("know"), text("Plant Lore"), number("5"),
    text("know"), text("Read/Write Own "), number("0"),
    text("know"), text("Read/Write Othr 1"), number("0"),
    text("know"), text("Read/Write Othr 2"), number("0"),
    text("know"), text("Shiphandling"), number("0"),
    text("know"), text("Survival"), number("15"),
    text("know"), text("Treat Disease"), number("5"),
    text("know"), text("Treat Poison"), number("5"),
    text("magi"), text("Meditate"), number("0"),
    text("magi"), text("Prepare Corpse"), number("10"),
    text("magi"), text("Sense Assassin"), number("0"),
    text("magi"), text("Sense Chaos"), number("0"),
    text("magi"), text("Spirit Combat"), number("20"),
    text("magi"), text("Spirit Dance"), number("0"),
    text("magi"), text("Spirit Lore"), number("0"),
    text("magi"), text("Spirit Travel"), number("10"),
    text("magi"), text("Beastspeech"), number("0"),
    text("magi"), text("Worship___________"), number("5"),
    text("mani"), text("Conceal"), number("5"),
    text("mani"), text("Craft_____________"), number("10"),
    text("mani"), text("Craft_____________"), number("10"),
    text("mani"), text("Devise"), number("5"),
    text("mani"), text("Play Instrument"), number("5"),
    text("mani"), text("Sleight"), number("5"),
    text("perc"), text("Insight Human"), number("20"),
    text("perc"), text("Insight__________"), number("0"),
    text("perc"), text("Insight___________"), number("0"),
    text("perc"), text("Listen"), number("25"),
    text("perc"), text("Scan"), number("25"),
    text("perc"), text("Search"), number("25"),
    text("perc"), text("Track"), number("5"),
    text("stlt"), text("Hide"), number("10"),
    text("stlt"), text("Move Quietly"), number("10"),
    text("mele"), text("1H Axe"), number("10"),
    text("mele"), text("2H Axe"), number("5"),
    text("mele"), text("Broadsword"), number("10"),
    text("mele"), text("Dagger"), number("15"),
    text("natu"), text("Fist"), number("25"),
    text("natu"), text("Grapple"), number("25"),
    text("mele"), text("1H Hammer"), number("10"),
    text("mele"), text("2H Hammer"), number("5"),
    text("natu"), text("Kick"), number("15"),
    text("mele"), text("Kopis"), number("10"),
    text("mele"), text("1H Mace"), number("15"),
    text("mele"), text("2H Mace"), number("10"),
    text("mele"), text("Pike"), number("15"),
    text("mele"), text("Quarterstaff"), number("15"),
    text("mele"), text("Rapier"), number("10"),
    text("mele"), text("Shortsword"), number("10"),
    text("mele"), text("1H Spear"), number("5"),
    text("mele"), text("2H Spear"), number("15"),
    text("miss"), text("Arbalest"), number("10"),
    text("miss"), text("Axe, Thrown"), number("10"),
    text("miss"), text("Composite Bow"), number("5"),
    text("miss"), text("Crossbow"), number("25"),
    text("miss"), text("Dagger, Throwing"), number("5"),
    text("miss"), text("Elf Bow"), number("5"),
    text("miss"), text("Javelin"), number("10"),
    text("miss"), text("Pole Lasso"), number("5"),
    text("miss"), text("Rock"), number("15"),
    text("miss"), text("Self Bow"), number("5"),
    text("miss"), text("Sling"), number("5"),
    text("miss"), text("Staff Sling"), number("10"),
    text("shld"), text("Large Shield"), number("15"),
    text("shld"), text("Medium Shield"), number("15"),
    text("shld"), text("Small Shield"), number("15"),
    text("magi"), text("Sorcery Spell 1"), number("0"),
    text("magi"), text("Sorcery Spell 2"), number("0"),
    text("magi"), text("Sorcery Spell 3"), number("0"),
    text("magi"), text("Cult Skill +"), number("0"),
    text("mele"), text("2H Sword"), number("5"),
    // WEAPON_TABLE: class, name, base, STR minimum, DEX minimum,
    //               damage, strike rank, ENC, hit points, skill row
    text("1H Axe"), text("Small Axe"), number("10"), number("7"), number("7"),
        text("1D6+1"), number("4"), number("1"), number("6"), number("77"),
    text("1H Axe"), text("Battle Axe"), number("10"), number("13"), number("7"),
        text("1D8+2"), number("3"), number("2"), number("8"), number("77"),
    text("2H Axe"), text("Battle Axe"), number("5"), number("9"), number("7"),
        text("1D8+2"), number("3"), number("2"), number("8"), number("78"),
    text("2H Axe"), text("Great Axe"), number("5"), number("11"), number("7"),
        text("2D6+2"), number("2"), number("2"), number("10"), number("78"),
    text("2H Axe"), text("Dagger-Axe"), number("5"), number("13"), number("9"),
        text("3D6"), number("1"), number("3"), number("10"), number("78"),
    text("Dagger"), text("Dagger"), number("15"), number("0"), number("0"),
        text("1D4+2"), number("4"), number(".25"), number("6"), number("80"),
    text("Dagger"), text("Parrying Dagger"), number("15"), number("0"), number("0"),
        text("1D4+2"), number("4"), number(".33"), number("8"), number("80"),
    text("Dagger"), text("Sickle"), number("5"), number("0"), number("0"),
        text("1D6+1"), number("3"), number("1"), number("6"), number("80"),
    text("1H Sword"), text("Broadsword"), number("10"), number("9"), number("7"),
        text("1D8+1"), number("2"), number("1"), number("12"), number("79"),
    text("1H Sword"), text("Kopis"), number("10"), number("9"), number("9"),
        text("1D8+1"), number("2"), number("1"), number("12"), number("86"),
    text("1H Sword"), text("Rapier"), number("10"), number("7"), number("13"),
        text("1D6+1"), number("2"), number("1"), number("8"), number("91"),
    text("1H Sword"), text("Shortsword"), number("10"), number("0"), number("0"),
        text("1D6+1"), number("3"), number("1"), number("12"), number("92"),
    text("2H Sword"), text("Greatsword"), number("5"), number("11"), number("13"),
        text("2D8"), number("1"), number("2"), number("12"), number("114"),
    text("2H Sword"), text("Rhomphaia"), number("5"), number("11"), number("9"),
        text("2D6+2"), number("2"), number("2"), number("10"), number("114"),
    text("2H Sword"), text("Sickle-sword"), number("5"), number("9"), number("9"),
        text("1D10+1"), number("2"), number("1"), number("12"), number("114"),
    text("Fist"), text("Heavy Cestus"), number("25"), number("11"), number("0"),
        text("1D3+2"), number("4"), number("1"), number("8"), number("81"),
    text("Fist"), text("Light Cestus"), number("25"), number("7"), number("0"),
        text("1D3+1"), number("4"), number(".5"), number("4"), number("81"),
    text("Fist"), text("Claw"), number("25"), number("7"), number("9"),
        text("1D4+1"), number("4"), number("1"), number("0"), number("81"),
    text("Fist"), text("Fist"), number("25"), number("0"), number("0"),
        text("1D3"), number("4"), number("0"), number("0"), number("81"),
    text("Grapple"), text("Grapple"), number("25"), number("0"), number("0"),
        text("Special"), number("4"), number("0"), number("0"), number("82"),
    text("Kick"), text("Kick"), number("15"), number("0"), number("0"),
        text("1D6"), number("4"), number("0"), number("0"), number("85"),
    text("1H Hammer"), text("War Hammer"), number("10"), number("11"), number("9"),
        text("1D6+2"), number("3"), number("1"), number("10"), number("83"),
    text("2H Hammer"), text("Great Hammer"), number("5"), number("9"), number("9"),
        text("2D6+2"), number("1"), number("3"), number("5"), number("84"),
    text("2H Hammer"), text("Maul"), number("10"), number("11"), number("7"),
        text("2D8"), number("1"), number("3"), number("12"), number("84"),
    text("1H Mace"), text("Heavy Mace"), number("15"), number("13"), number("7"),
        text("1D8+2"), number("3"), number("2"), number("10"), number("87"),
    text("1H Mace"), text("Light Mace"), number("15"), number("7"), number("7"),
        text("1D6+2"), number("3"), number("1"), number("6"), number("87"),
    text("1H Mace"), text("Singlestick"), number("15"), number("0"), number("9"),
        text("1D6"), number("4"), number(".5"), number("5"), number("87"),
    text("1H Mace"), text("Wooden Club"), number("15"), number("7"), number("7"),
        text("1D6"), number("4"), number(".5"), number("4"), number("87"),
    text("2H Mace"), text("Heavy Mace"), number("10"), number("9"), number("7"),
        text("1D8+2"), number("3"), number("2"), number("10"), number("88"),
    text("Quarterstaff"), text("Quarterstaff"), number("15"), number("9"), number("9"),
        text("1D8"), number("0"), number("2"), number("8"), number("90"),
    text("1H Spear"), text("Javelin"), number("10"), number("9"), number("9"),
        text("1D6"), number("2"), number("1"), number("8"), number("93"),
    text("1H Spear"), text("Short Spear"), number("5"), number("9"), number("7"),
        text("1D6+1"), number("2"), number("2"), number("10"), number("93"),
    text("1H Spear"), text("Lance"), number("5"), number("9"), number("7"),
        text("1D10+1"), number("0"), number("3"), number("10"), number("93"),
    text("2H Spear"), text("Pike"), number("15"), number("11"), number("7"),
        text("2D6+1"), number("0"), number("3"), number("12"), number("94"),
    text("2H Spear"), text("Long Spear"), number("15"), number("9"), number("7"),
        text("1D10+1"), number("0"), number("3"), number("10"), number("94"),
    text("2H Spear"), text("Short Spear"), number("15"), number("7"), number("7"),
        text("1D8+1"), number("1"), number("2"), number("10"), number("94"),
    text("Lasso"), text("Pole Lasso"), number("5"), number("9"), number("13"),
        text("Special"), number("0"), number("3"), number("4"), number("102"),
    text("Bow"), text("Composite Bow"), number("5"), number("13"), number("9"),
        text("1D8+1"), number("0"), number("2"), number("7"), number("97"),
    text("Bow"), text("Elf Bow"), number("5"), number("9"), number("9"),
        text("1D8+1"), number("0"), number("2"), number("6"), number("100"),
    text("Bow"), text("Self Bow"), number("5"), number("9"), number("9"),
        text("1D6+1"), number("0"), number("2"), number("5"), number("104"),
    text("Crossbow"), text("Heavy Crossbow"), number("25"), number("11"), number("7"),
        text("2D6+2"), number("0"), number("2"), number("10"), number("98"),
    text("Crossbow"), text("Light Crossbow"), number("25"), number("7"), number("7"),
        text("2D4+2"), number("0"), number("2"), number("6"), number("98"),
    text("Crossbow"), text("Arbalest"), number("10"), number("13"), number("7"),
        text("3D6+1"), number("0"), number("3"), number("10"), number("98"),
    text("Crossbow"), text("Repeating Crossbow"), number("25"), number("7"), number("7"),
        text("2D4+2"), number("0"), number("2"), number("6"), number("98"),
    text("Atlatl"), text("Atlatl"), number("5"), number("7"), number("9"),
        text("+1D6"), number("0"), number(".5"), number("6"), number("0"),
    text("Javelin"), text("Dart"), number("10"), number("0"), number("9"),
        text("1D6"), number("0"), number(".5"), number("4"), number("101"),
    text("Javelin"), text("Javelin, Thrown"), number("10"), number("9"), number("9"),
        text("1D10"), number("0"), number("1"), number("8"), number("101"),
    text("Javelin"), text("Short Spear"), number("15"), number("9"), number("7"),
        text("1D6+1"), number("0"), number("2"), number("10"), number("101"),
    text("Axe, Thrown"), text("Axe, Throwing"), number("10"), number("9"), number("9"),
        text("1D6"), number("0"), number("1"), number("6"), number("96"),
    text("Dagger, Thrown"), text("Dagger, Throwing"), number("5"), number("0"), number("9"),
        text("1D4"), number("0"), number(".25"), number("6"), number("99"),
    text("Rock, Thrown"), text("Rock"), number("15"), number("0"), number("0"),
        text("1D4"), number("0"), number(".25"), number("0"), number("103"),
    text("Sling"), text("Sling"), number("5"), number("0"), number("9"),
        text("1D8"), number("0"), number("1"), number("0"), number("105"),
    text("Staff Sling"), text("Staff Sling"), number("10"), number("9"), number("9"),
        text("1D10"), number("0"), number("2"), number("8"), number("106"),
    text("Shield"), text("Large Shield"), number("15"), number("12"), number("0"),
        text("1D6"), number("3"), number("3"), number("16"), number("107"),
    text("Shield"), text("Medium Shield"), number("15"), number("9"), number("0"),
        text("1D4"), number("3"), number("2"), number("12"), number("108"),
    text("Shield"), text("Small Shield"), number("15"), number("5"), number("0"),
        text("1D3"), number("3"), number("1"), number("8"), number("109"),
    // CHARACTERISTIC_TABLE: name, abbreviation, dice
    text("Strength"), text("STR"), text("3D6"),
    text("Constitution"), text("CON"), text("3D6"),
    text("Size"), text("SIZ"), text("2D6+6"),
    text("Intelligence"), text("INT"), text("2D6+6"),
    text("Power"), text("POW"), text("3D6"),
    text("Dexterity"), text("DEX"), text("3D6"),
    text("Charisma"), text("CHA"), text("3D6"),
    // ONE_HANDED_SKILL_LIST
    number("9"),
    number("77"), number("79"), number("80"), number("83"), number("86"), number("87"),
    number("91"), number("92"), number("93"),
    // TWO_HANDED_SKILL_LIST
    number("7"),
    number("78"), number("84"), number("88"), number("89"), number("90"), number("94"),
    number("114"),
    // MELEE_SKILL_LIST
    number("19"),
    number("77"), number("78"), number("79"), number("80"), number("81"), number("82"),
    number("83"), number("84"), number("85"), number("86"), number("87"), number("88"),
    number("89"), number("90"), number("91"), number("92"), number("93"), number("94"),
    number("114"),
    // MISSILE_SKILL_LIST
    number("12"),
    number("95"), number("96"), number("97"), number("98"), number("99"), number("100"),
    number("101"), number("102"), number("103"), number("104"), number("105"), number("106"),
    // LORE_SKILL_LIST
    number("10"),
    number("23"), number("26"), number("27"), number("31"), number("37"), number("38"),
    number("39"), number("42"), number("44"), number("58"),
    // CRAFT_LIST
    number("9"),
    text("Brewer"),
    text("Carpenter"),
    text("Jeweler"),
    text("Leatherworker"),
    text("Mason"),
    text("Potter"),
    text("Redsmith"),
    text("Tanner"),
    text("Weaver"),
    // HOMELAND_LIST
    number("10"),
    text("Sartar"),
    text("Esrolia"),
    text("Grazelands"),
    text("Prax/Bison"),
    text("Prax/High Llama"),
    text("Prax/Impala"),
    text("Prax/Pol-Joni"),
    text("Prax/Sable"),
    text("Lunar Tarsh"),
    text("Old Tarsh"),
    // OCCUPATION_LIST
    number("17"),
    text(" 1  Assistant Shaman"),
    text(" 2  Bandit"),
    text(" 3  Chariot Driver (Esrolia, Tarsh, Sartar)"),
    text(" 4  Crafter (all except Prax)"),
    text(" 5  Entertainer"),
    text("6-9 Farmer (all except Frax)"),
    text("10  Fisher (Esrolia, Tarsh, Sartar)"),
    text("11  Healer"),
    text("12  Herder"),
    text("13  Hunter (Grazelands, Old Tarsh, Prax, Sartar)"),
    text("14  Merchant"),
    text("15  Noble"),
    text("16  Philosopher (Esrolia, Sartar, Lunar Tarsh)"),
    text("17  Priest"),
    text("18  Scribe (Prax only in Pavis)"),
    text("19  Thief (Esrolia, Sartar, Lunar Tarsh)"),
    text("20  Warrior"),
    // MILITARY_UNIT_LIST
    number("4"),
    text("Heavy Infantry"),
    text("Light Infantry"),
    text("Heavy Cavalry"),
    text("Light Cavalry"),
    // HEAVY_INFANTRY_WEAPON_LIST
    number("2"),
    text("1-4  1H weapon & large shield"),
    text("5-6  2H weapon"),
    // LIGHT_INFANTRY_WEAPON_LIST
    number("4"),
    text("1-2  Sling, 1H weapon (choose), Small shield"),
    text("3-4  Javelin, 1H weapon (choose), Medium shield"),
    text("5    Self Bow, 1H weapon (choose), Medium shield"),
    text("6    Throwing Axe, 1H weapon (choose), Medium shield"),
    // HEAVY_CAVALRY_WEAPON_LIST
    number("3"),
    text("1    Composite Bow, Lance, 1H weapon (choose)"),
    text("2-5  Lance, 1H weapon (choose), Medium shield"),
    text("6    Javelin, Lance, 1H weapon (choose)"),
    // LIGHT_CAVALRY_WEAPON_LIST
    number("5"),
    text("1    Composite Bow, 1H weapon (choose), Small shield"),
    text("2-3  Composite Bow, Lance, 1H weapon (choose)"),
    text("4    Javelin, 1H weapon (choose), Medium shield"),
    text("5    Lance, 1H weapon (choose), Small shield"),
    text("6    Lance, 1H weapon (choose), Medium shield"),
    // PALETTE_TABLE: red, green, blue
    number("0"), number("0"), number("0"),
    number("0"), number("0"), number("168"),
    number("0"), number("168"), number("0"),
    number("0"), number("168"), number("168"),
    number("168"), number("0"), number("0"),
    number("168"), number("0"), number("168"),
    number("168"), number("84"), number("0"),
    number("168"), number("168"), number("168"),
    number("84"), number("84"), number("84"),
    number("84"), number("84"), number("252"),
    number("84"), number("252"), number("84"),
    number("84"), number("252"), number("252"),
    number("252"), number("84"), number("84"),
    number("252"), number("84"), number("252"),
    number("252"), number("252"), number("84"),
    number("252"), number("252"), number("252"),
};

namespace {

constexpr int32_t whole_number(std::string_view literal) {
    int32_t value = 0;
    for (char c : literal) {
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return literal.empty() ? -1 : value;
}

// A counted list starts with its count, and exactly that many items follow up to `next`.
constexpr bool is_counted_list(int32_t first, int32_t next) {
    const DataItem& count = REFERENCE_DATA[first];
    return count.kind == DataKind::number && whole_number(count.literal) == next - first - 1;
}

// Every item is present (a short initialiser list would leave null items at the end) and every
// number is written the way the reader takes it: digits, or a point and digits.
constexpr bool every_item_is_well_formed() {
    for (const DataItem& item : REFERENCE_DATA) {
        if (item.literal == nullptr)
            return false;
        if (item.kind != DataKind::number)
            continue;
        std::string_view literal = item.literal;
        if (literal.starts_with('.'))
            literal.remove_prefix(1);
        if (whole_number(literal) < 0)
            return false;
    }
    return true;
}

static_assert(WEAPON_TABLE - SKILL_TABLE == 114 * 3);
static_assert(CHARACTERISTIC_TABLE - WEAPON_TABLE == 56 * 10);
static_assert(ONE_HANDED_SKILL_LIST - CHARACTERISTIC_TABLE == 7 * 3);
static_assert(is_counted_list(ONE_HANDED_SKILL_LIST, TWO_HANDED_SKILL_LIST));
static_assert(is_counted_list(TWO_HANDED_SKILL_LIST, MELEE_SKILL_LIST));
static_assert(is_counted_list(MELEE_SKILL_LIST, MISSILE_SKILL_LIST));
static_assert(is_counted_list(MISSILE_SKILL_LIST, LORE_SKILL_LIST));
static_assert(is_counted_list(LORE_SKILL_LIST, CRAFT_LIST));
static_assert(is_counted_list(CRAFT_LIST, HOMELAND_LIST));
static_assert(is_counted_list(HOMELAND_LIST, OCCUPATION_LIST));
static_assert(is_counted_list(OCCUPATION_LIST, MILITARY_UNIT_LIST));
static_assert(is_counted_list(MILITARY_UNIT_LIST, HEAVY_INFANTRY_WEAPON_LIST));
static_assert(is_counted_list(HEAVY_INFANTRY_WEAPON_LIST, LIGHT_INFANTRY_WEAPON_LIST));
static_assert(is_counted_list(LIGHT_INFANTRY_WEAPON_LIST, HEAVY_CAVALRY_WEAPON_LIST));
static_assert(is_counted_list(HEAVY_CAVALRY_WEAPON_LIST, LIGHT_CAVALRY_WEAPON_LIST));
static_assert(is_counted_list(LIGHT_CAVALRY_WEAPON_LIST, PALETTE_TABLE));
static_assert(REFERENCE_ITEM_COUNT - PALETTE_TABLE == 16 * 3);
static_assert(every_item_is_well_formed());

}  // namespace

void install_reference_data() {
    rt_set_reference_data(REFERENCE_DATA, REFERENCE_ITEM_COUNT);
}

int16_t read_data_int16() {
    int16_t value = 0;
    rt_read_data_number(value);
    return value;
}

float read_data_single() {
    float value = 0;
    rt_read_data_number(value);
    return value;
}
