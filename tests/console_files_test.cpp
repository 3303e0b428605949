// Files by number, in a fresh temporary folder per test.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "console/host.h"
#include "console/rt.h"
#include "support/recording_host.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

class ConsoleFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the trailing XXXXXX in place and creates the folder, so it needs the
        // writable buffer from pattern.data(); afterwards pattern itself holds the new folder's
        // name.
        std::string pattern = (fs::temp_directory_path() / "vellicor_files_XXXXXX").string();
        // A null result means no folder was made. ASSERT stops the test here, before anything is
        // written elsewhere.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        // Tests may end with files still open or a change gate still set. The runtime is reset
        // before the folder and everything in it is removed.
        rt_host_reset_runtime();
        fs::remove_all(folder);
    }
    std::string path(const std::string& name) const { return (folder / name).string(); }
    // The temporary ofstream is closed at the end of the statement, so the bytes are on disk
    // before the runtime opens the file. Binary mode writes them exactly as given.
    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(path(name), std::ios::binary) << bytes;
    }
    std::string read(const std::string& name) const {
        // A file that cannot be opened reads back as an empty string, because nothing is copied
        // from an unopened buffer.
        std::ifstream in(path(name), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    // Every field of a text file, read while it is not at its end.
    std::vector<std::string> fields_of(const std::string& bytes) {
        write("fields.txt", bytes);
        std::vector<std::string> fields;
        EXPECT_EQ(rt_open_file(5, path("fields.txt"), FileMode::input), RT_TRUE);
        // The cap of 20 fields makes a reader that never reports the end fail the comparison
        // instead of looping forever.
        while (!rt_eof(5) && fields.size() < 20) {
            std::string field;
            rt_file_input_string(5, field);
            fields.push_back(field);
        }
        // Closing frees number 5, so the next case can open it again. Without this, the next open
        // would fail as already open.
        rt_close_file(5);
        return fields;
    }

    fs::path folder;
    // Records every error dialog the runtime raises. Tests compare host.error_numbers() in raise
    // order, or check that dialogs is empty.
    RecordingHost host;
};

TEST_F(ConsoleFiles, PrintedLineReadsBackAsFields) {
    // The line is 63 characters: "2,0,0," (6), three quoted 15-character fields with their quotes
    // (17 each), three commas after them, and "1,1". Adding CRLF gives the 65 bytes checked below.
    const std::string line = R"(2,0,0,"Arnvald        ","Sartar         ","Farmer         ",1,1)";
    ASSERT_EQ(rt_open_file(1, path("a.pc1"), FileMode::output), RT_TRUE);
    EXPECT_EQ(rt_file_print(1, line), RT_TRUE);
    rt_close_file(1);
    EXPECT_EQ(read("a.pc1"), line + "\r\n");
    EXPECT_EQ(read("a.pc1").size(), 65u);

    int16_t numbers[5] = {};
    // Fixed 15-character buffers match the quoted fields exactly, and the spaces inside the quotes
    // are kept as part of the text.
    char names[3][15];
    ASSERT_EQ(rt_open_file(1, path("a.pc1"), FileMode::input), RT_TRUE);
    for (int i = 0; i < 3; ++i) rt_file_input_number(1, numbers[i]);
    for (auto& name : names) rt_file_input_string(1, name);
    for (int i = 3; i < 5; ++i) rt_file_input_number(1, numbers[i]);
    // The CRLF after the last number is consumed as its line end, so the file counts as at its end
    // with nothing left unread.
    EXPECT_EQ(rt_eof(1), RT_TRUE);
    rt_close_file(1);
    EXPECT_EQ(std::vector<int16_t>(numbers, numbers + 5), (std::vector<int16_t>{2, 0, 0, 1, 1}));
    EXPECT_EQ(rt_str_fixed_view(names[0]), "Arnvald        ");
    EXPECT_EQ(rt_str_fixed_view(names[2]), "Farmer         ");
    EXPECT_TRUE(host.dialogs.empty());
}

TEST_F(ConsoleFiles, FieldReaderQuotingLineEndsAndEnd) {
    struct Case {
        std::string bytes;
        std::vector<std::string> fields;
    };
    // Unquoted fields are trimmed. Quotes keep commas and spaces. CR, LF or CRLF each end a field.
    // Text after a closing quote, up to the comma, is dropped. Two adjacent commas give an empty
    // field. An unclosed quote runs to the end of the file. Trailing blank or space-only lines
    // count as the end, so they yield no fields.
    const std::vector<Case> cases = {
        {"\"Arnvald        \"\r\n", {"Arnvald        "}},
        {"Brisa  ,x\r\n", {"Brisa", "x"}},
        {"\"Axe, Thrown\"", {"Axe, Thrown"}},
        {"\"A\"\r\n\"B\"\r\n", {"A", "B"}},
        {"  Brisa  \nOrlanth\rTorm", {"Brisa", "Orlanth", "Torm"}},
        {"\"A\" dropped,B", {"A", "B"}},
        {"A,,B", {"A", "", "B"}},
        {"\"unclosed, still", {"unclosed, still"}},
        {"A\r\n\r\n  \r\n", {"A"}},
        {"", {}},
        {" \r\n", {}},
    };
    // Streaming the bytes names the failing case in the message, since the cases share one loop.
    for (const Case& c : cases) EXPECT_EQ(fields_of(c.bytes), c.fields) << c.bytes;
    EXPECT_TRUE(host.dialogs.empty());
}

TEST_F(ConsoleFiles, ReadingPastTheEndIsError62AndLeavesTheTarget) {
    write("one.btc", "\"A\"\r\n");
    ASSERT_EQ(rt_open_file(5, path("one.btc"), FileMode::input), RT_TRUE);
    std::string text = "before";
    // This first read consumes "A" and its CRLF, so the file is now at its end.
    rt_file_input_string(5, text);
    EXPECT_EQ(text, "A");
    // Reading past the end raises RT_ERROR_PAST_END and leaves text unchanged. The number read
    // below does the same with 7.
    rt_file_input_string(5, text);
    int16_t number = 7;
    rt_file_input_number(5, number);
    EXPECT_EQ(text, "A");
    EXPECT_EQ(number, 7);
    EXPECT_EQ(host.error_numbers(), (std::vector<int>{RT_ERROR_PAST_END, RT_ERROR_PAST_END}));
}

TEST_F(ConsoleFiles, NumberFieldsRoundTiesToEvenAndTooLargeIsOverflow) {
    // Worked cases: 2.5 and 3.5 are ties, going to 2 and 4 (the even neighbour). " 1e3 " is
    // trimmed and read as 1000. "abc" gives 0 without an error. "12abc" keeps its leading 12.
    // 40000 exceeds the int16 maximum of 32767, so it raises overflow and leaves the preset 99.
    // -32768 is the int16 minimum and fits.
    write("n.txt", "12,2.5,3.5,-7, 1e3 ,abc,12abc,40000,-32768");
    const std::vector<int16_t> expected = {12, 2, 4, -7, 1000, 0, 12, 99, -32768};
    ASSERT_EQ(rt_open_file(1, path("n.txt"), FileMode::input), RT_TRUE);
    for (size_t i = 0; i < expected.size(); ++i) {
        // Presetting 99 on every read shows which fields leave the target untouched. Only the
        // overflowing field does.
        int16_t number = 99;
        rt_file_input_number(1, number);
        EXPECT_EQ(number, expected[i]) << i;
    }
    EXPECT_EQ(host.error_numbers(), std::vector<int>{RT_ERROR_OVERFLOW});
}

TEST_F(ConsoleFiles, OutputEmptiesAndAppendAdds) {
    write("t.txt", "old contents");
    // Opening for output empties the existing file even though nothing is printed.
    ASSERT_EQ(rt_open_file(1, path("t.txt"), FileMode::output), RT_TRUE);
    rt_close_file(1);
    EXPECT_EQ(read("t.txt"), "");
    // Each append open starts at the current end. Every print adds its text plus CRLF, giving
    // "a\r\nb\r\n".
    ASSERT_EQ(rt_open_file(1, path("t.txt"), FileMode::append), RT_TRUE);
    rt_file_print(1, "a");
    rt_close_file(1);
    ASSERT_EQ(rt_open_file(1, path("t.txt"), FileMode::append), RT_TRUE);
    rt_file_print(1, "b");
    rt_close_file(1);
    EXPECT_EQ(read("t.txt"), "a\r\nb\r\n");
}

TEST_F(ConsoleFiles, RecordsPastTheEndReadAsZeroBytes) {
    // The file holds exactly 113 records of 34 bytes. Record 113 covers bytes 112*34 to 113*34 and
    // is the last full one.
    write("short.pc3", std::string(113 * 34, 'x'));
    ASSERT_EQ(rt_open_file(3, path("short.pc3"), FileMode::records, 34), RT_TRUE);
    char record[34];
    // Filling with '?' shows that get_record overwrote every byte, both with the file's bytes and
    // with the zeros below.
    std::fill(std::begin(record), std::end(record), '?');
    EXPECT_EQ(rt_get_record(3, 113, rt_byte_element(record)), RT_TRUE);
    EXPECT_EQ(std::string(record, 34), std::string(34, 'x'));
    // Record 114 starts at byte 113*34, which is the end of the file. It reads as 34 zero bytes
    // and still succeeds, and the size check after it shows that reading did not extend the file.
    EXPECT_EQ(rt_get_record(3, 114, rt_byte_element(record)), RT_TRUE);
    EXPECT_EQ(std::string(record, 34), std::string(34, '\0'));
    EXPECT_EQ(read("short.pc3").size(), 113u * 34);
}

TEST_F(ConsoleFiles, RecordFileIsCreatedWhenMissingAndNeverTruncated) {
    ASSERT_EQ(rt_open_file(2, path("new.pc2"), FileMode::records, 4), RT_TRUE);
    // A records open on a missing name creates the file but writes nothing, so the file exists and
    // is empty.
    EXPECT_EQ(read("new.pc2"), "");
    int32_t value = 0x44434241;  // "ABCD"
    // Records are numbered from 1. Record 3 of length 4 starts at byte 8, so bytes 0 to 7 become
    // zeros, then "ABCD" follows in the little-endian byte order of the value.
    EXPECT_EQ(rt_put_record(2, 3, rt_byte_element(value)), RT_TRUE);
    rt_close_file(2);
    EXPECT_EQ(read("new.pc2"), std::string(8, '\0') + "ABCD");

    write("long.pc4", std::string(20, 'x'));
    ASSERT_EQ(rt_open_file(4, path("long.pc4"), FileMode::records, 4), RT_TRUE);
    int16_t shorter = 0x3231;  // "12": a variable shorter than the record is fine
    // Record 2 starts at byte 4. Only the variable's 2 bytes are written, so the rest of the
    // record and the rest of the 20-byte file stay 'x': opening for records does not truncate.
    EXPECT_EQ(rt_put_record(4, 2, rt_byte_element(shorter)), RT_TRUE);
    rt_close_file(4);
    EXPECT_EQ(read("long.pc4"), "xxxx12xxxxxxxxxxxxxx");
    EXPECT_TRUE(host.dialogs.empty());
}

TEST_F(ConsoleFiles, BadRecordNumberOrLengthChangesNothing) {
    ASSERT_EQ(rt_open_file(2, path("r.pc2"), FileMode::records, 4), RT_TRUE);
    int64_t too_long = 1;
    int32_t fits = 5;
    // An 8-byte variable does not fit a 4-byte record. Both put and get refuse it with
    // RT_ERROR_BAD_RECORD_LENGTH, and the variable stays 1.
    EXPECT_EQ(rt_put_record(2, 1, rt_byte_element(too_long)), RT_FALSE);
    EXPECT_EQ(rt_get_record(2, 1, rt_byte_element(too_long)), RT_FALSE);
    // Record numbers below 1 raise RT_ERROR_BAD_RECORD_NUMBER. The expected errors follow the call
    // order: two length errors, then two number errors.
    EXPECT_EQ(rt_put_record(2, 0, rt_byte_element(fits)), RT_FALSE);
    EXPECT_EQ(rt_get_record(2, -1, rt_byte_element(fits)), RT_FALSE);
    EXPECT_EQ(too_long, 1);
    EXPECT_EQ(fits, 5);
    // None of the four refused calls wrote to the file, which the records open created empty.
    EXPECT_EQ(read("r.pc2"), "");
    EXPECT_EQ(host.error_numbers(),
              (std::vector<int>{RT_ERROR_BAD_RECORD_LENGTH, RT_ERROR_BAD_RECORD_LENGTH,
                                RT_ERROR_BAD_RECORD_NUMBER, RT_ERROR_BAD_RECORD_NUMBER}));
}

TEST_F(ConsoleFiles, OpenFailuresRaiseTheirErrorAndLeaveTheNumberFree) {
    fs::create_directory(folder / "data");
    write("exists.txt", "x");
    // Holding number 9 open sets up the already-open case in the table.
    ASSERT_EQ(rt_open_file(9, path("exists.txt"), FileMode::input), RT_TRUE);
    struct Case {
        int32_t number;
        std::string path;
        FileMode mode;
        int32_t record_length;
        int error;
    };
    // The cases separate failures. A missing file in an existing folder is not found. A missing
    // folder, or a regular file used as a folder, is a path error. A folder opened as a file is an
    // access error. Numbers 0 and 256 fall outside the accepted range, which includes 255. An
    // empty name, or one with an embedded NUL (kept by the s literal), is a bad name. Record
    // length 0 is refused.
    const std::vector<Case> cases = {
        {1, path("missing.pc1"), FileMode::input, 0, RT_ERROR_FILE_NOT_FOUND},
        {1, path("nowhere/x.pc1"), FileMode::input, 0, RT_ERROR_PATH_NOT_FOUND},
        {1, path("nowhere/x.pc1"), FileMode::output, 0, RT_ERROR_PATH_NOT_FOUND},
        {2, path("nowhere/x.pc2"), FileMode::records, 26, RT_ERROR_PATH_NOT_FOUND},
        {1, path("exists.txt/x"), FileMode::output, 0, RT_ERROR_PATH_NOT_FOUND},
        {1, path("data"), FileMode::input, 0, RT_ERROR_ACCESS},
        {1, path("data"), FileMode::output, 0, RT_ERROR_ACCESS},
        {2, path("data"), FileMode::records, 26, RT_ERROR_ACCESS},
        {0, path("a.txt"), FileMode::output, 0, RT_ERROR_BAD_FILE_NUMBER},
        {256, path("a.txt"), FileMode::output, 0, RT_ERROR_BAD_FILE_NUMBER},
        {9, path("a.txt"), FileMode::output, 0, RT_ERROR_FILE_ALREADY_OPEN},
        {1, "", FileMode::output, 0, RT_ERROR_BAD_FILE_NAME},
        {1, path("a.txt") + "\0.pc1"s, FileMode::output, 0, RT_ERROR_BAD_FILE_NAME},
        {2, path("a.pc2"), FileMode::records, 0, RT_ERROR_BAD_RECORD_LENGTH},
    };
    for (const Case& c : cases) {
        // Clearing the dialogs lets each case be checked for exactly its own single error.
        host.dialogs.clear();
        EXPECT_EQ(rt_open_file(c.number, c.path, c.mode, c.record_length), RT_FALSE) << c.path;
        EXPECT_EQ(host.error_numbers(), std::vector<int>{c.error}) << c.path;
    }
    // None of the failed opens of a.txt created it, and number 1 is still free afterwards, so the
    // open below succeeds.
    EXPECT_FALSE(fs::exists(folder / "a.txt"));
    EXPECT_EQ(rt_open_file(1, path("a.txt"), FileMode::output), RT_TRUE);
}

TEST_F(ConsoleFiles, OperationsOnAClosedOrWrongNumberRaiseErrors) {
    write("in.txt", "A");
    ASSERT_EQ(rt_open_file(1, path("in.txt"), FileMode::input), RT_TRUE);
    std::string text = "kept";
    int16_t number = 7;
    char record[4] = {};
    // Each of the next six calls names a number that is not open (2, 300 or 0). Each raises
    // RT_ERROR_BAD_FILE_NUMBER, including rt_eof and rt_close_file, giving the six "bad" entries.
    EXPECT_EQ(rt_file_print(2, "x"), RT_FALSE);
    rt_file_input_string(2, text);
    rt_file_input_number(300, number);
    EXPECT_EQ(rt_get_record(2, 1, rt_byte_element(record)), RT_FALSE);
    EXPECT_EQ(rt_eof(2), RT_TRUE);  // a reading loop on a bad number still ends
    rt_close_file(0);
    // Number 1 is open, but for input. Printing to it and putting a record on it each raise
    // RT_ERROR_BAD_FILE_MODE instead.
    EXPECT_EQ(rt_file_print(1, "x"), RT_FALSE);
    EXPECT_EQ(rt_put_record(1, 1, rt_byte_element(record)), RT_FALSE);
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(number, 7);
    const int bad = RT_ERROR_BAD_FILE_NUMBER, mode = RT_ERROR_BAD_FILE_MODE;
    EXPECT_EQ(host.error_numbers(), (std::vector<int>{bad, bad, bad, bad, bad, bad, mode, mode}));
    host.dialogs.clear();
    rt_close_file(1);
    rt_close_file(1);  // closing what is already closed loses nothing
    EXPECT_TRUE(host.dialogs.empty());
}

TEST_F(ConsoleFiles, BackslashPathsAreSlashPaths) {
    fs::create_directory(folder / "data");
    // Backslashes are taken as separators. The spaces inside the name are kept, so the file lands
    // in data under the same padded name.
    const std::string windows_style = folder.string() + "\\data\\Arnvald        .pc1";
    ASSERT_EQ(rt_open_file(1, windows_style, FileMode::output), RT_TRUE);
    rt_file_print(1, "x");
    rt_close_file(1);
    EXPECT_EQ(read("data/Arnvald        .pc1"), "x\r\n");
    // rt_file_exists and rt_folder_exists accept the same backslash form as opening does.
    EXPECT_EQ(rt_file_exists(windows_style), RT_TRUE);
    EXPECT_EQ(rt_folder_exists(folder.string() + "\\data"), RT_TRUE);
}

TEST_F(ConsoleFiles, ExistsIsTrueOnlyForARegularFile) {
    fs::create_directory(folder / "data");
    write("data/x.pc1", "");
    EXPECT_EQ(rt_file_exists(path("data/x.pc1")), RT_TRUE);
    // A folder, a missing file and an empty name all give RT_FALSE. Only a regular file counts.
    EXPECT_EQ(rt_file_exists(path("data")), RT_FALSE);
    EXPECT_EQ(rt_file_exists(path("data/y.pc1")), RT_FALSE);
    EXPECT_EQ(rt_file_exists(""), RT_FALSE);
    EXPECT_EQ(rt_folder_exists(path("data")), RT_TRUE);
    EXPECT_EQ(rt_folder_exists(path("data/x.pc1")), RT_FALSE);
}

TEST_F(ConsoleFiles, RenameReplacesTheTargetAndKillRemoves) {
    write("new.tmp", "new");
    write("old.pc1", "old");
    // Renaming onto an existing file replaces its contents and removes the source name.
    EXPECT_EQ(rt_rename_file(path("new.tmp"), path("old.pc1")), RT_TRUE);
    EXPECT_EQ(read("old.pc1"), "new");
    EXPECT_FALSE(fs::exists(folder / "new.tmp"));
    // Expected errors follow the calls. A missing source raises file not found. A target in a
    // missing folder raises path not found. Killing a file already killed raises file not found
    // again.
    EXPECT_EQ(rt_rename_file(path("new.tmp"), path("old.pc1")), RT_FALSE);
    EXPECT_EQ(rt_rename_file(path("old.pc1"), path("nowhere/old.pc1")), RT_FALSE);
    EXPECT_EQ(rt_kill_file(path("old.pc1")), RT_TRUE);
    EXPECT_EQ(rt_kill_file(path("old.pc1")), RT_FALSE);
    EXPECT_FALSE(fs::exists(folder / "old.pc1"));
    EXPECT_EQ(host.error_numbers(), (std::vector<int>{RT_ERROR_FILE_NOT_FOUND, RT_ERROR_PATH_NOT_FOUND,
                                                      RT_ERROR_FILE_NOT_FOUND}));
}

// The trying forms do what rename and kill do, and a change that does not happen raises nothing,
// whether the file is missing or the change is refused.
TEST_F(ConsoleFiles, TryingToRenameOrKillRaisesNoError) {
    write("new.tmp", "new");
    write("old.pc1", "old");
    // This gate refuses every change. The trying forms below return RT_FALSE under it without
    // raising a dialog.
    rt_host_set_file_change_gate([](const std::string&) { return false; });
    EXPECT_EQ(rt_try_rename_file(path("new.tmp"), path("old.pc1")), RT_FALSE);
    EXPECT_EQ(rt_try_kill_file(path("old.pc1")), RT_FALSE);
    // Passing nullptr removes the gate, so the later changes go ahead.
    rt_host_set_file_change_gate(nullptr);
    EXPECT_EQ(read("old.pc1"), "old");
    EXPECT_EQ(rt_try_rename_file(path("new.tmp"), path("old.pc1")), RT_TRUE);
    EXPECT_EQ(read("old.pc1"), "new");
    EXPECT_EQ(rt_try_rename_file(path("new.tmp"), path("old.pc1")), RT_FALSE);
    EXPECT_EQ(rt_try_kill_file(path("old.pc1")), RT_TRUE);
    EXPECT_EQ(rt_try_kill_file(path("old.pc1")), RT_FALSE);
    EXPECT_FALSE(fs::exists(folder / "old.pc1"));
    EXPECT_TRUE(host.error_numbers().empty());
}

TEST_F(ConsoleFiles, AFailedWriteIsDiskFull) {
    // The test needs /dev/full, on which opening succeeds but every write fails, so the print can
    // only fail at the write.
    ASSERT_TRUE(fs::exists("/dev/full"));
    ASSERT_EQ(rt_open_file(1, "/dev/full", FileMode::output), RT_TRUE);
    EXPECT_EQ(rt_file_print(1, "x"), RT_FALSE);
    EXPECT_EQ(host.error_numbers(), std::vector<int>{RT_ERROR_DISK_FULL});
}

TEST_F(ConsoleFiles, LineInputTakesWholeLinesAndLofGivesTheLength) {
    write("lines.txt", "a, \"b\"\r\nsecond\rthird\n");
    ASSERT_EQ(rt_open_file(1, path("lines.txt"), FileMode::input), RT_TRUE);
    // The length is 21 bytes: 'a, "b"' (6) plus CRLF (2), "second" (6) plus CR (1), and "third"
    // (5) plus LF (1).
    EXPECT_EQ(rt_lof(1), 21);
    std::vector<std::string> lines(3);
    // Line input keeps commas and quotes, and ends a line at CRLF, CR or LF alike.
    for (auto& line : lines) rt_line_input(1, line);
    EXPECT_EQ(lines, (std::vector<std::string>{"a, \"b\"", "second", "third"}));
    std::string after = "kept";
    // A fourth line does not exist. The read raises RT_ERROR_PAST_END and leaves "kept".
    rt_line_input(1, after);
    EXPECT_EQ(after, "kept");
    EXPECT_EQ(host.error_numbers(), std::vector<int>{RT_ERROR_PAST_END});
}

TEST_F(ConsoleFiles, CloseAllFreesEveryNumber) {
    ASSERT_EQ(rt_open_file(1, path("a.txt"), FileMode::output), RT_TRUE);
    ASSERT_EQ(rt_open_file(255, path("b.pc2"), FileMode::records, 26), RT_TRUE);
    // After closing all files, both 1 and 255 can be opened again, 255 being the highest number
    // the open tests accept.
    rt_close_all_files();
    EXPECT_EQ(rt_open_file(1, path("a.txt"), FileMode::input), RT_TRUE);
    EXPECT_EQ(rt_open_file(255, path("b.pc2"), FileMode::records, 26), RT_TRUE);
    EXPECT_TRUE(host.dialogs.empty());
}

}  // namespace

