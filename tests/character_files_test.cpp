// Characters saved to and loaded from their four files, through the main menu's S and L keys:
// the bytes on disk, the screens, the roster, and what happens when files or names are bad.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "console/rt.h"
#include "core/blank_character.h"
#include "core/startup.h"
#include "core/state.h"
#include "screens/character_files.h"
#include "support/file_bytes.h"
#include "support/paths.h"
#include "support/program_session.h"
#include "support/screen_cells.h"
#include "support/slot_bytes.h"

namespace fs = std::filesystem;

namespace {

// What text row `row` shows in `colour`, trailing blanks removed.
std::string row_text(const Frame& frame, int row, Colour colour) {
    return rt_rtrim(text_at(read_screen_text(frame, {colour}), row, 1, frame.width / 8));
}

// `length` cells of text row `row` from `column` on, as shown in `colour`.
std::string cells_at(const Frame& frame, int row, int column, size_t length, Colour colour) {
    return text_at(read_screen_text(frame, {colour}), row, column, static_cast<int>(length));
}

// The dialogs print in palette entry 15 after their titles.
Colour white() { return palette[15]; }

const std::string ARNVALD_PC1 =
    "2,0,0,\"Arnvald        \",\"Click/Homeland \",\"Click/Occupatio\",1,0\r\n";

std::string stem(const std::string& name) { return name + std::string(15 - name.size(), ' '); }

std::string file_of(const ProgramFolderCopy& folder, const std::string& name, const std::string& extension) {
    return folder.data_file(stem(name) + extension);
}

std::set<std::string> data_files(const ProgramFolderCopy& folder) {
    std::set<std::string> names;
    if (!fs::is_directory(folder.path() + "/data")) return names;
    for (const auto& entry : fs::directory_iterator(folder.path() + "/data"))
        names.insert(entry.path().filename().string());
    return names;
}

std::set<std::string> set_of(const std::string& name) {
    return {stem(name) + ".pc1", stem(name) + ".pc2", stem(name) + ".pc3", stem(name) + ".pc4"};
}

// What the dialog screen holds now, whether or not it was presented.
Frame dialog_picture() { return image_frame(dialog_screen); }

void enter_worked_example(HeadlessHost& host) {
    host.key("c");
    for (const char* value : {"14", "12", "15", "16", "9", "17", "8"}) type_line(host, value);
}

void save_as(HeadlessHost& host, const std::string& name) {
    host.key("s");
    type_line(host, name);
}

void load(HeadlessHost& host, const std::string& name) {
    host.key("l");
    type_line(host, name);
}

template <typename Row>
Row record_of(const std::string& file_bytes, int row) {
    Row record{};
    const size_t at = static_cast<size_t>(row - 1) * sizeof(Row);
    if (at + sizeof(Row) <= file_bytes.size()) std::memcpy(&record, file_bytes.data() + at, sizeof(Row));
    return record;
}

template <typename Row>
std::string rows_as_bytes(RtArray<Row>& table, int16_t rows, int16_t slot) {
    std::string bytes;
    for (int16_t r = 1; r <= rows; ++r)
        bytes.append(reinterpret_cast<const char*>(&table(r, slot)), sizeof(Row));
    return bytes;
}

SkillRow skill_named(const std::string& pc3, const std::string& name) {
    for (int r = 1; r <= SKILL_COUNT; ++r) {
        const SkillRow row = record_of<SkillRow>(pc3, r);
        if (rt_rtrim(rt_str_fixed_view(row.name)) == name) return row;
    }
    ADD_FAILURE() << "no skill " << name;
    return {};
}

// The bytes equal tests/golden/<name>, which the real-window test holds the window's save
// against too. VELLICOR_UPDATE_GOLDEN=1 writes the file from the bytes instead.
::testing::AssertionResult matches_golden_file(const std::string& bytes, const std::string& name) {
    const std::string path = source_path("tests/golden/" + name);
    const char* update = std::getenv("VELLICOR_UPDATE_GOLDEN");
    if (update != nullptr && std::string(update) == "1") {
        write_bytes(path, bytes);
        return ::testing::AssertionSuccess() << "written " << path;
    }
    if (!fs::exists(path)) return ::testing::AssertionFailure() << "no golden file " << path;
    const std::string golden = read_bytes(path);
    const auto [differs, _] = std::mismatch(bytes.begin(), bytes.end(), golden.begin(), golden.end());
    if (bytes == golden) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << name << ": " << bytes.size() << " bytes, golden " << golden.size()
                                         << "; first difference at byte " << (differs - bytes.begin());
}

// While alive, writes past `bytes` of any file fail as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &previous_);
        previous_handler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit limited = previous_;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        signal(SIGXFSZ, previous_handler_);
    }

