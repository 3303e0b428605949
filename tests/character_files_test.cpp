// Characters saved to and loaded from their four files, through the main menu's S and L keys:
// the bytes on disk, the screens, the roster, and what happens when files or names are bad.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "console/rt.h"
#include "core/blank_character.h"
#include "core/startup.h"
#include "core/state.h"
#include "screens/character_files.h"
#include "screens/character_sheet.h"
#include "support/file_bytes.h"
#include "support/paths.h"
#include "support/program_session.h"
#include "support/screen_cells.h"
#include "support/slot_bytes.h"
#include "support/started_program.h"
#include "support/unprivileged_user.h"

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

// Every file of the data folder with its bytes.
std::map<std::string, std::string> data_file_contents(const ProgramFolderCopy& folder) {
    std::map<std::string, std::string> contents;
    for (const std::string& file : data_files(folder)) contents[file] = read_bytes(folder.data_file(file));
    return contents;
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

// Loading only reads: a missing record file reads as zero bytes and is not created. Without
// weapons set up, a missing .pc4 leaves the blank character's weapons.
TEST(CharacterFiles, LoadingNeverCreatesAMissingRecordFile) {
    for (const char flag : {'0', '1'}) {
        SCOPED_TRACE(flag);
        ProgramSession session;
        HeadlessHost& host = session.host;
        enter_worked_example(host);
        save_as(host, "Arnvald");
        std::string pc1 = ARNVALD_PC1;
        pc1[pc1.size() - 3] = flag;
        write_bytes(file_of(session.folder, "Arnvald", ".pc1"), pc1);
        fs::remove(file_of(session.folder, "Arnvald", ".pc4"));
        load(host, "Arnvald");
        ASSERT_EQ(roster_count, 2);
        EXPECT_FALSE(fs::exists(file_of(session.folder, "Arnvald", ".pc4")));
        EXPECT_EQ(has_weapons(2), flag - '0');
        const std::string zeros(WEAPON_COUNT * sizeof(WeaponRow), '\0');
        const std::string blank = rows_as_bytes(weapons, WEAPON_COUNT, 10);  // a slot from start-up
        EXPECT_EQ(rows_as_bytes(weapons, WEAPON_COUNT, 2), flag == '1' ? zeros : blank);
        EXPECT_TRUE(host.dialogs().empty());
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
    EXPECT_EQ(last_slot_of_every_table(), std::vector<int32_t>(SLOT_TABLE_COUNT, 11));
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
// three seconds or until a key; the platform's error dialog comes up once; the earlier .pc1
// stays as it was.
TEST(CharacterFiles, AFailedSaveSaysSoAndKeepsTheLastGoodPc1) {
    const std::string EARLIER_PC1 =
        "2,0,0,\"Arnvald        \",\"Sartar         \",\"Farmer         \",1,1\r\n";
    enum class Break { no_data_folder, pc2_is_a_folder, disk_full };
    struct Case {
        const char* what;
        Break how;
    };
    const Case cases[] = {
        {"no data folder", Break::no_data_folder},
        {"the .pc2 is a folder", Break::pc2_is_a_folder},
        {"the disk is full", Break::disk_full},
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
        const std::set<std::string> files_before = data_files(session.folder);
        {
            std::optional<FileSizeLimit> limit;
            if (c.how == Break::disk_full) limit.emplace(20);
            save_as(host, "Arnvald");
            if (c.how != Break::no_data_folder) host.key("y");  // replace the Arnvald saved
        }

        ASSERT_EQ(host.dialogs().size(), 1u);
        EXPECT_EQ(host.dialogs()[0].title.rfind("Unhandled Error #", 0), 0u);
        const Frame& shown = host.last_frame();
        EXPECT_EQ(row_text(shown, 10, white()), "         Save failed.");
        EXPECT_EQ(row_text(shown, 11, white()), "    Check the data folder and name.");
        const std::string pc1 = file_of(session.folder, "Arnvald", ".pc1");
        EXPECT_EQ(read_bytes(pc1), c.how == Break::no_data_folder ? "" : EARLIER_PC1);
        EXPECT_EQ(data_files(session.folder), files_before) << "no temporary is left behind";
        if (c.how == Break::no_data_folder) {
            EXPECT_EQ(tree_of(session.folder.path()), before);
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
        // The blank character to compare with: blanked over other junk, so that anything the
        // blanking kept from slot 2's junk shows as a difference.
        fill_slot(9, 0x33);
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

// ---- names and the files they name ----

namespace {

void new_character(HeadlessHost& host) {
    host.key("n");
    for (const char* value : {"10", "11", "12", "13", "14", "15", "16"}) type_line(host, value);
}

// The sheet's name field, and entry `entry` of the roster list.
void name_by_click(HeadlessHost& host, const std::string& name) {
    host.click(40, 120);
    type_line(host, name);
}
void pick_roster_entry(HeadlessHost& host, int entry) {
    host.click(700, static_cast<float>(287 + 16 * (entry - 1) + 8));
}

void remove_current(HeadlessHost& host) {
    host.key("r");
    host.key("y");
}

std::string name_in(int16_t slot) { return rt_str_fixed_view(character_name(slot).text); }

// Where the tests of names start: the worked example saved as Arnvald from slot 1.
void save_arnvald(HeadlessHost& host) {
    enter_worked_example(host);
    save_as(host, "Arnvald");
}

}  // namespace

// A name typed at SAVE PC that is already saved, by a character no longer in the roster, names
// another character's files: N writes nothing, says so for three seconds and leaves the
// character unnamed; Y replaces them.
TEST(CharacterFiles, ASavedNameIsReplacedOnlyAfterYes) {
    for (const char* answer : {"n", "y"}) {
        SCOPED_TRACE(answer);
        ProgramSession session;
        HeadlessHost& host = session.host;
        enter_worked_example(host);
        save_as(host, "Arnvald");
        const std::string saved_pc1 = read_bytes(file_of(session.folder, "Arnvald", ".pc1"));
        const std::string saved_pc2 = read_bytes(file_of(session.folder, "Arnvald", ".pc2"));
        remove_current(host);
        new_character(host);
        ASSERT_EQ(current_slot, 1);
        save_as(host, "Arnvald");
        const Frame& asking = host.last_frame();
        EXPECT_EQ(row_text(asking, 6, white()), "Arnvald is already saved.");
        EXPECT_EQ(row_text(asking, 7, white()), "Replace it? (Y/N)");
        EXPECT_EQ(read_bytes(file_of(session.folder, "Arnvald", ".pc1")), saved_pc1);

        host.key(answer);
        const Frame& answered = host.last_frame();
        if (std::string(answer) == "n") {
            EXPECT_EQ(row_text(answered, 7, white()), "Replace it? (Y/N)N");
            EXPECT_EQ(row_text(answered, 8, white()), "");
            EXPECT_EQ(row_text(answered, 10, white()), "         Not saved.");
            EXPECT_EQ(read_bytes(file_of(session.folder, "Arnvald", ".pc1")), saved_pc1);
            EXPECT_EQ(read_bytes(file_of(session.folder, "Arnvald", ".pc2")), saved_pc2);
            EXPECT_EQ(name_in(1), "Click/Name     ");
            host.run_for(2.5);
            EXPECT_EQ(row_text(host.last_frame(), 10, white()), "         Not saved.");
            host.run_for(1);
            EXPECT_EQ(host.last_frame().width, 800) << "three seconds later the main menu is back";
        } else {
            EXPECT_EQ(row_text(dialog_picture(), 8, white()), "Saving ...");
            EXPECT_EQ(row_text(dialog_picture(), 10, white()), "         data\\Arnvald        .pc4 saved.");
            EXPECT_EQ(read_bytes(file_of(session.folder, "Arnvald", ".pc2")),
                      rows_as_bytes(characteristics, CHARACTERISTIC_COUNT, 1));
            EXPECT_EQ(name_in(1), stem("Arnvald"));
        }
        EXPECT_EQ(data_files(session.folder), set_of("Arnvald"));
        EXPECT_TRUE(host.dialogs().empty());
    }
}

// A name another roster character bears is refused where it is typed, and the same entry is
// asked again at once under the refusal, until a free name is typed: the letters typed next are
// a name, never main-menu commands (the r of "Freya" would open the removal and its y answer it).
TEST(CharacterFiles, ARefusedNameIsAskedForAgainAtOnce) {
    struct Case {
        const char* what;
        const char* name_before;  // given at PC NAME first, or none
        bool at_save;
        int entry_row;
        const char* accepted;  // typed after two refusals
        bool accepted_saved;   // files of that name are on disk: the Replace question follows
    };
    const Case cases[] = {
        {"PC NAME, unnamed", nullptr, false, 3, "Freya", false},
        {"PC NAME, named", "Brisa", false, 3, "Freya", false},
        {"PC NAME, its own name", "Brisa", false, 3, "Brisa", false},
        {"SAVE PC", nullptr, true, 5, "Freya", false},
        {"SAVE PC, a saved name", nullptr, true, 5, "Freya", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramSession session;
        HeadlessHost& host = session.host;
        save_arnvald(host);
        new_character(host);
        ASSERT_EQ(current_slot, 2);
        if (c.name_before != nullptr) name_by_click(host, c.name_before);
        if (c.accepted_saved)
            fs::copy_file(file_of(session.folder, "Arnvald", ".pc1"), file_of(session.folder, c.accepted, ".pc1"));
        const std::string kept = name_in(2);
        const std::map<std::string, std::string> files = data_file_contents(session.folder);
        const std::string prompt = std::string(c.at_save ? 9 : 10, ' ') + "->_";  // the cursor

        if (c.at_save)
            host.key("s");
        else
            host.click(40, 120);
        type_line(host, "Arnvald");
        host.run_for(5);
        const Frame& refused = host.last_frame();
        EXPECT_EQ(row_text(refused, c.entry_row, white()), prompt) << "asked again, nothing typed yet";
        EXPECT_EQ(row_text(refused, c.entry_row + 1, white()), "Arnvald is in the roster.");
        EXPECT_EQ(row_text(refused, c.entry_row + 2, white()), "Choose another name.");
        EXPECT_EQ(row_text(refused, 10, white()), "") << "nothing said of a save";
        EXPECT_EQ(name_in(2), kept);
        EXPECT_EQ(data_file_contents(session.folder), files);

        type_line(host, "Arnvald");
        EXPECT_EQ(row_text(host.last_frame(), c.entry_row + 1, white()), "Arnvald is in the roster.");
        type_line(host, c.accepted);
        if (c.accepted_saved) {
            const Frame asking = dialog_picture();
            EXPECT_EQ(row_text(asking, c.entry_row, white()), prompt.substr(0, prompt.size() - 1) + c.accepted);
            EXPECT_EQ(row_text(asking, 6, white()), std::string(c.accepted) + " is already saved.");
            EXPECT_EQ(row_text(asking, 7, white()), "Replace it? (Y/N)");
            host.key("y");
        }
        EXPECT_FALSE(host.ended());
        EXPECT_EQ(roster_count, 2) << "no letter ran as a command";
        EXPECT_EQ(name_in(1), stem("Arnvald"));
        EXPECT_EQ(name_in(2), stem(c.accepted));
        if (c.at_save) {
            EXPECT_EQ(row_text(dialog_picture(), 10, white()),
                      "         data\\" + stem(c.accepted) + ".pc4 saved.");
            EXPECT_EQ(data_files(session.folder).count(stem(c.accepted) + ".pc1"), 1u);
        }
        EXPECT_TRUE(host.dialogs().empty());
    }
}

// The Replace question and the removal's question take only a key pressed once they were shown:
// not the key typed to end the message before (it stays queued for whoever reads next), not a
// key typed ahead with the command, and not the repeats of a key held down since an earlier
// question. A fresh press still answers.
TEST(CharacterFiles, AQuestionThatReplacesOrRemovesTakesOnlyAFreshAnswer) {
    struct Case {
        const char* what;
        // From Arn and Bri saved and removed from the roster: ends with the question on screen
        // and the stale keys delivered.
        std::function<void(HeadlessHost&)> steps;
        int question_row;
        const char* question;
    };
    const auto batch_to_bri = [](HeadlessHost& host, const std::function<void()>& at_arn) {
        new_character(host);
        name_by_click(host, "Arn");
        new_character(host);
        name_by_click(host, "Bri");
        host.key(rt_chr(19));
        type_line(host, "party");
        EXPECT_EQ(row_text(host.last_frame(), 3, white()), "Replace it? (Y/N)") << "Arn's question";
        at_arn();
    };
    const Case cases[] = {
        {"the key that ends Not saved.",
         [&](HeadlessHost& host) {
             batch_to_bri(host, [&] {
                 host.key("n");
                 host.queue_key("y", 1);
                 host.run();
             });
         },
         3, "Replace it? (Y/N)"},
        {"a Y held across two questions",
         [&](HeadlessHost& host) {
             batch_to_bri(host, [&] {
                 host.queue_key("y");
                 for (int i = 0; i < 40; ++i) host.queue_key("y", i == 0 ? 0.5 : 0.033, KeyStroke::repeat);
                 host.run();
             });
         },
         3, "Replace it? (Y/N)"},
        {"R and Y typed together",
         [](HeadlessHost& host) {
             new_character(host);
             host.type("ry");
         },
         7, "Do you wish to proceed? (Y/N)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramSession session;
        HeadlessHost& host = session.host;
        enter_worked_example(host);
        save_as(host, "Arn");
        host.key("n");
        for (const char* value : {"14", "12", "15", "16", "9", "17", "8"}) type_line(host, value);
        save_as(host, "Bri");
        remove_current(host);
        remove_current(host);
        ASSERT_EQ(roster_count, 0);
        const std::string bri_saved = read_bytes(file_of(session.folder, "Bri", ".pc2"));

        c.steps(host);
        const int16_t roster_before = roster_count;
        EXPECT_EQ(row_text(host.last_frame(), c.question_row, white()), c.question) << "still asking";
        EXPECT_EQ(read_bytes(file_of(session.folder, "Bri", ".pc2")), bri_saved);

        host.key("y");
        EXPECT_NE(row_text(host.last_frame(), c.question_row, white()), c.question) << "answered";
        if (c.question_row == 7)
            EXPECT_EQ(roster_count, roster_before - 1);
        else
            EXPECT_NE(read_bytes(file_of(session.folder, "Bri", ".pc2")), bri_saved);
        EXPECT_TRUE(host.dialogs().empty());
    }
}

// Once the character that bore a name is gone from the roster (removed, or the program
// started again), the name can be given at PC NAME; saving under it then asks before the files
// saved earlier are replaced, every time until the character has saved to them.
TEST(CharacterFiles, ANameGivenOnTheSheetAsksBeforeReplacingItsFiles) {
    for (const bool restart : {false, true}) {
        SCOPED_TRACE(restart ? "started again" : "removed");
        ProgramFolderCopy folder;
        std::optional<HeadlessHost> host;
        host.emplace([] { run_program(); }, in_folder(folder.path()));
        host->run();
        save_arnvald(*host);
        if (restart) {
            host->key("q");
            host.reset();
            host.emplace([] { run_program(); }, in_folder(folder.path()));
            host->run();
        } else {
            remove_current(*host);
        }
        new_character(*host);
        ASSERT_EQ(current_slot, 1);
        name_by_click(*host, "Arnvald");
        EXPECT_EQ(name_in(1), stem("Arnvald")) << "no roster character bears the name";
        const std::map<std::string, std::string> saved = data_file_contents(folder);

        for (int attempt = 1; attempt <= 2; ++attempt) {
            host->key("s");
            EXPECT_EQ(row_text(host->last_frame(), 2, white()), "Arnvald is already saved.");
            EXPECT_EQ(row_text(host->last_frame(), 3, white()), "Replace it? (Y/N)");
            host->key("n");
            EXPECT_EQ(row_text(host->last_frame(), 10, white()), "         Not saved.");
            EXPECT_EQ(data_file_contents(folder), saved);
            EXPECT_EQ(name_in(1), stem("Arnvald")) << "a name given on the sheet stays";
            host->run_for(3.5);
        }
        host->key("s");
        host->key("y");
        EXPECT_EQ(row_text(dialog_picture(), 10, white()), "         data\\Arnvald        .pc4 saved.");
        EXPECT_EQ(read_bytes(folder.data_file(stem("Arnvald") + ".pc2")),
                  rows_as_bytes(characteristics, CHARACTERISTIC_COUNT, 1));
        host->key("s");
        EXPECT_EQ(row_text(dialog_picture(), 2, white()), "Saving ...") << "its own files now";
        EXPECT_TRUE(host->dialogs().empty());
    }
}

// A character replaces the files it was loaded from or saved to without a question, whichever
// slot it has moved to, until another character has saved to them; a character that came to
// bear a saved name any other way is asked, in whatever slot it stands.
namespace {

// Arnvald, saved from slot 1, is removed and made again; a copy is loaded from his files into
// slot 2, and the new Arnvald saves over them (Y at the question) while `gate` decides what the
// disk allows. The copy is picked.
void copy_loaded_before_another_saves(HeadlessHost& host, const FileChangeGate& gate) {
    remove_current(host);
    new_character(host);
    name_by_click(host, "Arnvald");
    load(host, "Arnvald");
    pick_roster_entry(host, 1);
    rt_host_set_file_change_gate(gate);
    host.key("s");
    host.key("y");
    rt_host_set_file_change_gate(nullptr);
    host.run_for(3);  // a failed save's message
    pick_roster_entry(host, 2);
}

// Refuses the n-th change the disk is asked for at a path ending with `ending`.
FileChangeGate refusing_change(std::string ending, int nth) {
    return [ending, nth, seen = 0](const std::string& path) mutable {
        return !path.ends_with(ending) || ++seen != nth;
    };
}

}  // namespace

TEST(CharacterFiles, OnlyTheCharacterThatOwnsItsFilesReplacesThemUnasked) {
    struct Case {
        const char* what;
        std::function<void(HeadlessHost&)> steps;  // from Arnvald saved from slot 1
        const char* saved_name;
        bool asked;
    };
    const Case cases[] = {
        {"loaded again, the copy",
         [](HeadlessHost& host) { load(host, "Arnvald"); }, "Arnvald", false},
        {"loaded again, the first",
         [](HeadlessHost& host) {
             load(host, "Arnvald");
             pick_roster_entry(host, 1);
         },
         "Arnvald", false},
        {"moved down by a removal",
         [](HeadlessHost& host) {
             new_character(host);
             save_as(host, "Brisa");
             pick_roster_entry(host, 1);
             remove_current(host);
         },
         "Brisa", false},
        {"batch saved and loaded",
         [](HeadlessHost& host) {
             host.key(rt_chr(19));
             type_line(host, "party");
             host.key(rt_chr(12));
             type_line(host, "party");
         },
         "Arnvald", false},
        {"renamed and named back",
         [](HeadlessHost& host) {
             name_by_click(host, "Brisa");
             name_by_click(host, "Arnvald");
         },
         "Arnvald", true},
        {"new in the slot of the removed owner",
         [](HeadlessHost& host) {
             remove_current(host);
             new_character(host);
             name_by_click(host, "Arnvald");
         },
         "Arnvald", true},
        {"a copy loaded before another character saved to its files",
         [](HeadlessHost& host) { copy_loaded_before_another_saves(host, nullptr); }, "Arnvald",
         true},
        {"moved into the slot of a removed owner",
         [](HeadlessHost& host) {
             new_character(host);
             save_as(host, "Brisa");
             new_character(host);
             pick_roster_entry(host, 2);
             remove_current(host);
             name_by_click(host, "Brisa");
         },
         "Brisa", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramSession session;
        HeadlessHost& host = session.host;
        save_arnvald(host);
        c.steps(host);
        ASSERT_EQ(name_in(current_slot), stem(c.saved_name));
        host.key("s");
        const std::string first_line = row_text(dialog_picture(), 2, white());
        EXPECT_EQ(first_line, c.asked ? std::string(c.saved_name) + " is already saved." : "Saving ...");
        EXPECT_TRUE(host.dialogs().empty());
    }
}

// A set copied beside the original by hand ("Backup", whose .pc1 still names Arnvald) loads
// whole from the files named, by L and by a batch, while Arnvald's own set has changed since
// the copy: the copy bears Arnvald's name but does not own his files, so its save asks first,
// and N leaves them as they were.
TEST(CharacterFiles, ACopiedSetLoadsWholeAndAsksBeforeReplacingTheOriginal) {
    const std::function<void(ProgramSession&)> loads[] = {
        [](ProgramSession& session) { load(session.host, "Backup"); },
        [](ProgramSession& session) {
            write_bytes(session.folder.path() + "/copy.btc", "\"Backup\"\r\n");
            session.host.key(rt_chr(12));
            type_line(session.host, "copy");
        },
    };
    for (const auto& load_copy : loads) {
        SCOPED_TRACE(&load_copy == &loads[0] ? "L" : "batch");
        ProgramSession session;
        HeadlessHost& host = session.host;
        save_arnvald(host);
        std::map<std::string, std::string> copy;
        for (const char* extension : {".pc1", ".pc2", ".pc3", ".pc4"})
            copy[extension] = read_bytes(file_of(session.folder, "Arnvald", extension));
        copy[".pc1"].replace(copy[".pc1"].find("Click/Homeland "), 15, "Sartar         ");
        for (const auto& [extension, bytes] : copy) write_bytes(file_of(session.folder, "Backup", extension), bytes);
        host.click(45, 8);  // STR's value
        type_line(host, "18");
        host.key("s");
        const std::map<std::string, std::string> before = data_file_contents(session.folder);
        ASSERT_NE(before.at(stem("Arnvald") + ".pc2"), copy[".pc2"]);

        load_copy(session);
        EXPECT_EQ(name_in(current_slot), stem("Arnvald"));
        EXPECT_EQ(rt_str_fixed_view(homeland_name(current_slot).text), stem("Sartar"));
        EXPECT_EQ(rows_as_bytes(characteristics, CHARACTERISTIC_COUNT, current_slot), copy[".pc2"]);
        EXPECT_EQ(rows_as_bytes(skills, SKILL_COUNT, current_slot), copy[".pc3"]);
        EXPECT_EQ(rows_as_bytes(weapons, WEAPON_COUNT, current_slot), copy[".pc4"]);

        host.key("s");
        EXPECT_EQ(row_text(dialog_picture(), 2, white()), "Arnvald is already saved.");
        host.key("n");
        host.run_for(4);
        EXPECT_EQ(data_file_contents(session.folder), before);
        EXPECT_TRUE(host.dialogs().empty());
    }
}

// A save that stops after its first file was replaced has put the saver's set in place of the
// files (whole, or complete beside them for the next load or save to finish): the copy loaded
// from them earlier no longer holds what they hold, and asks. A save that replaced nothing
// leaves the files to the copy.
TEST(CharacterFiles, AFailedSaveThatReplacedAFileTakesTheFilesFromTheirEarlierOwner) {
    struct Case {
        const char* what;
        FileChangeGate refused;
        bool asked;
    };
    const Case cases[] = {
        {"the folder's flush before any rename", refusing_change("data", 1), false},
        {"the .pc3's rename, after the .pc2's", refusing_change(".pc3", 2), true},
        {"the folder's flush after every rename", refusing_change("data", 2), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramSession session;
        HeadlessHost& host = session.host;
        save_arnvald(host);
        copy_loaded_before_another_saves(host, c.refused);
        ASSERT_EQ(host.dialogs().size(), 1u) << "the refused change";
        ASSERT_EQ(current_slot, 2);
        host.key("s");
        EXPECT_EQ(row_text(dialog_picture(), 2, white()),
                  c.asked ? "Arnvald is already saved." : "Saving ...");
    }
}

// A character saved before its weapons step, whose .pc4 is gone, loaded by a batch into a slot
// that held a stronger character and by name into a slot never used: after the same change of
// STR its weapons are the same in both.
TEST(CharacterFiles, ACharacterLoadsTheSameIntoAUsedSlotAndAFreshOne) {
    ProgramSession session;
    HeadlessHost& host = session.host;
    host.key("c");
    for (int i = 0; i < CHARACTERISTIC_COUNT; ++i) type_line(host, "18");
    new_character(host);
    save_as(host, "Arnvald");
    ASSERT_EQ(has_weapons(2), 0);
    fs::remove(file_of(session.folder, "Arnvald", ".pc4"));
    write_bytes(session.folder.path() + "/party.btc", "Arnvald\r\nArnvald\r\n");
    host.key(rt_chr(12));
    type_line(host, "party");
    load(host, "Arnvald");
    ASSERT_EQ(roster_count, 3) << "slot 1 held the strong character; slot 3 was never used";

    for (const int entry : {1, 3}) {
        pick_roster_entry(host, entry);
        host.click(45, 8);  // STR's value
        type_line(host, "16");
    }
    EXPECT_EQ(int{characteristics(STR, 1).value}, 16);
    EXPECT_EQ(int{characteristics(STR, 3).value}, 16);
    for (int16_t r = 1; r <= WEAPON_COUNT; ++r) {
        SCOPED_TRACE(rt_str_fixed_view(weapons(r, 3).name));
        EXPECT_EQ(int{weapons(r, 1).value}, int{weapons(r, 3).value});
        EXPECT_EQ(int{weapons(r, 1).category_modifier}, int{weapons(r, 3).category_modifier});
    }
}

// ---- all four files or none ----

namespace {

// The program parked in a folder of its own, saving and loading straight from the tests.
struct FileSession {
    ProgramFolderCopy folder;
    StartedProgram program{folder.path()};

    // Runs the operation to its end, through any wait for a message.
    void perform(const std::function<void()>& operation) {
        bool done = false;
        program.run([&] {
            operation();
            done = true;
        });
        for (int second = 0; second < 10 && !done; ++second) program.host().run_for(1);
        ASSERT_TRUE(done);
    }
    // Loads the files of `name` into slot 2 as the batch loader does, and gives the slot.
    std::string loaded(const std::string& name) {
        perform([&] {
            init_character_slot(2);
            rt_str_assign(character_name(2).text, name);
            roster_count = 2;
            load_character("B", 2);
            current_slot = 1;
        });
        return slot_bytes(2);
    }
    std::map<std::string, std::string> files() const { return data_file_contents(folder); }
    void put_files(const std::map<std::string, std::string>& contents) const {
        fs::remove_all(folder.path() + "/data");
        fs::create_directory(folder.path() + "/data");
        for (const auto& [file, bytes] : contents) write_bytes(folder.data_file(file), bytes);
    }
};

// Slot 1 as a character of the given strength; every file of its set depends on it. It is the
// character the files of its name were saved from, so a save replaces them unasked.
void make_character(int16_t strength) {
    current_slot = 1;
    roster_count = 1;
    init_character_slot(1);
    rt_str_assign(character_name(1).text, "Arnvald");
    owns_files(1) = 1;
    rt_str_assign(homeland_name(1).text, strength > 15 ? "Esrolia" : "Sartar");
    has_characteristics(1) = 1;
    characteristics(STR, 1).value = strength;
    skills(5, 1).value = static_cast<int16_t>(strength + 20);
    weapons(7, 1).value = static_cast<int16_t>(strength + 30);
}

}  // namespace

// A save made to fail, or stopped, at each of its file operations in turn: whatever the
// moment, what is loaded afterwards is the whole old character or the whole new one, never a
// mix; a stop between the renames is finished by the next load; the next save leaves exactly
// the four files. (The gate stands for a full disk, a refused file, or the process killed.)
TEST(CharacterFiles, EveryInterruptedSaveLeavesTheOldSetOrTheNewSetWhole) {
    FileSession session;
    session.perform([] {
        make_character(14);
        save_character();
    });
    const std::map<std::string, std::string> old_files = session.files();
    // A record file left longer by another writer keeps its tail in either set.
    const std::string pc3 = stem("Arnvald") + ".pc3";
    std::map<std::string, std::string> start_files = old_files;
    start_files[pc3] += "tail";
    const std::string old_slot = session.loaded("Arnvald");

    int operations = 0;
    session.put_files(start_files);
    rt_host_set_file_change_gate([&](const std::string&) { return ++operations > 0; });
    session.perform([] {
        make_character(18);
        save_character();
    });
    rt_host_set_file_change_gate(nullptr);
    const std::map<std::string, std::string> new_files = session.files();
    const std::string new_slot = session.loaded("Arnvald");
    ASSERT_NE(new_slot, old_slot);
    EXPECT_EQ(new_files.at(pc3).substr(SKILL_COUNT * sizeof(SkillRow)), "tail");
    ASSERT_GT(operations, 10);

    enum class Mode { only_that_one_fails, everything_from_there_fails };
    for (const Mode mode : {Mode::only_that_one_fails, Mode::everything_from_there_fails}) {
        int old_loads = 0, new_loads = 0;
        for (int n = 1; n <= operations; ++n) {
            SCOPED_TRACE(testing::Message() << (mode == Mode::only_that_one_fails ? "only" : "from")
                                            << " operation " << n);
            session.put_files(start_files);
            int count = 0;
            rt_host_set_file_change_gate([&](const std::string&) {
                ++count;
                return mode == Mode::only_that_one_fails ? count != n : count < n;
            });
            session.perform([] { save_character(); });
            rt_host_set_file_change_gate(nullptr);
            const bool said_saved =
                row_text(dialog_picture(), 10, white()).find(" saved.") != std::string::npos;
            const bool left_half_renamed = data_files(session.folder).count(stem("Arnvald") + ".complete~") == 1;

            const std::string loaded = session.loaded("Arnvald");
            ASSERT_TRUE(loaded == old_slot || loaded == new_slot) << "a mix was loaded";
            // Only the marker's removal may fail after the whole new set is in place.
            EXPECT_EQ(said_saved, n == operations) << "a failed save never says saved";
            ++(loaded == new_slot ? new_loads : old_loads);
            const std::map<std::string, std::string> after_load = session.files();
            if (left_half_renamed) {
                EXPECT_EQ(loaded, new_slot);
                EXPECT_EQ(after_load, new_files) << "the load finished the renames";
            }
            if (loaded == old_slot) {
                EXPECT_EQ(after_load.at(pc3), start_files.at(pc3));
            }

            session.perform([] { save_character(); });
            EXPECT_EQ(session.files(), new_files) << "the next save leaves exactly the four files";
        }
        EXPECT_GT(old_loads, 0);
        EXPECT_GT(new_loads, 0);
    }
}

// " saved." is shown only once the set is on the disk: the data folder is flushed once the
// complete temporaries stand beside the old set, and again after the renames. A flush the disk
// refuses fails the save; what loads afterwards is the old set, or the new one when every rename
// was done.
TEST(CharacterFiles, ASaveSaysSavedOnlyOnceTheDataFolderIsFlushed) {
    struct Case {
        int refused_flush;  // of the data folder, counted from 1
        bool new_set_loads;
    };
    for (const Case c : {Case{1, false}, Case{2, true}}) {
        SCOPED_TRACE(c.refused_flush);
        FileSession session;
        session.perform([] {
            make_character(14);
            save_character();
        });
        const std::string old_slot = session.loaded("Arnvald");
        rt_host_set_file_change_gate(refusing_change("data", c.refused_flush));
        session.perform([] {
            make_character(18);
            save_character();
        });
        rt_host_set_file_change_gate(nullptr);
        EXPECT_EQ(row_text(dialog_picture(), 10, white()), "         Save failed.");
        EXPECT_EQ(session.program.host().dialogs().size(), 1u);
        EXPECT_EQ(session.loaded("Arnvald") != old_slot, c.new_set_loads);
    }
}

// ---- files that may not be changed ----

namespace {

// A character whose .pc2-.pc4 may not be changed loads whole and without a dialog; saving over
// them fails, says so, and leaves every file as it was.
void check_unchangeable_record_files(const std::function<void(ProgramSession&)>& protect) {
    ProgramSession session;
    HeadlessHost& host = session.host;
    enter_worked_example(host);
    save_as(host, "Arnvald");
    const std::map<std::string, std::string> saved = data_file_contents(session.folder);
    protect(session);

    load(host, "Arnvald");
    ASSERT_EQ(roster_count, 2);
    EXPECT_EQ(slot_bytes(2), slot_bytes(1));
    EXPECT_TRUE(host.dialogs().empty());

    skills(5, 2).value = 77;
    host.key("s");
    EXPECT_EQ(row_text(host.last_frame(), 10, white()), "         Save failed.");
    EXPECT_EQ(host.dialogs().size(), 1u);
    for (const auto& [file, bytes] : saved) EXPECT_EQ(read_bytes(session.folder.data_file(file)), bytes) << file;
    EXPECT_EQ(data_files(session.folder), set_of("Arnvald"));
}

bool is_record_file(const std::string& path) {
    const std::string extension = path.substr(path.size() - 4);
    return extension == ".pc2" || extension == ".pc3" || extension == ".pc4";
}

}  // namespace

// The runtime's gate refuses every change to the record files, which binds root as well: a
// load that opened them for writing would fail.
TEST(CharacterFiles, RecordFilesThatMayNotChangeLoadWhole) {
    check_unchangeable_record_files([](ProgramSession&) {
        rt_host_set_file_change_gate([](const std::string& path) { return !is_record_file(path); });
    });
}

// The same with the files' own permissions, as a backup copy or another user's files have them.
TEST(CharacterFiles, ReadOnlyRecordFilesLoadWhole) {
    std::optional<UnprivilegedUser> player;
    check_unchangeable_record_files([&](ProgramSession& session) {
        player.emplace(session.folder.path());
        for (const char* extension : {".pc2", ".pc3", ".pc4"})
            fs::permissions(file_of(session.folder, "Arnvald", extension),
                            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    });
}

// ---- a save stopped between its renames, in a folder that may not change ----

namespace {

// Arnvald saved, then saved again with every one of his files changed; and the slot his new set
// loads as once it stands whole in place.
struct TwoSets {
    std::map<std::string, std::string> old_files, new_files;
    std::string new_slot;
};

TwoSets arnvald_saved_twice() {
    ProgramSession session;
    HeadlessHost& host = session.host;
    enter_worked_example(host);
    save_as(host, "Arnvald");
    TwoSets sets;
    sets.old_files = data_file_contents(session.folder);
    rt_str_assign(homeland_name(1).text, "Esrolia");
    characteristics(STR, 1).value = 18;
    skills(5, 1).value = 77;
    weapons(7, 1).value = 40;
    host.key("s");
    sets.new_files = data_file_contents(session.folder);
    load(host, "Arnvald");
    sets.new_slot = slot_bytes(2);
    return sets;
}

// The data folder as a save leaves it when it stops after `renamed` of its renames: the files
// renamed so far hold the new set, each other file the old one beside the new set's temporary,
// and the marker calls the temporaries complete.
std::map<std::string, std::string> stopped_between_renames(const TwoSets& sets, int renamed) {
    const char* const rename_order[] = {".pc2", ".pc3", ".pc4", ".pc1"};
    std::map<std::string, std::string> files;
    for (int i = 0; i < 4; ++i) {
        const std::string file = stem("Arnvald") + rename_order[i];
        files[file] = (i < renamed ? sets.new_files : sets.old_files).at(file);
        if (i >= renamed) files[file + "~"] = sets.new_files.at(file);
    }
    files[stem("Arnvald") + ".complete~"] = "";
    return files;
}

}  // namespace

// A copied data folder, or one on a read-only medium, refuses the renames that would finish the
// save: the load reads the new set from where it stands, whole, without an error dialog, and
// changes no file. Loading by name and loading a batch read it alike.
TEST(CharacterFiles, ASaveStoppedBetweenItsRenamesLoadsWholeFromAReadOnlyFolder) {
    const TwoSets sets = arnvald_saved_twice();
    ASSERT_EQ(sets.new_files.size(), 4u);
    for (const auto& [file, bytes] : sets.new_files)
        ASSERT_NE(bytes, sets.old_files.at(file)) << file;
    struct Case {
        int renamed;
        bool batch;
    };
    for (const Case c : {Case{0, false}, Case{1, false}, Case{2, false}, Case{3, false},
                         Case{4, false}, Case{1, true}}) {
        SCOPED_TRACE(testing::Message() << c.renamed << " renamed"
                                        << (c.batch ? ", batch load" : ""));
        ProgramSession session;
        HeadlessHost& host = session.host;
        const std::map<std::string, std::string> stopped = stopped_between_renames(sets, c.renamed);
        for (const auto& [file, bytes] : stopped)
            write_bytes(session.folder.data_file(file), bytes);
        write_bytes(session.folder.path() + "/party.btc", "\"" + stem("Arnvald") + "\"\r\n");
        const std::string data = session.folder.path() + "/data";
        const UnprivilegedUser player(session.folder.path());
        fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec);

        if (c.batch) {
            host.key("\x0c");
            type_line(host, "party");
        } else {
            load(host, "Arnvald");
        }

        EXPECT_EQ(roster_count, 1);
        EXPECT_EQ(slot_bytes(1), sets.new_slot) << "the new set, whole";
        EXPECT_TRUE(host.dialogs().empty()) << host.dialogs().front().title << ": "
                                            << host.dialogs().front().text;
        EXPECT_EQ(data_file_contents(session.folder), stopped);
        fs::permissions(data, fs::perms::owner_all);
    }
}

// ---- damaged files ----

// A damaged .pc3 and .pc4 whose rows point outside the tables: those rows load as the blank
// character's rows and the rest as saved; the weapon editor then opens and leaves without a
// single error dialog.
TEST(CharacterFiles, RowsPointingOutsideTheTablesLoadAsBlankRows) {
    FileSession session;
    session.perform([] {
        make_character(14);
        has_weapons(1) = 1;
        weapons(7, 1).bonus_count = 1;
        weapons(8, 1).bonus_count = 1;
        save_character();
        init_character_slot(9);  // the blank character, to compare with
    });
    const auto damage = [&](const char* extension, int row, size_t record_length, size_t field, int16_t value) {
        const std::string path = file_of(session.folder, "Arnvald", extension);
        std::string bytes = read_bytes(path);
        std::memcpy(&bytes[static_cast<size_t>(row - 1) * record_length + field], &value, sizeof value);
        write_bytes(path, bytes);
    };
    damage(".pc3", 10, sizeof(SkillRow), offsetof(SkillRow, id), 999);
    damage(".pc4", 7, sizeof(WeaponRow), offsetof(WeaponRow, skill_id), 500);
    damage(".pc4", 8, sizeof(WeaponRow), offsetof(WeaponRow, id), -3);
    damage(".pc4", 9, sizeof(WeaponRow), offsetof(WeaponRow, skill_id), -1);
    session.loaded("Arnvald");

    const auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    for (int16_t r = 1; r <= SKILL_COUNT - 1; ++r)
        EXPECT_TRUE(same(skills(r, 2), skills(r, r == 10 ? 9 : 1))) << "skill row " << r;
    for (int16_t r = 1; r <= WEAPON_COUNT; ++r)
        EXPECT_TRUE(same(weapons(r, 2), weapons(r, r >= 7 && r <= 9 ? 9 : 1))) << "weapon row " << r;

    bool left = false;
    session.program.run([&] {
        current_slot = 2;
        show_character_sheet(2);
        left = true;
    });
    session.program.host().run_for(2);
    session.program.host().key("q");
    EXPECT_TRUE(left);
    EXPECT_TRUE(session.program.host().dialogs().empty());
}

// ---- what lies at the name of a save's temporary ----

namespace {

enum class Leftover { link_outside, dangling_link, named_pipe, socket, folder };

// Puts the leftover at `path`. Both links point to `outside`, which only the first finds there.
void put_leftover(Leftover leftover, const std::string& path, const std::string& outside) {
    if (leftover == Leftover::link_outside) write_bytes(outside, "not Arnvald's");
    if (leftover == Leftover::link_outside || leftover == Leftover::dangling_link)
        fs::create_symlink(outside, path);
    if (leftover == Leftover::named_pipe) {
        ASSERT_EQ(mkfifo(path.c_str(), 0666), 0);
    }
    if (leftover == Leftover::folder) fs::create_directory(path);
    if (leftover != Leftover::socket) return;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int bound = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_EQ(bind(bound, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    close(bound);
}

// While alive, a program that waits to open the named pipe at `path` for writing is let go after
// ten seconds (the pipe's other end is opened), so that such a wait fails the test instead of
// hanging it.
class PipeWatchdog {
public:
    explicit PipeWatchdog(const std::string& path) : thread_([this, path] { watch(path); }) {}
    ~PipeWatchdog() {
        {
            const std::lock_guard lock(mutex_);
            stopped_ = true;
        }
        wake_.notify_one();
        thread_.join();
        if (reader_ >= 0) close(reader_);
    }
    PipeWatchdog(const PipeWatchdog&) = delete;
    PipeWatchdog& operator=(const PipeWatchdog&) = delete;
    bool fired() {
        const std::lock_guard lock(mutex_);
        return reader_ >= 0;
    }

private:
    void watch(const std::string& path) {
        std::unique_lock lock(mutex_);
        if (wake_.wait_for(lock, std::chrono::seconds(10), [this] { return stopped_; })) return;
        struct stat info {};
        if (lstat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode))
            reader_ = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);  // kept open: no SIGPIPE
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopped_ = false;
    int reader_ = -1;
    std::thread thread_;
};

// A temporary's name, in the program's folder, and whether a batch save (Ctrl+S "party") or
// Arnvald's own save (S) writes it.
struct TemporaryName {
    const char* what;
    std::string path;
    bool batch;
};

const std::string OLD_LIST = "\"Old            \"\r\n";

// Arnvald saved, a batch file listing another, and the leftover at the temporary's name; then
// Arnvald, changed, is saved again, by himself or in the batch.
void check_save_over_leftover(const TemporaryName& name, Leftover leftover) {
    ProgramSession session;
    HeadlessHost& host = session.host;
    enter_worked_example(host);
    save_as(host, "Arnvald");
    const std::string list = session.folder.path() + "/party.btc";
    write_bytes(list, OLD_LIST);
    const std::map<std::string, std::string> old_set = data_file_contents(session.folder);
    skills(5, 1).value = 77;  // the new set differs from the old
    const std::string at = session.folder.path() + "/" + name.path;
    const std::string outside = session.folder.path() + "/outside";
    put_leftover(leftover, at, outside);
    std::optional<PipeWatchdog> watchdog;
    if (leftover == Leftover::named_pipe) watchdog.emplace(at);

    if (name.batch) {
        host.key("\x13");
        type_line(host, "party");
    } else {
        host.key("s");
    }

    if (watchdog) {
        EXPECT_FALSE(watchdog->fired()) << "the save waited on the pipe";
    }
    watchdog.reset();
    if (leftover == Leftover::link_outside) {
        EXPECT_EQ(read_bytes(outside), "not Arnvald's");
    } else {
        EXPECT_FALSE(fs::exists(outside));
    }
    // What stands at a leftover's name is never read: a pipe would wait for a writer.
    const auto bytes_of = [&](const std::string& file) { return read_bytes(session.folder.data_file(file)); };
    if (leftover == Leftover::folder) {
        ASSERT_EQ(host.dialogs().size(), 1u);
        EXPECT_TRUE(fs::is_directory(at));
        std::set<std::string> names = set_of("Arnvald");
        if (!name.batch) names.insert(fs::path(at).filename().string());
        EXPECT_EQ(data_files(session.folder), names) << "no temporary is left";
        for (const auto& [file, bytes] : old_set) EXPECT_EQ(bytes_of(file), bytes) << file;
        EXPECT_EQ(read_bytes(list), OLD_LIST);
        return;
    }
    EXPECT_TRUE(host.dialogs().empty());
    ASSERT_EQ(data_files(session.folder), set_of("Arnvald"));
    EXPECT_EQ(bytes_of(stem("Arnvald") + ".pc1"), ARNVALD_PC1);
    EXPECT_EQ(bytes_of(stem("Arnvald") + ".pc2"), rows_as_bytes(characteristics, CHARACTERISTIC_COUNT, 1));
    EXPECT_EQ(bytes_of(stem("Arnvald") + ".pc3"), rows_as_bytes(skills, SKILL_COUNT, 1));
    EXPECT_EQ(bytes_of(stem("Arnvald") + ".pc4"), rows_as_bytes(weapons, WEAPON_COUNT, 1));
    EXPECT_NE(bytes_of(stem("Arnvald") + ".pc3"), old_set.at(stem("Arnvald") + ".pc3"));
    EXPECT_EQ(read_bytes(list), name.batch ? "\"" + stem("Arnvald") + "\"\r\n" : OLD_LIST);
    EXPECT_FALSE(fs::exists(fs::symlink_status(list + "~")));
}

}  // namespace

// Whatever lies at the name of a temporary of Arnvald's save or of the batch file's is not
// written through: a link, pipe or socket there is replaced by a new file, so nothing is written
// outside the folder, the program never waits on a pipe, and the set and the list on disk are
// the new ones, whole. A folder there stops the save with the error dialog, and nothing is
// replaced.
TEST(CharacterFiles, WhatLiesAtATemporarysNameIsNeverWrittenThrough) {
    const TemporaryName names[] = {
        {"the .pc1's temporary", "data/" + stem("Arnvald") + ".pc1~", false},
        {"a record file's temporary", "data/" + stem("Arnvald") + ".pc3~", false},
        {"the completion marker", "data/" + stem("Arnvald") + ".complete~", false},
        {"the batch file's temporary", "party.btc~", true},
    };
    const std::pair<const char*, Leftover> leftovers[] = {
        {"a link pointing outside", Leftover::link_outside},
        {"a dangling link", Leftover::dangling_link},
        {"a named pipe", Leftover::named_pipe},
        {"a socket", Leftover::socket},
        {"a folder", Leftover::folder},
    };
    for (const TemporaryName& name : names) {
        for (const auto& [what, leftover] : leftovers) {
            SCOPED_TRACE(testing::Message() << what << " at " << name.what);
            check_save_over_leftover(name, leftover);
        }
    }
}

// A load finishes an interrupted save only from files the save made: a temporary that is a link
// is never put in place, and a marker that is a link marks nothing complete. Either way the
// saved set stays as it was and nothing outside the folder is read into it.
TEST(CharacterFiles, AnInterruptedSaveIsFinishedOnlyFromItsOwnFiles) {
    struct Case {
        const char* what;
        const char* linked;  // the name that is a link to a file outside
        const char* made;    // the name the save made, as a file
    };
    const Case cases[] = {
        {"a temporary that is a link", ".pc1~", ".complete~"},
        {"a marker that is a link", ".complete~", ".pc2~"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramSession session;
        HeadlessHost& host = session.host;
        enter_worked_example(host);
        save_as(host, "Arnvald");
        const std::map<std::string, std::string> saved = data_file_contents(session.folder);
        const std::string outside = session.folder.path() + "/outside";
        const std::string outsider = "2,0,0,\"Arnvald        \",\"Outside        \",\"Outside        \",1,0\r\n";
        write_bytes(outside, outsider);
        fs::create_symlink(outside, file_of(session.folder, "Arnvald", c.linked));
        write_bytes(file_of(session.folder, "Arnvald", c.made), std::string(182, 'x'));

        load(host, "Arnvald");

        ASSERT_EQ(roster_count, 2);
        EXPECT_EQ(slot_bytes(2), slot_bytes(1));
        for (const auto& [file, bytes] : saved) {
            EXPECT_FALSE(fs::is_symlink(session.folder.data_file(file))) << file;
            EXPECT_EQ(read_bytes(session.folder.data_file(file)), bytes) << file;
        }
        EXPECT_EQ(read_bytes(outside), outsider);
    }
}