// Record files opened only for reading: records read as from any record file, nothing can be
// written, and a missing file is not created. The gate refusing every change shows that no
// step asks to change the disk, which read-only files could not allow (root or not).
TEST_F(ConsoleFiles, ReadOnlyRecordAccessNeverChangesTheDisk) {
    write("r.pc3", "abcdef");
    // Read-only for everyone, so any attempt to open for writing would fail at the system level,
    // not only through the gate.
    fs::permissions(folder / "r.pc3", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    std::vector<std::string> asked;
    // The gate records every path it is asked about and refuses it. An empty list at the end shows
    // that no step asked.
    rt_host_set_file_change_gate([&](const std::string& changed) {
        asked.push_back(changed);
        return false;
    });
    ASSERT_EQ(rt_open_file(3, path("r.pc3"), FileMode::records_read, 4), RT_TRUE);
    char record[4] = {'?', '?', '?', '?'};
    EXPECT_EQ(rt_get_record(3, 2, rt_byte_element(record)), RT_TRUE);
    // Record 2 of length 4 starts at byte 4. Only "ef" exists there, so the last two bytes read as
    // zeros.
    EXPECT_EQ(std::string(record, 4), "ef\0\0"s);
    // rt_lof gives the byte length of the file, 6, not a count of records.
    EXPECT_EQ(rt_lof(3), 6);
    // A records_read file refuses writes with RT_ERROR_BAD_FILE_MODE, the first expected error.
    EXPECT_EQ(rt_put_record(3, 1, rt_byte_element(record)), RT_FALSE);
    rt_close_file(3);
    // Unlike records mode, records_read does not create a missing file; it fails as not found.
    EXPECT_EQ(rt_open_file(2, path("none.pc2"), FileMode::records_read, 4), RT_FALSE);
    EXPECT_FALSE(fs::exists(folder / "none.pc2"));
    EXPECT_EQ(read("r.pc3"), "abcdef");
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(host.error_numbers(), (std::vector<int>{RT_ERROR_BAD_FILE_MODE, RT_ERROR_FILE_NOT_FOUND}));
}

// A created file starts empty whatever stood at its name (a records file carries no old bytes
// past what is put), and a link there is replaced, not written through. Only output and records
// files are created; a folder at the name is not removed.
TEST_F(ConsoleFiles, ACreatedFileIsANewFile) {
    write("old.bin", "abcdefgh");
    write("outside.txt", "outside");
    fs::create_symlink(path("outside.txt"), path("link.txt"));
    fs::create_directory(path("folder"));
    int32_t record = 0x34333231;  // "1234"
    // Creating over the 8-byte old.bin discards all of its bytes. After record 1 is put, the file
    // is exactly "1234".
    ASSERT_EQ(rt_create_file(1, path("old.bin"), FileMode::records, 4), RT_TRUE);
    EXPECT_EQ(rt_put_record(1, 1, rt_byte_element(record)), RT_TRUE);
    // link.txt is a symlink to outside.txt. Creating it replaces the link with a new regular file,
    // so outside.txt keeps its text.
    ASSERT_EQ(rt_create_file(2, path("link.txt"), FileMode::output), RT_TRUE);
    EXPECT_EQ(rt_file_print(2, "new"), RT_TRUE);
    // Append is not a mode that creates, so this raises RT_ERROR_BAD_FILE_MODE and no file
    // appears.
    EXPECT_EQ(rt_create_file(3, path("new.txt"), FileMode::append), RT_FALSE);
    // A folder at the name is an access error, and the folder is left in place.
    EXPECT_EQ(rt_create_file(3, path("folder"), FileMode::output), RT_FALSE);
    rt_close_all_files();
    EXPECT_EQ(read("old.bin"), "1234");
    EXPECT_FALSE(fs::is_symlink(path("link.txt")));
    EXPECT_EQ(read("link.txt"), "new\r\n");
    EXPECT_EQ(read("outside.txt"), "outside");
    EXPECT_FALSE(fs::exists(path("new.txt")));
    EXPECT_TRUE(fs::is_directory(path("folder")));
    EXPECT_EQ(host.error_numbers(), (std::vector<int>{RT_ERROR_BAD_FILE_MODE, RT_ERROR_ACCESS}));
}

// A file written to, or the folder holding a path, is flushed to the disk; a file opened for
// reading, a closed number or a folder that does not exist raise their errors. A bare name is a
// file of the working folder.
TEST_F(ConsoleFiles, FlushingWrittenFilesAndFolders) {
    write("in.txt", "A");
    ASSERT_EQ(rt_open_file(1, path("out.txt"), FileMode::output), RT_TRUE);
    ASSERT_EQ(rt_open_file(2, path("rec.bin"), FileMode::records, 4), RT_TRUE);
    ASSERT_EQ(rt_open_file(3, path("in.txt"), FileMode::input), RT_TRUE);
    ASSERT_EQ(rt_file_print(1, "kept"), RT_TRUE);
    struct Case {
        const char* what;
        std::function<int32_t()> flush;
        // The flush lambdas are called inside the loop, so the number 1, 2, 3 files and path()
        // must still be live then.
        int error;  // 0: flushed
    };
    const Case cases[] = {
        {"output file", [] { return rt_flush_file(1); }, 0},
        {"records file", [] { return rt_flush_file(2); }, 0},
        {"input file", [] { return rt_flush_file(3); }, RT_ERROR_BAD_FILE_MODE},
        {"closed number", [] { return rt_flush_file(4); }, RT_ERROR_BAD_FILE_NUMBER},
        {"folder of a file", [&] { return rt_flush_folder_of(path("out.txt")); }, 0},
        {"working folder", [] { return rt_flush_folder_of("party.btc"); }, 0},
        {"missing folder", [&] { return rt_flush_folder_of(path("nowhere\\party.btc")); }, RT_ERROR_PATH_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.dialogs.clear();
        EXPECT_EQ(c.flush(), c.error == 0 ? RT_TRUE : RT_FALSE);
        // An error of 0 expects RT_TRUE and no dialog. Any other value expects RT_FALSE and
        // exactly that one error.
        EXPECT_EQ(host.error_numbers(), c.error == 0 ? std::vector<int>{} : std::vector<int>{c.error});
    }
    rt_close_all_files();
    // Closing all files leaves the printed text on disk with its CRLF.
    EXPECT_EQ(read("out.txt"), "kept\r\n");
}

// Every operation that can change the disk asks the gate with the path it changes first; a
// refusal is an access error and the disk stays as it was.
TEST_F(ConsoleFiles, EveryChangeAsksTheGateFirst) {
    int32_t record = 0x34333231;  // "1234"
    struct Case {
        const char* what;
        std::function<int32_t()> change;
        const char* asked;
    };
    const Case cases[] = {
        {"open for output", [&] { return rt_open_file(1, path("a.txt"), FileMode::output); }, "a.txt"},
        {"open for append", [&] { return rt_open_file(1, path("a.txt"), FileMode::append); }, "a.txt"},
        {"open for records", [&] { return rt_open_file(1, path("a.txt"), FileMode::records, 4); }, "a.txt"},
        {"create", [&] { return rt_create_file(1, path("a.txt"), FileMode::output); }, "a.txt"},
        {"print", [] { return rt_file_print(7, "x"); }, "b.txt"},
        {"put a record", [&] { return rt_put_record(8, 1, rt_byte_element(record)); }, "b.txt"},
        {"rename", [&] { return rt_rename_file(path("b.txt"), path("a.txt")); }, "a.txt"},
        {"remove", [&] { return rt_kill_file(path("b.txt")); }, "b.txt"},
        {"flush a file", [] { return rt_flush_file(7); }, "b.txt"},
        {"flush a folder", [&] { return rt_flush_folder_of(path("b.txt")); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write("a.txt", "old a");
        write("b.txt", "old b");
        // The files are reopened before the gate is set, because opening for append or records is
        // itself a change the gate would refuse.
        ASSERT_EQ(rt_open_file(7, path("b.txt"), FileMode::append), RT_TRUE);
        ASSERT_EQ(rt_open_file(8, path("b.txt"), FileMode::records, 4), RT_TRUE);
        std::vector<std::string> asked;
        rt_host_set_file_change_gate([&](const std::string& changed) {
            asked.push_back(changed);
            return false;
        });
        host.dialogs.clear();
        EXPECT_EQ(c.change(), RT_FALSE);
        // Each refused operation asks the gate exactly once. Rename asks with its target, a.txt.
        // Flushing a folder asks with the folder path, which nullptr stands for in the table.
        EXPECT_EQ(asked, std::vector<std::string>{c.asked != nullptr ? path(c.asked) : folder.string()});
        // A refusal is reported as one RT_ERROR_ACCESS, and the call returns RT_FALSE.
        EXPECT_EQ(host.error_numbers(), std::vector<int>{RT_ERROR_ACCESS});
        rt_host_set_file_change_gate(nullptr);
        rt_close_all_files();
        // Both files keep their old text, even for the output open, which would otherwise have
        // emptied a.txt.
        EXPECT_EQ(read("a.txt"), "old a");
        EXPECT_EQ(read("b.txt"), "old b");
    }
}