private:
    rlimit previous_{};
    sighandler_t previous_handler_{};
};

}  // namespace

// ---- saving ----

// The worked example saved as Arnvald: four files named by the name with its blanks, the .pc1
// one line, and each record file the rows of the slot as they are held.
TEST(CharacterFiles, SavesTheWorkedExampleAsFourFiles) {
    ProgramSession session;
    HeadlessHost& host = session.host;
    enter_worked_example(host);
    save_as(host, "Arnvald");

    ASSERT_EQ(data_files(session.folder), set_of("Arnvald"));
    EXPECT_EQ(read_bytes(file_of(session.folder, "Arnvald", ".pc1")), ARNVALD_PC1);
    const std::string pc2 = read_bytes(file_of(session.folder, "Arnvald", ".pc2"));
    const std::string pc3 = read_bytes(file_of(session.folder, "Arnvald", ".pc3"));
    const std::string pc4 = read_bytes(file_of(session.folder, "Arnvald", ".pc4"));
    EXPECT_EQ(pc2.size(), 182u);
    EXPECT_EQ(pc3.size(), 3910u);
    EXPECT_EQ(pc4.size(), 4088u);
    EXPECT_EQ(pc2, rows_as_bytes(characteristics, CHARACTERISTIC_COUNT, 1));
    EXPECT_EQ(pc3, rows_as_bytes(skills, SKILL_COUNT, 1));
    EXPECT_EQ(pc4, rows_as_bytes(weapons, WEAPON_COUNT, 1));
    EXPECT_TRUE(matches_golden_file(pc2, "arnvald.pc2"));
    EXPECT_TRUE(matches_golden_file(pc3, "arnvald.pc3"));
    EXPECT_TRUE(matches_golden_file(pc4, "arnvald.pc4"));

    EXPECT_EQ(int{record_of<CharacteristicRow>(pc2, DEX).value}, 17);
    EXPECT_EQ(int{record_of<CharacteristicRow>(pc2, DEX).maximum}, 21);
    EXPECT_EQ(int{skill_named(pc3, "Climb").value}, 50);
    EXPECT_EQ(int{skill_named(pc3, "Dodge").value}, 34);
    EXPECT_EQ(int{skill_named(pc3, "Jump").value}, 51);
    for (int r = 1; r <= WEAPON_COUNT; ++r) {
        const WeaponRow weapon = record_of<WeaponRow>(pc4, r);
        EXPECT_EQ(int{weapon.id}, r);
        EXPECT_EQ(int{weapon.value}, weapon.base + 15) << rt_str_fixed_view(weapon.name);
    }

    const Frame dialog = dialog_picture();
    EXPECT_EQ(row_text(dialog, 1, palette[14]), "               SAVE PC");
    EXPECT_EQ(row_text(dialog, 6, white()), "Saving ...");
    EXPECT_EQ(row_text(dialog, 10, white()), "         data\\Arnvald        .pc4 saved.");
    EXPECT_TRUE(host.dialogs().empty());
    EXPECT_EQ(roster_count, 1) << "saving changes nothing in the roster";
}

