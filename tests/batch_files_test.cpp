// Batch files: the whole roster saved as a list of names plus each character's own files, and
// such a list loaded back over the roster, in a private copy of the program folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "console/rt.h"
#include "core/category_modifiers.h"
#include "core/derived_attributes.h"
#include "core/roster.h"
#include "core/state.h"
#include "screens/batch_files.h"
#include "support/file_bytes.h"
#include "support/program_session.h"
#include "support/screen_cells.h"
#include "support/session_roster.h"
#include "support/slot_bytes.h"
#include "support/started_program.h"
#include "support/unprivileged_user.h"

namespace fs = std::filesystem;

namespace {

std::string stem(const std::string& name) { return name + std::string(15 - name.size(), ' '); }

// Appended: "\"" + stem(name) trips GCC 12's -Wrestrict at -O3.
std::string quoted_line(const std::string& name) {
    return std::string("\"").append(stem(name)).append("\"\r\n");
}

std::set<std::string> files_of(const std::vector<std::string>& names) {
    std::set<std::string> files;
    for (const std::string& name : names)
        for (const char* extension : {".pc1", ".pc2", ".pc3", ".pc4"})
            files.insert("data/" + stem(name) + extension);
    return files;
}

std::string name_in(int16_t slot) { return rt_str_fixed_view(character_name(slot).text); }

std::vector<std::string> roster_names() {
    std::vector<std::string> names;
    for (int16_t slot = 1; slot <= roster_count; ++slot) names.push_back(rt_rtrim(name_in(slot)));
    return names;
}

// Text row `row` as the player reads it, trailing blanks removed. The batch screens print in
// the colour the dialog screen has: a fresh image's white, or the white the dialogs leave.
std::string row_text(const Frame& frame, int row) {
    const auto lines = read_screen_text(frame, {rt_rgb32(255, 255, 255), palette[15]});
    return rt_rtrim(text_at(lines, row, 1, frame.width / 8));
}

// The program started in a folder of its own, with an empty data folder.
struct BatchSession {
    ProgramFolderCopy folder;
    StartedProgram program{folder.path()};

    HeadlessHost& host() { return program.host(); }
    std::string file(const std::string& relative) const { return folder.path() + "/" + relative; }

    // Starts the operation; it shows its screen and waits for the batch name.
    void start(void (*operation)(), bool& done) {
        done = false;
        program.run([operation, &done] {
            operation();
            done = true;
        });
    }
    // Lets a started operation run to its end, through any waits for missing characters.
    void finish(const bool& done) {
        for (int second = 0; second < 300 && !done && !host().ended(); ++second) host().run_for(1);
        EXPECT_TRUE(done) << "the operation did not end";
    }
    // The whole operation with the batch name and any further lines typed.
    void perform(void (*operation)(), const std::string& batch_name,
                 const std::vector<std::string>& more_lines = {}) {
        bool done = false;
        start(operation, done);
        type_line(host(), batch_name);
        for (const std::string& line : more_lines) type_line(host(), line);
        finish(done);
    }
    // A .pc1 alone is a character: its record files are created empty when it is loaded.
    void write_character(const std::string& name) const {
        write_bytes(folder.data_file(stem(name) + ".pc1"),
                    "2,0,0,\"" + stem(name) + "\",\"Click/Homeland \",\"Click/Occupatio\",1,0\r\n");
    }
};

// Slots roster_count + 1 .. count become characters "PC n" that differ in their
// characteristics, with their derived values and modifiers computed.
void make_roster(int16_t count) {
    const int16_t first = static_cast<int16_t>(roster_count + 1);
    place_characters(count);
    for (int16_t slot = first; slot <= count; ++slot) {
        for (int16_t r = 1; r <= CHARACTERISTIC_COUNT; ++r)
            characteristics(r, slot).value = static_cast<int16_t>(6 + (slot + r) % 13);
        compute_derived_attributes(slot);
        compute_category_modifiers(slot);
    }
}

}  // namespace