// Saving again writes the same bytes; bytes that another writer left past the last record stay.
TEST(CharacterFiles, SavingAgainRewritesTheRecordsInPlace) {
    ProgramSession session;
    HeadlessHost& host = session.host;
    enter_worked_example(host);
    save_as(host, "Arnvald");
    const std::string pc1 = read_bytes(file_of(session.folder, "Arnvald", ".pc1"));
    std::vector<std::string> records;
    for (const char* extension : {".pc2", ".pc3", ".pc4"}) {
        const std::string path = file_of(session.folder, "Arnvald", extension);
        records.push_back(read_bytes(path));
        write_bytes(path, std::string(records.back().size(), 'x') + "tail of another writer");
    }

    host.key("s");  // the character has its name now: nothing is asked
    EXPECT_EQ(row_text(dialog_picture(), 2, white()), "Saving ...");
    EXPECT_EQ(read_bytes(file_of(session.folder, "Arnvald", ".pc1")), pc1);
    const char* extensions[] = {".pc2", ".pc3", ".pc4"};
    for (size_t i = 0; i < records.size(); ++i)
        EXPECT_EQ(read_bytes(file_of(session.folder, "Arnvald", extensions[i])),
                  records[i] + "tail of another writer")
            << extensions[i];
    EXPECT_EQ(data_files(session.folder), set_of("Arnvald"));
}

// A character without a name is asked for one; the files and the sheet use the name typed.
TEST(CharacterFiles, APlaceholderNameIsAskedForFirst) {
    ProgramSession session;
    HeadlessHost& host = session.host;
    enter_worked_example(host);
    host.key("s");
    const Frame& asking = host.last_frame();
    EXPECT_EQ(row_text(asking, 1, palette[14]), "               SAVE PC");
    EXPECT_EQ(row_text(asking, 3, white()), "       Input name of character");
    EXPECT_EQ(row_text(asking, 5, white()), "         ->_");
    EXPECT_TRUE(data_files(session.folder).empty()) << "nothing is written before the name";
    type_line(host, "Arnvald");

    EXPECT_EQ(data_files(session.folder), set_of("Arnvald"));
    EXPECT_EQ(rt_str_fixed_view(character_name(1).text), stem("Arnvald"));
    EXPECT_EQ(cells_at(host.last_frame(), 8, 1, 15, palette[14]), stem("Arnvald"));
}

// An empty entry is a name of 15 blanks, and the files are named by them.
TEST(CharacterFiles, AnEmptyNameGivesAStemOfFifteenBlanks) {
    ProgramSession session;
    HeadlessHost& host = session.host;
    enter_worked_example(host);
    save_as(host, "");
    EXPECT_EQ(data_files(session.folder), set_of(""));
    EXPECT_EQ(row_text(dialog_picture(), 10, white()), "         data\\               .pc4 saved.");
    load(host, "");
    EXPECT_EQ(roster_count, 2);
    EXPECT_EQ(slot_record_bytes(2), slot_record_bytes(1));
}

// ---- loading ----

// Saved in one run of the program and loaded in the next, the character is the same: the same
// state in its slot and the same sheet on the screen.
TEST(CharacterFiles, ACharacterSavedAndLoadedInTheNextRunIsTheSame) {
    ProgramFolderCopy folder;
    Frame saved_sheet;
    std::string saved_slot;
    {
        HeadlessHost host([] { run_program(); }, in_folder(folder.path()));
        host.run();
        enter_worked_example(host);
        save_as(host, "Arnvald");
        saved_sheet = host.last_frame();
        saved_slot = slot_bytes(1);
        host.key("q");
        ASSERT_TRUE(host.ended());
    }
    HeadlessHost host([] { run_program(); }, in_folder(folder.path()));
    host.run();
    load(host, "Arnvald");
    EXPECT_EQ(roster_count, 1);
    EXPECT_EQ(current_slot, 1);
    EXPECT_EQ(slot_bytes(1), saved_slot);
    const Frame& loaded_sheet = host.last_frame();
    ASSERT_EQ(loaded_sheet.width, saved_sheet.width);
    ASSERT_EQ(loaded_sheet.height, saved_sheet.height);
    EXPECT_TRUE(loaded_sheet.pixels == saved_sheet.pixels) << "the sheet differs from the one saved";
    EXPECT_TRUE(host.dialogs().empty());
}

// A name without files: the message pair, then the roster as it was. The typed name does not
// stay behind in the slot that was taken back.
TEST(CharacterFiles, AMissingCharacterIsReportedAndTakenBack) {
    ProgramSession session;
    HeadlessHost& host = session.host;
    enter_worked_example(host);
    const std::string first = slot_bytes(1);
    load(host, "Nobody");
    const Frame& message = host.last_frame();
    EXPECT_EQ(row_text(message, 1, palette[14]), "            LOAD CHARACTER");
    EXPECT_EQ(row_text(message, 4, white()), "Input name of character");
    EXPECT_EQ(row_text(message, 6, white()), "         ->Nobody");
    EXPECT_EQ(row_text(message, 12, white()), "       Character not present.");
    EXPECT_EQ(row_text(message, 13, white()), "    Check spelling and try again.");
    host.run_for(2.5);
    EXPECT_EQ(row_text(host.last_frame(), 12, white()), "       Character not present.");
    host.run_for(1);
    EXPECT_EQ(host.last_frame().width, 800) << "three seconds later the main menu is back";
    EXPECT_EQ(roster_count, 1);
    EXPECT_EQ(current_slot, 1);
    EXPECT_EQ(slot_bytes(1), first);
    EXPECT_EQ(rt_str_fixed_view(character_name(2).text), "Click/Name     ");
    EXPECT_TRUE(data_files(session.folder).empty()) << "a failed load creates no file";
    EXPECT_TRUE(host.dialogs().empty());
}

// A key ends the wait for the message at once and is the main menu's next command: here C on
// the empty roster's blank slot 1.
TEST(CharacterFiles, AKeyPressedDuringTheMessageIsTheNextCommand) {
    ProgramSession session;
    HeadlessHost& host = session.host;
    load(host, "Nobody");
    ASSERT_EQ(row_text(host.last_frame(), 12, white()), "       Character not present.");
    const double shown_at = host.now();
    host.key("c");
    EXPECT_LT(host.now() - shown_at, 1);
    EXPECT_EQ(roster_count, 0);
    EXPECT_EQ(current_slot, 1);
    EXPECT_EQ(rt_str_fixed_view(character_name(1).text), "Click/Name     ");
    EXPECT_EQ(row_text(host.last_frame(), 1, white()), "        INPUT CHARACTERISTICS");
}

// Only a character whose weapons are set up has its .pc4 read; without them a missing .pc4
// is not even created.
TEST(CharacterFiles, TheWeaponFileIsOpenedOnlyForACharacterWithWeapons) {
    struct Case {
        const char* has_weapons;
        bool pc4_created;
    };
    for (const Case c : {Case{"0", false}, Case{"1", true}}) {
        SCOPED_TRACE(c.has_weapons);
        ProgramSession session;
        HeadlessHost& host = session.host;
        enter_worked_example(host);
        save_as(host, "Arnvald");
        std::string pc1 = ARNVALD_PC1;
        pc1[pc1.size() - 3] = c.has_weapons[0];
        write_bytes(file_of(session.folder, "Arnvald", ".pc1"), pc1);
        fs::remove(file_of(session.folder, "Arnvald", ".pc4"));
        load(host, "Arnvald");
        ASSERT_EQ(roster_count, 2);
        EXPECT_EQ(fs::exists(file_of(session.folder, "Arnvald", ".pc4")), c.pc4_created);
        EXPECT_EQ(has_weapons(2), c.has_weapons[0] - '0');
    }
}

// A .pc3 cut after 113 records: the two rows past it read as zeros, except for their ids.
TEST(CharacterFiles, AShortSkillFileReadsZerosButKeepsTheLastTwoIds) {
    ProgramSession session;
    HeadlessHost& host = session.host;
    enter_worked_example(host);
    save_as(host, "Arnvald");
    const std::string pc3 = file_of(session.folder, "Arnvald", ".pc3");
    fs::resize_file(pc3, 113 * sizeof(SkillRow));
    load(host, "Arnvald");
    ASSERT_EQ(current_slot, 2);
    for (int16_t row : {114, 115}) {
        SkillRow expected{};
        expected.id = row;
        SCOPED_TRACE(row);
        EXPECT_EQ(std::memcmp(&skills(row, 2), &expected, sizeof expected), 0);
    }
    EXPECT_EQ(std::memcmp(&skills(113, 2), &skills(113, 1), sizeof(SkillRow)), 0);
}