// ---- saving ----

// The batch file lists the roster in slot order, each name quoted with its blanks; every
// character has its four files; the current character stays current. The typed name is used
// as it stands, folder part and empty name included.
TEST(BatchFiles, SavingListsTheRosterAndSavesEveryCharacter) {
    struct Case {
        int16_t roster, current;
        const char* typed;
        const char* batch_file;
    };
    const Case cases[] = {
        {3, 2, "party", "party.btc"},
        {0, 1, "nobody", "nobody.btc"},
        {12, 11, "data\\big", "data/big.btc"},
        {1, 1, "", ".btc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.batch_file);
        BatchSession session;
        make_roster(c.roster);
        current_slot = c.current;
        bool done = false;
        session.start(save_batch, done);
        const Frame& asking = session.host().last_frame();
        EXPECT_EQ(row_text(asking, 1), "              BATCH SAVE");
        EXPECT_EQ(row_text(asking, 3), "Name for the batch: _");
        type_line(session.host(), c.typed);
        session.finish(done);

        std::string listed;
        std::vector<std::string> names;
        for (int16_t slot = 1; slot <= c.roster; ++slot) {
            names.push_back(placed_name(slot));
            listed += quoted_line(placed_name(slot));
        }
        EXPECT_EQ(read_bytes(session.file(c.batch_file)), listed);
        std::set<std::string> data = files_of(names);
        if (std::string(c.batch_file).rfind("data/", 0) == 0) data.insert(c.batch_file);
        std::set<std::string> written = tree_of(session.file("data"));
        std::set<std::string> expected;
        for (const std::string& path : data) expected.insert(path.substr(5));
        EXPECT_EQ(written, expected);
        EXPECT_EQ(current_slot, c.current);
        EXPECT_EQ(roster_count, c.roster);
        EXPECT_TRUE(session.host().dialogs().empty());
    }
}

// A character that still has the placeholder name is asked for one when its files are saved,
// and the batch lists it under that name.
TEST(BatchFiles, AnUnnamedCharacterIsListedUnderTheNameItIsSavedWith) {
    BatchSession session;
    make_roster(3);
    rt_str_assign(character_name(2).text, "Click/Name");
    current_slot = 3;
    bool done = false;
    session.start(save_batch, done);
    type_line(session.host(), "party");
    EXPECT_EQ(row_text(session.host().last_frame(), 3), "       Input name of character");
    type_line(session.host(), "Brisa");
    session.finish(done);

    EXPECT_EQ(read_bytes(session.file("party.btc")),
              quoted_line("PC 1") + quoted_line("Brisa") + quoted_line("PC 3"));
    EXPECT_EQ(tree_of(session.file("data")).size(), 12u);
    EXPECT_TRUE(fs::exists(session.folder.data_file(stem("Brisa") + ".pc1")));
    EXPECT_EQ(name_in(2), stem("Brisa"));
    EXPECT_EQ(current_slot, 3);
}

// Two roster characters of one name would be saved into one set of files: nothing at all is
// written, and the player is told which name for three seconds or until a key. Characters still
// unnamed do not count, as each is asked for a name when saved.
TEST(BatchFiles, ASharedNameStopsTheBatchBeforeAnythingIsWritten) {
    BatchSession session;
    make_roster(4);
    rt_str_assign(character_name(2).text, "Click/Name");
    rt_str_assign(character_name(3).text, "Click/Name");
    rt_str_assign(character_name(4).text, "PC 1");
    current_slot = 2;
    const std::set<std::string> before = tree_of(session.folder.path());
    bool done = false;
    session.start(save_batch, done);

    const Frame& told = session.host().last_frame();
    EXPECT_EQ(row_text(told, 1), "              BATCH SAVE");
    EXPECT_EQ(row_text(told, 3), "Two characters are named PC 1.");
    EXPECT_EQ(row_text(told, 4), "Rename one and save the roster again.");
    session.host().run_for(2.5);
    EXPECT_FALSE(done) << "the message stays for three seconds";
    session.host().run_for(1);
    EXPECT_TRUE(done);
    EXPECT_EQ(tree_of(session.folder.path()), before);
    EXPECT_EQ(current_slot, 2);
    EXPECT_TRUE(session.host().dialogs().empty());
}

// A character whose save does not happen is passed over and not listed; the others are saved
// and listed, and the batch ends by saying how many of the roster were saved.
TEST(BatchFiles, OnlyTheCharactersSavedAreListed) {
    enum class Stop { no_to_replace, failed_save };
    struct Case {
        const char* what;
        Stop stop;
        std::vector<std::string> typed;  // after the batch name
        size_t dialogs;
    };
    const Case cases[] = {
        {"No at the Replace question", Stop::no_to_replace, {}, 0},
        {"a failed save", Stop::failed_save, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BatchSession session;
        make_roster(2);
        current_slot = 2;
        if (c.stop == Stop::no_to_replace) session.write_character("PC 1");
        if (c.stop == Stop::failed_save) fs::create_directory(session.folder.data_file(stem("PC 1") + ".pc2"));
        const std::set<std::string> data_before = tree_of(session.file("data"));
        bool done = false;
        session.start(save_batch, done);
        type_line(session.host(), "party");
        for (const std::string& line : c.typed) type_line(session.host(), line);
        if (c.stop == Stop::no_to_replace) session.host().key("n");
        session.finish(done);

        EXPECT_EQ(read_bytes(session.file("party.btc")), quoted_line("PC 2"));
        std::set<std::string> data_after = data_before;
        for (const std::string& file : files_of({"PC 2"})) data_after.insert(file.substr(5));
        EXPECT_EQ(tree_of(session.file("data")), data_after) << "slot 1 is saved nowhere";
        EXPECT_EQ(name_in(1), stem("PC 1"));
        EXPECT_EQ(row_text(image_frame(dialog_screen), 3), "1 of 2 characters saved.");
        EXPECT_EQ(current_slot, 2);
        EXPECT_EQ(session.host().dialogs().size(), c.dialogs);
    }
}

// Slot 1, unnamed, is given the name slot 2 bears: the name is refused and asked for again at
// once, and the batch goes on with the name typed then; nothing typed after the refusal is lost
// to a message.
TEST(BatchFiles, ARefusedNameIsAskedForAgainAndTheBatchGoesOn) {
    BatchSession session;
    make_roster(2);
    rt_str_assign(character_name(1).text, "Click/Name");
    bool done = false;
    session.start(save_batch, done);
    type_line(session.host(), "party");
    type_line(session.host(), "PC 2");
    session.host().run_for(5);
    const Frame refused = image_frame(dialog_screen);
    EXPECT_EQ(row_text(refused, 6), "PC 2 is in the roster.");
    EXPECT_EQ(row_text(refused, 7), "Choose another name.");
    EXPECT_FALSE(done);
    type_line(session.host(), "Freya");
    session.finish(done);

    EXPECT_EQ(read_bytes(session.file("party.btc")), quoted_line("Freya") + quoted_line("PC 2"));
    std::set<std::string> saved;
    for (const std::string& file : files_of({"Freya", "PC 2"})) saved.insert(file.substr(5));
    EXPECT_EQ(tree_of(session.file("data")), saved);
    EXPECT_EQ(roster_names(), (std::vector<std::string>{"Freya", "PC 2"}));
    EXPECT_TRUE(session.host().dialogs().empty());
}

// A batch save stopped part way, by the window closed at a character's name question or by No
// at the error dialog of a failed save, leaves the batch file as it was and no list beside it;
// so does one that could save no character at all (here: no data folder), which says so, and
// one of an empty roster.
TEST(BatchFiles, ABatchStoppedPartWayOrSavingNothingLeavesTheOldBatchFile) {
    enum class Stop { window_closed, no_at_error, nothing_saved, empty_roster };
    for (const Stop stop : {Stop::window_closed, Stop::no_at_error, Stop::nothing_saved, Stop::empty_roster}) {
        SCOPED_TRACE(static_cast<int>(stop));
        BatchSession session;
        if (stop != Stop::empty_roster) make_roster(3);
        const std::string old_list = quoted_line("Old 1") + quoted_line("Old 2");
        write_bytes(session.file("party.btc"), old_list);
        if (stop == Stop::window_closed) rt_str_assign(character_name(2).text, "Click/Name");
        if (stop == Stop::no_at_error) {
            fs::create_directory(session.folder.data_file(stem("PC 2") + ".pc2"));
            session.host().answer_next_error(DialogAnswer::no);
        }
        if (stop == Stop::nothing_saved) fs::remove_all(session.file("data"));
        bool done = false;
        session.start(save_batch, done);
        type_line(session.host(), "party");
        if (stop == Stop::window_closed) {
            session.host().request_stop();
            session.host().run();
        }
        if (stop == Stop::nothing_saved) {
            session.finish(done);
            EXPECT_EQ(row_text(image_frame(dialog_screen), 3), "0 of 3 characters saved.");
            EXPECT_EQ(session.host().dialogs().size(), 3u);
        } else if (stop == Stop::empty_roster) {
            session.finish(done);
            EXPECT_TRUE(session.host().dialogs().empty());
        } else {
            EXPECT_TRUE(session.host().ended());
            EXPECT_FALSE(done);
            EXPECT_TRUE(fs::exists(session.folder.data_file(stem("PC 1") + ".pc1"))) << "slot 1 was saved";
        }
        EXPECT_EQ(read_bytes(session.file("party.btc")), old_list);
        EXPECT_FALSE(fs::exists(session.file("party.btc~"))) << "the list unused or stopped is removed";
    }
}

// A batch save made to fail, or stopped, at its file operations in turn (the gate stands for a
// full disk, a refused file or the process killed): the batch file is the old list, or a whole
// list, in slot order, of characters whose sets are all there; never a list cut short, and never
// an empty one over the old list. The list's own operations are all tried, and of each
// character file the first and the last (the single save's test tries every one between).
TEST(BatchFiles, EveryInterruptedBatchSaveLeavesAWholeBatchFile) {
    BatchSession session;
    make_roster(2);
    const std::string old_list = quoted_line("Old");
    const std::string new_list = quoted_line("PC 1") + quoted_line("PC 2");
    const auto start_again = [&] {
        fs::remove_all(session.file("data"));
        fs::create_directory(session.file("data"));
        write_bytes(session.file("party.btc"), old_list);
    };
    std::vector<std::string> paths;
    start_again();
    rt_host_set_file_change_gate([&](const std::string& path) {
        paths.push_back(path);
        return true;
    });
    session.perform(save_batch, "party");
    rt_host_set_file_change_gate(nullptr);
    ASSERT_EQ(read_bytes(session.file("party.btc")), new_list);
    EXPECT_EQ(paths.back(), ".") << "the batch file's folder is flushed after the rename";
    std::vector<int> tried;
    for (size_t i = 0; i < paths.size(); ++i) {
        const bool first = i == 0 || paths[i - 1] != paths[i];
        const bool last = i + 1 == paths.size() || paths[i + 1] != paths[i];
        if (first || last || paths[i].rfind("data/", 0) != 0) tried.push_back(static_cast<int>(i) + 1);
    }

    const std::set<std::string> whole_lists = {old_list, new_list, quoted_line("PC 1"), quoted_line("PC 2")};
    enum class Mode { only_that_one_fails, everything_from_there_fails };
    for (const Mode mode : {Mode::only_that_one_fails, Mode::everything_from_there_fails}) {
        bool old_seen = false;
        for (const int n : tried) {
            SCOPED_TRACE(testing::Message() << (mode == Mode::only_that_one_fails ? "only" : "from")
                                            << " operation " << n << " on " << paths[static_cast<size_t>(n - 1)]);
            start_again();
            int count = 0;
            rt_host_set_file_change_gate([&](const std::string&) {
                ++count;
                return mode == Mode::only_that_one_fails ? count != n : count < n;
            });
            session.perform(save_batch, "party");
            rt_host_set_file_change_gate(nullptr);
            const std::string list = read_bytes(session.file("party.btc"));
            ASSERT_EQ(whole_lists.count(list), 1u) << list;
            if (mode == Mode::only_that_one_fails) {
                EXPECT_FALSE(fs::exists(session.file("party.btc~"))) << "a list not put in place is removed";
            }
            old_seen = old_seen || list == old_list;
            for (const char* name : {"PC 1", "PC 2"}) {
                const bool set_there = fs::exists(session.folder.data_file(stem(name) + ".pc1")) ||
                                       fs::exists(session.folder.data_file(stem(name) + ".complete~"));
                const bool listed = list.find(stem(name)) != std::string::npos;
                EXPECT_TRUE(set_there || !listed) << name << " is listed without its files";
            }
        }
        EXPECT_TRUE(old_seen);
    }
}

// No at the error dialog of any change the batch save makes to the batch file or its list (the
// check that it may be written, the list's creation, a line, its flush, the rename) ends the
// program: the old batch file stays, and no list is left beside it.
TEST(BatchFiles, NoAtAnErrorOfTheListsOwnChangesLeavesTheOldBatchFileAlone) {
    const std::string old_list = quoted_line("Old");
    std::vector<std::string> paths;
    {
        BatchSession session;
        make_roster(2);
        write_bytes(session.file("party.btc"), old_list);
        rt_host_set_file_change_gate([&](const std::string& path) {
            paths.push_back(path);
            return true;
        });
        session.perform(save_batch, "party");
        rt_host_set_file_change_gate(nullptr);
    }
    int tried = 0;
    for (size_t n = 1; n <= paths.size(); ++n) {
        if (paths[n - 1].rfind("party.btc", 0) != 0) continue;
        SCOPED_TRACE(testing::Message() << "operation " << n << " on " << paths[n - 1]);
        ++tried;
        BatchSession session;
        make_roster(2);
        write_bytes(session.file("party.btc"), old_list);
        size_t count = 0;
        rt_host_set_file_change_gate([&](const std::string&) { return ++count != n; });
        session.host().answer_next_error(DialogAnswer::no);
        bool done = false;
        session.start(save_batch, done);
        type_line(session.host(), "party");
        for (int second = 0; second < 30 && !session.host().ended(); ++second) session.host().run_for(1);
        rt_host_set_file_change_gate(nullptr);
        EXPECT_TRUE(session.host().ended());
        EXPECT_EQ(read_bytes(session.file("party.btc")), old_list);
        EXPECT_FALSE(fs::exists(session.file("party.btc~")));
    }
    EXPECT_GE(tried, 5) << "the check, the list's creation, its two lines, its flush and the rename";
}

// ---- loading ----

// A batch of three saved and loaded over a roster of twelve: the roster is the three again,
// each exactly as saved and with its derived values computed, the last one current. The
// tables keep their length.
TEST(BatchFiles, ALoadedBatchReplacesTheRoster) {
    BatchSession session;
    make_roster(3);
    session.perform(save_batch, "party");
    std::vector<std::string> saved;
    for (int16_t slot = 1; slot <= 3; ++slot) saved.push_back(slot_bytes(slot));

    make_roster(12);
    for (int16_t slot = 1; slot <= 3; ++slot) {
        rt_str_assign(character_name(slot).text, "Other");
        characteristics(3, slot).value = 18;
        compute_derived_attributes(slot);
        compute_category_modifiers(slot);
    }
    current_slot = 7;
    bool done = false;
    session.start(load_batch, done);
    const Frame& asking = session.host().last_frame();
    EXPECT_EQ(row_text(asking, 1), "              BATCH LOAD");
    EXPECT_EQ(row_text(asking, 3), "Input batch name: _");
    type_line(session.host(), "party");
    session.finish(done);

    EXPECT_EQ(roster_count, 3);
    EXPECT_EQ(current_slot, 3);
    for (int16_t slot = 1; slot <= 3; ++slot) EXPECT_EQ(slot_bytes(slot), saved[slot - 1]) << slot;
    EXPECT_EQ(last_slot_of_every_table(), std::vector<int32_t>(SLOT_TABLE_COUNT, 12));
    EXPECT_TRUE(session.host().dialogs().empty());
}

// From the eleventh entry on the tables are sized to the entries loaded so far plus one: they
// grow from a fresh start and shrink from a longer roster; a batch of ten or fewer leaves them.
TEST(BatchFiles, TheTablesFollowTheBatchFromTheEleventhEntry) {
    struct Case {
        int16_t held, batch, last_slot;
    };
    for (const Case c : {Case{0, 12, 12}, Case{15, 12, 12}, Case{15, 8, 15}}) {
        SCOPED_TRACE(testing::Message() << c.held << " held, " << c.batch << " loaded");
        BatchSession session;
        make_roster(c.held);
        std::string listed;
        std::vector<std::string> names;
        for (int16_t slot = 1; slot <= c.batch; ++slot) {
            const std::string name = "Hero " + std::to_string(slot);
            session.write_character(name);
            names.push_back(name);
            listed += quoted_line(name);
        }
        write_bytes(session.file("heroes.btc"), listed);
        session.perform(load_batch, "heroes");
        EXPECT_EQ(roster_count, c.batch);
        EXPECT_EQ(current_slot, c.batch);
        EXPECT_EQ(roster_names(), names);
        EXPECT_EQ(last_slot_of_every_table(), std::vector<int32_t>(SLOT_TABLE_COUNT, c.last_slot));
        EXPECT_TRUE(session.host().dialogs().empty());
    }
}

// A list edited by hand: plain names, any line end, commas between names, leading blanks and
// blank lines at the end; names longer than fifteen characters are cut before the look-up. A
// file of nothing but line ends holds no entry and changes nothing.
TEST(BatchFiles, AHandEditedBatchFileLoadsTheSameCharacters) {
    const std::vector<std::string> both = {"PC 1", "PC 2"};
    std::vector<std::string> held;
    for (int16_t slot = 1; slot <= 9; ++slot) held.push_back(placed_name(slot));
    struct Case {
        const char* what;
        std::string content;
        std::vector<std::string> names;
        int16_t current;
    };
    const Case cases[] = {
        {"only line ends", "\r\n\r\n", held, 4},
        {"plain names", "PC 1\r\nPC 2\r\n", both, 2},
        {"LF and no final line end", "PC 1\nPC 2", both, 2},
        {"a comma between names", "PC 1,PC 2\r\n", both, 2},
        {"blanks around and blank lines after", "   PC 2   \r\n  \"PC 1\"\r\n\r\n\r\n", {"PC 2", "PC 1"}, 2},
        {"names too long", "\"PC 2           and more\"\r\nPC 1           tail\r\n", {"PC 2", "PC 1"}, 2},
    };
    BatchSession session;
    session.write_character("PC 1");
    session.write_character("PC 2");
    make_roster(9);
    current_slot = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_bytes(session.file("hand.btc"), c.content);
        session.perform(load_batch, "hand");
        EXPECT_EQ(roster_names(), c.names);
        EXPECT_EQ(current_slot, c.current);
        EXPECT_TRUE(session.host().dialogs().empty());
    }
}

// A listed character without files, or whose name could reach outside the data folder, is
// reported on the batch screen and left out: the characters after it move up, the last one
// really loaded is current, and nothing outside the data folder is opened or created.
TEST(BatchFiles, AListedCharacterWithoutFilesIsLeftOut) {
    struct Case {
        const char* what;
        const char* content;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"in the middle", "\"PC 1\"\r\n\"Nobody\"\r\n\"PC 2\"\r\n", {"PC 1", "PC 2"}},
        {"at the end", "PC 1\r\nPC 2\r\nNobody\r\n", {"PC 1", "PC 2"}},
        {"first", "Nobody\r\nPC 2\r\n", {"PC 2"}},
        {"names that leave the data folder", "../Outside\r\n..\\Outside\r\nPC\"1\r\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BatchSession session;
        session.write_character("PC 1");
        session.write_character("PC 2");
        // What "../Outside" would name: a well-formed character beside the data folder.
        write_bytes(session.file(stem("../Outside").substr(3) + ".pc1"),
                    "2,0,0,\"Outside        \",\"Sartar         \",\"Farmer         \",1,0\r\n");
        make_roster(4);
        write_bytes(session.file("gaps.btc"), c.content);
        const std::set<std::string> before = tree_of(session.folder.path());

        bool done = false;
        session.start(load_batch, done);
        type_line(session.host(), "gaps");
        const Frame message = image_frame(dialog_screen);
        EXPECT_EQ(row_text(message, 1), "              BATCH LOAD");
        EXPECT_EQ(row_text(message, 12), "       Character not present.");
        EXPECT_EQ(row_text(message, 13), "    Check spelling and try again.");
        session.finish(done);

        EXPECT_EQ(roster_names(), c.names);
        EXPECT_EQ(current_slot, static_cast<int16_t>(c.names.size()));
        std::set<std::string> after = tree_of(session.folder.path());
        for (const std::string& name : c.names)
            for (const char* extension : {".pc2", ".pc3", ".pc4"})
                after.erase("data/" + stem(name) + extension);
        EXPECT_EQ(after, before);
        EXPECT_TRUE(session.host().dialogs().empty());
    }
}

// Each entry starts from a blank slot: a character whose files hold no weapons gets the blank
// character's weapons, not those of the slot's earlier occupant.
TEST(BatchFiles, AnEntryKeepsNothingOfTheSlotsEarlierOccupant) {
    BatchSession session;
    session.write_character("PC 1");
    make_roster(1);
    fill_slot(1, 0x5A);
    write_bytes(session.file("one.btc"), "PC 1\r\n");
    session.perform(load_batch, "one");
    ASSERT_EQ(roster_count, 1);
    EXPECT_EQ(rt_str_fixed_view(homeland_name(1).text), "Click/Homeland ");
    for (int16_t r = 1; r <= WEAPON_COUNT; ++r) {
        SCOPED_TRACE(r);
        // Slot 10 is a blank character from start-up.
        EXPECT_EQ(rt_str_fixed_view(weapons(r, 1).name), rt_str_fixed_view(weapons(r, 10).name));
        EXPECT_EQ(int{weapons(r, 1).value}, int{weapons(r, 10).value});
    }
}

// ---- a full roster ----

// The roster holds 32767 characters. Loading that many one by one would make a slow test, so the
// first entry is a missing character, and while its message waits the roster is filled to the
// limit through the state. The missing entry leaves it again, the next entry takes the last
// slot, and the entries after it meet a full roster: the roster-full message shows once, for its
// three seconds, nothing more is read, and no error dialog shows.
TEST(BatchFiles, ABatchStopsReadingWhenTheRosterIsFull) {
    BatchSession session;
    session.write_character("PC 1");
    session.write_character("PC 2");
    write_bytes(session.file("crowd.btc"),
                quoted_line("Missing") + quoted_line("PC 1") + quoted_line("PC 2") +
                    quoted_line("PC 2") + quoted_line("PC 2"));
    bool done = false;
    session.start(load_batch, done);
    type_line(session.host(), "crowd");
    ASSERT_EQ(row_text(session.host().last_frame(), 12), "       Character not present.");
    resize_slot_tables(ROSTER_LIMIT);
    roster_count = ROSTER_LIMIT;
    current_slot = ROSTER_LIMIT;
    session.host().run_for(3.5);
    EXPECT_FALSE(done);
    EXPECT_EQ(rt_visible_screen(), dialog_screen);
    EXPECT_EQ(row_text(image_frame(dialog_screen), 12), " The roster is full (32767 characters).");
    session.host().run_for(3.5);
    EXPECT_TRUE(done) << "one message, three seconds";
    EXPECT_EQ(roster_count, ROSTER_LIMIT);
    EXPECT_EQ(current_slot, ROSTER_LIMIT);
    EXPECT_EQ(name_in(ROSTER_LIMIT), stem("PC 1"));
    EXPECT_TRUE(session.host().dialogs().empty());
}

// ---- failures ----

// A batch file that cannot be opened or created brings the platform's error dialog once and
// ends the step: the roster is as it was and no character is saved. No at the dialog ends the
// program.
TEST(BatchFiles, ABatchFileThatCannotBeOpenedEndsTheStep) {
    enum class There { nothing, read_only_file, folder };
    struct Case {
        const char* what;
        void (*operation)();
        const char* typed;
        DialogAnswer answer;
        There there = There::nothing;  // what stands at party.btc
    };
    const Case cases[] = {
        {"load, no such file", load_batch, "absent", DialogAnswer::yes},
        {"load, no such folder", load_batch, "nowhere\\party", DialogAnswer::yes},
        {"save, no such folder", save_batch, "nowhere\\party", DialogAnswer::yes},
        {"load, and No", load_batch, "absent", DialogAnswer::no},
        {"save, a read-only batch file", save_batch, "party", DialogAnswer::yes, There::read_only_file},
        {"save, a folder of the name", save_batch, "party", DialogAnswer::yes, There::folder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BatchSession session;
        make_roster(2);
        current_slot = 1;
        if (c.there == There::read_only_file) {
            write_bytes(session.file("party.btc"), quoted_line("Old"));
            fs::permissions(session.file("party.btc"), fs::perms::owner_read | fs::perms::others_read);
        }
        if (c.there == There::folder) fs::create_directory(session.file("party.btc"));
        const UnprivilegedUser player(session.folder.path());
        const std::string first = slot_bytes(1), second = slot_bytes(2);
        const std::set<std::string> before = tree_of(session.folder.path());
        session.host().answer_next_error(c.answer);
        bool done = false;
        session.start(c.operation, done);
        type_line(session.host(), c.typed);

        ASSERT_EQ(session.host().dialogs().size(), 1u);
        EXPECT_EQ(session.host().dialogs()[0].title.rfind("Unhandled Error #", 0), 0u);
        EXPECT_EQ(session.host().ended(), c.answer == DialogAnswer::no);
        EXPECT_EQ(done, c.answer == DialogAnswer::yes);
        EXPECT_EQ(tree_of(session.folder.path()), before);
        EXPECT_EQ(roster_count, 2);
        EXPECT_EQ(current_slot, 1);
        EXPECT_EQ(slot_bytes(1), first);
        EXPECT_EQ(slot_bytes(2), second);
    }
}

// Closing the window while the batch name is typed ends the program there.
TEST(BatchFiles, ClosingTheWindowAtTheNamePromptEndsTheProgram) {
    for (void (*operation)() : {save_batch, load_batch}) {
        BatchSession session;
        make_roster(1);
        write_bytes(session.file("party.btc"), "PC 1\r\n");
        bool done = false;
        session.start(operation, done);
        session.host().type("party");
        session.host().request_stop();
        session.host().run();
        EXPECT_TRUE(session.host().ended());
        EXPECT_FALSE(done);
        EXPECT_EQ(tree_of(session.file("data")).size(), 0u);
    }
}