// Each load is a further roster entry; the eleventh grows every table by one slot.
TEST(CharacterFiles, LoadingWithTenCharactersGrowsTheRoster) {
    ProgramSession session;
    HeadlessHost& host = session.host;
    enter_worked_example(host);
    save_as(host, "Arnvald");
    for (int i = 2; i <= 10; ++i) load(host, "Arnvald");
    ASSERT_EQ(roster_count, 10);
    ASSERT_EQ(skills.ubound(2), 10);
    load(host, "Arnvald");
    EXPECT_EQ(roster_count, 11);
    EXPECT_EQ(current_slot, 11);
    EXPECT_EQ(last_slot_of_every_table(), std::vector<int32_t>(33, 11));
    EXPECT_EQ(slot_bytes(11), slot_bytes(1));
}

// ---- unsafe names ----

// "/", "\" and a double quote are refused as they are typed, at both name prompts: the name
// never leaves the data folder and can always be written in quotes.
TEST(CharacterFiles, UnsafeKeysAreRefusedAtTheNamePrompts) {
    ProgramSession session;
    HeadlessHost& host = session.host;
    const std::set<std::string> program_folder = tree_of(session.folder.path());
    enter_worked_example(host);
    save_as(host, "../Ar/n\\v\"ald");
    EXPECT_EQ(rt_str_fixed_view(character_name(1).text), stem("..Arnvald"));
    std::set<std::string> expected = program_folder;
    for (const std::string& file : set_of("..Arnvald")) expected.insert("data/" + file);
    EXPECT_EQ(tree_of(session.folder.path()), expected);

    load(host, "..\\Arn/v\"ald");
    EXPECT_EQ(roster_count, 2);
    EXPECT_EQ(slot_bytes(2), slot_bytes(1));
}

// ---- failed saves ----

// A save that cannot be completed says so where " saved." would stand and keeps saying it for
// three seconds or until a key; the platform's error dialog comes up once; the .pc1 on disk is
// either the earlier one, whole, or the new one, whole.
TEST(CharacterFiles, AFailedSaveSaysSoAndKeepsTheLastGoodPc1) {
    const std::string EARLIER_PC1 =
        "2,0,0,\"Arnvald        \",\"Sartar         \",\"Farmer         \",1,1\r\n";
    enum class Break { no_data_folder, pc2_is_a_folder, disk_full };
    struct Case {
        const char* what;
        Break how;
        const char* pc1_after;  // "" when there must be none
    };
    const Case cases[] = {
        {"no data folder", Break::no_data_folder, ""},
        {"the .pc2 is a folder", Break::pc2_is_a_folder, "new"},
        {"the disk is full", Break::disk_full, "earlier"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramSession session({}, c.how != Break::no_data_folder);
        HeadlessHost& host = session.host;
        const std::set<std::string> before = tree_of(session.folder.path());
        if (c.how != Break::no_data_folder)
            write_bytes(file_of(session.folder, "Arnvald", ".pc1"), EARLIER_PC1);
        if (c.how == Break::pc2_is_a_folder)
            fs::create_directory(file_of(session.folder, "Arnvald", ".pc2"));
        enter_worked_example(host);
        {
            std::optional<FileSizeLimit> limit;
            if (c.how == Break::disk_full) limit.emplace(20);
            save_as(host, "Arnvald");
        }

        ASSERT_EQ(host.dialogs().size(), 1u);
        EXPECT_EQ(host.dialogs()[0].title.rfind("Unhandled Error #", 0), 0u);
        const Frame& shown = host.last_frame();
        EXPECT_EQ(row_text(shown, 10, white()), "         Save failed.");
        EXPECT_EQ(row_text(shown, 11, white()), "    Check the data folder and name.");
        const std::string pc1 = file_of(session.folder, "Arnvald", ".pc1");
        const std::string expected_pc1 = std::string(c.pc1_after) == "new"       ? ARNVALD_PC1
                                         : std::string(c.pc1_after) == "earlier" ? EARLIER_PC1
                                                                                 : "";
        EXPECT_EQ(read_bytes(pc1), expected_pc1);
        EXPECT_EQ(fs::exists(pc1), !expected_pc1.empty());
        if (c.how == Break::no_data_folder) {
            EXPECT_EQ(tree_of(session.folder.path()), before);
        }
        if (c.how == Break::disk_full) {
            EXPECT_EQ(data_files(session.folder), std::set<std::string>{stem("Arnvald") + ".pc1"});
        }

        host.run_for(2.5);
        EXPECT_EQ(row_text(host.last_frame(), 10, white()), "         Save failed.");
        host.run_for(1);
        EXPECT_EQ(host.last_frame().width, 800) << "three seconds later the main menu is back";
        EXPECT_EQ(host.dialogs().size(), 1u);
    }
}

// ---- malformed or unsafe .pc1 files ----

// A .pc1 that does not hold three numbers, three quoted texts and two numbers, or whose name
// could not be a file stem, is no character: the message pair, the roster as before, and no
// other file of the set opened or created.
TEST(CharacterFiles, AMalformedPc1IsTreatedAsMissing) {
    const std::string name = "\"Bad            \"";
    const std::string texts = name + ",\"Sartar         \",\"Farmer         \"";
    const std::string lines[] = {
        "",
        "\r\n",
        "2,0,0\r\n",
        "2,0,0," + texts + ",1\r\n",
        "2,0,0," + texts + "\r\n",
        "2,0," + texts + ",1,0\r\n",
        "2,0,0,Bad,\"Sartar         \",\"Farmer         \",1,0\r\n",
        "x,0,0," + texts + ",1,0\r\n",
        "2,0,0," + texts + ",1.5,0\r\n",
        "2,0,0," + texts + ",1,0,7\r\n",
        "2,0,0," + texts + ",1,\"0\"\r\n",
        "2,0,0," + texts + ",40000,0\r\n",
        "2,0,0," + texts + ",1,-\r\n",
        "2,0,0," + texts + ",,0\r\n",
        "2,0,0,\"Bad            ,\"Sartar         \",\"Farmer         \",1,0\r\n",
        "2,0,0,\"Bad\"x,\"Sartar         \",\"Farmer         \",1,0\r\n",
        "2,0,0,\"Bad\r\n\",\"Sartar         \",\"Farmer         \",1,0\r\n",
        // Well formed, but the name read back could not name files inside the data folder.
        "2,0,0,\"../../evil     \",\"Sartar         \",\"Farmer         \",1,0\r\n",
        "2,0,0,\"..\\..\\evil     \",\"Sartar         \",\"Farmer         \",1,0\r\n",
        std::string("2,0,0,\"Ba\x01d           \",\"Sartar         \",\"Farmer         \",1,0\r\n"),
    };
    ProgramSession session;
    HeadlessHost& host = session.host;
    enter_worked_example(host);
    const std::string first = slot_bytes(1);
    const std::set<std::string> program_folder = tree_of(session.folder.path());
    for (const std::string& line : lines) {
        SCOPED_TRACE(testing::PrintToString(line));
        write_bytes(file_of(session.folder, "Bad", ".pc1"), line);
        load(host, "Bad");
        EXPECT_EQ(row_text(host.last_frame(), 12, white()), "       Character not present.");
        host.run_for(3.5);
        EXPECT_EQ(roster_count, 1);
        EXPECT_EQ(current_slot, 1);
        EXPECT_EQ(slot_bytes(1), first);
        EXPECT_EQ(rt_str_fixed_view(character_name(2).text), "Click/Name     ");
        std::set<std::string> expected = program_folder;
        expected.insert("data/" + stem("Bad") + ".pc1");
        EXPECT_EQ(tree_of(session.folder.path()), expected);
        EXPECT_TRUE(host.dialogs().empty());
    }
}

// The forms the runtime itself writes, negative numbers included, are read back.
TEST(CharacterFiles, AWellFormedPc1IsRead) {
    struct Case {
        std::string line;
        const char* homeland;
        int16_t has_characteristics, has_weapons;
    };
    const Case cases[] = {
        {"2,0,0,\"Arnvald        \",\"Sartar         \",\"Farmer         \",1,0\r\n", "Sartar         ", 1, 0},
        {"3,-1,7,\"Arnvald        \",\"Esrolia\",\"Farmer         \",0,-2", "Esrolia        ", 0, -2},
        {"2,0,0,\"Arnvald        \",\"Prax, the wastes\",\"Farmer         \",0,0\n", "Prax, the waste", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ProgramSession session;
        HeadlessHost& host = session.host;
        write_bytes(file_of(session.folder, "Arnvald", ".pc1"), c.line);
        load(host, "Arnvald");
        EXPECT_EQ(roster_count, 1);
        EXPECT_EQ(rt_str_fixed_view(homeland_name(1).text), c.homeland);
        EXPECT_EQ(has_characteristics(1), c.has_characteristics);
        EXPECT_EQ(has_weapons(1), c.has_weapons);
    }
}

// ---- what a slot holds after a character is put into it ----

// The weapon gifts of the steps before the weapons set-up live only in the .pc4: a full one is
// read although the weapons are not set up; a short one is not, and the blank weapons stay.
TEST(CharacterFiles, AFullWeaponFileIsReadBeforeTheWeaponsAreSetUp) {
    struct Case {
        const char* what;
        uintmax_t pc4_size;
        bool read;
    };
    const Case cases[] = {
        {"as saved", 4088, true},
        {"with bytes past the records", 5000, true},
        {"one byte short", 4087, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramSession session;
        HeadlessHost& host = session.host;
        enter_worked_example(host);
        // A gift of an earlier step: more skill in one weapon.
        weapons(7, 1).value = rt_store_int16(int64_t{weapons(7, 1).value} + 10);
        weapons(7, 1).bonus_count = 1;
        save_as(host, "Arnvald");
        ASSERT_EQ(has_weapons(1), 0);
        fs::resize_file(file_of(session.folder, "Arnvald", ".pc4"), c.pc4_size);
        load(host, "Arnvald");
        ASSERT_EQ(current_slot, 2);
        const int16_t from = c.read ? 1 : 10;  // slot 10: a blank slot from start-up
        EXPECT_EQ(rows_as_bytes(weapons, WEAPON_COUNT, 2), rows_as_bytes(weapons, WEAPON_COUNT, from));
        EXPECT_EQ(int{weapons(7, 2).bonus_count}, c.read ? 1 : 0);
    }
}

// Whatever an earlier occupant left in a slot is gone once a character is put there, by L or
// by N: the character's own rows, and the blank character's where its files give none. (The
// blanking itself keeps skill row 115's name, category and base and each characteristic's
// reserved word, so those are left out of the comparison for N.)
TEST(CharacterFiles, ACharacterPutIntoASlotKeepsNothingOfItsEarlierOccupant) {
    for (const bool by_load : {true, false}) {
        SCOPED_TRACE(by_load ? "L" : "N");
        ProgramSession session;
        HeadlessHost& host = session.host;
        enter_worked_example(host);
        save_as(host, "Arnvald");
        fs::remove(file_of(session.folder, "Arnvald", ".pc4"));
        fill_slot(2, 0x5A);
        fill_slot(9, 0x5A);
        init_character_slot(9);
        if (by_load) {
            load(host, "Arnvald");
        } else {
            host.key("n");
            for (const char* value : {"14", "12", "15", "16", "9", "17", "8"}) type_line(host, value);
        }
        ASSERT_EQ(current_slot, 2);
        ASSERT_EQ(roster_count, 2);
        EXPECT_EQ(rt_str_fixed_view(character_name(2).text), by_load ? stem("Arnvald") : "Click/Name     ");
        EXPECT_EQ(rt_str_fixed_view(homeland_name(2).text), "Click/Homeland ");
        EXPECT_EQ(has_characteristics(2), 1);
        EXPECT_EQ(has_weapons(2), 0);
        for (int16_t r = 1; r <= CHARACTERISTIC_COUNT; ++r) {
            EXPECT_EQ(int{characteristics(r, 2).value}, int{characteristics(r, 1).value});
            EXPECT_EQ(int{characteristics(r, 2).maximum}, int{characteristics(r, 1).maximum});
        }
        EXPECT_EQ(rows_as_bytes(skills, SKILL_COUNT - 1, 2), rows_as_bytes(skills, SKILL_COUNT - 1, 1));
        EXPECT_EQ(rows_as_bytes(weapons, WEAPON_COUNT, 2), rows_as_bytes(weapons, WEAPON_COUNT, by_load ? 9 : 1));
        if (by_load) {
            EXPECT_EQ(rows_as_bytes(characteristics, CHARACTERISTIC_COUNT, 2),
                      rows_as_bytes(characteristics, CHARACTERISTIC_COUNT, 1));
            EXPECT_EQ(rows_as_bytes(skills, SKILL_COUNT, 2), rows_as_bytes(skills, SKILL_COUNT, 1));
        }
    }
}
