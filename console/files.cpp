// Files by number: text lines out, comma-separated fields in, fixed-length records both ways.
//
// Writes go straight to the descriptor (no buffering), so a full disk is reported by the very
// statement that failed. Input files are read whole when opened and read from memory.
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <initializer_list>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "console/internal.h"

namespace {

constexpr int32_t HIGHEST_FILE_NUMBER = 255;

struct OpenFile {
    FileMode mode = FileMode::input;
    std::string path;     // as the system names it, for the change gate
    int descriptor = -1;  // input files keep none: their bytes are in `content`
    std::string content;
    size_t cursor = 0;
    int32_t record_length = 0;
};

std::array<std::optional<OpenFile>, HIGHEST_FILE_NUMBER + 1> open_files;
FileChangeGate change_gate;

// Whether the disk may change at `path`: always, unless a test has set a gate that says no.
bool change_allowed(const std::string& path) { return !change_gate || change_gate(path); }

bool changes_disk(FileMode mode) { return mode != FileMode::input && mode != FileMode::records_read; }

int32_t fail(int error, SourceLocation where) {
    rt_raise_error(error, where);
    return RT_FALSE;
}

// The program writes paths with "\"; a zero byte would silently cut the name short.
std::optional<std::string> native_path(std::string_view path) {
    if (path.empty() || path.find('\0') != std::string_view::npos) return std::nullopt;
    std::string native(path);
    std::replace(native.begin(), native.end(), '\\', '/');
    return native;
}

enum class Links { followed, not_followed };

bool is_kind(const std::string& path, mode_t kind, Links links = Links::followed) {
    struct stat info {};
    const int looked = links == Links::followed ? stat(path.c_str(), &info) : lstat(path.c_str(), &info);
    return looked == 0 && (info.st_mode & S_IFMT) == kind;
}

// The folder that holds `path`: "." for a bare name.
std::string folder_of(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool folder_of_exists(const std::string& path) { return is_kind(folder_of(path), S_IFDIR); }

// The error number for a system call on `path` that failed with `system_error`.
int error_for(int system_error, const std::string& path) {
    switch (system_error) {
        case ENOENT: return folder_of_exists(path) ? RT_ERROR_FILE_NOT_FOUND : RT_ERROR_PATH_NOT_FOUND;
        case ENOTDIR: return RT_ERROR_PATH_NOT_FOUND;
        case ENAMETOOLONG: return RT_ERROR_BAD_FILE_NAME;
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return RT_ERROR_DISK_FULL;
        default: return RT_ERROR_ACCESS;
    }
}

int write_error() {
    return errno == ENOSPC || errno == EDQUOT || errno == EFBIG ? RT_ERROR_DISK_FULL : RT_ERROR_ACCESS;
}

int open_flags(FileMode mode) {
    switch (mode) {
        case FileMode::input: return O_RDONLY | O_NONBLOCK;  // a named pipe must not hang the open
        case FileMode::output: return O_WRONLY | O_CREAT | O_TRUNC;
        case FileMode::append: return O_WRONLY | O_CREAT | O_APPEND;
        case FileMode::records: return O_RDWR | O_CREAT;
        case FileMode::records_read: return O_RDONLY;
    }
    return O_RDONLY;
}

// Reads a whole regular file; anything else (a folder, a device) is an access error.
int read_whole(int descriptor, std::string& content) {
    struct stat info {};
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) return RT_ERROR_ACCESS;
    char buffer[65536];
    for (;;) {
        ssize_t got = read(descriptor, buffer, sizeof buffer);
        if (got == 0) return 0;
        if (got < 0 && errno != EINTR) return RT_ERROR_ACCESS;
        if (got > 0) content.append(buffer, static_cast<size_t>(got));
    }
}

int open_native(const std::string& path, OpenFile& file) {
    int descriptor = open(path.c_str(), open_flags(file.mode) | O_CLOEXEC, 0666);
    if (descriptor < 0) return error_for(errno, path);
    if (file.mode != FileMode::input) {
        file.descriptor = descriptor;
        return 0;
    }
    int error = read_whole(descriptor, file.content);
    close(descriptor);
    return error;
}

// A new file never writes through what stood at the path: unlink removes a link itself, not
// what it points to, and O_EXCL refuses whatever came back in between, a pipe or a link too.
int create_native(const std::string& path, OpenFile& file) {
    if (unlink(path.c_str()) != 0 && errno != ENOENT) return error_for(errno, path);
    const int access = file.mode == FileMode::output ? O_WRONLY : O_RDWR;
    int descriptor = open(path.c_str(), access | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (descriptor < 0) return error_for(errno, path);
    file.descriptor = descriptor;
    return 0;
}

int check_free_number(int32_t number) {
    if (number < 1 || number > HIGHEST_FILE_NUMBER) return RT_ERROR_BAD_FILE_NUMBER;
    return open_files[static_cast<size_t>(number)] ? RT_ERROR_FILE_ALREADY_OPEN : 0;
}

// The open file behind a number, or nullptr after raising 52.
OpenFile* open_file(int32_t number, SourceLocation where) {
    if (number < 1 || number > HIGHEST_FILE_NUMBER || !open_files[static_cast<size_t>(number)]) {
        rt_raise_error(RT_ERROR_BAD_FILE_NUMBER, where);
        return nullptr;
    }
    return &*open_files[static_cast<size_t>(number)];
}

// As open_file, and nullptr after raising 54 when the file is open in another mode.
OpenFile* file_for(int32_t number, std::initializer_list<FileMode> modes, SourceLocation where) {
    OpenFile* file = open_file(number, where);
    if (file != nullptr && std::find(modes.begin(), modes.end(), file->mode) == modes.end()) {
        rt_raise_error(RT_ERROR_BAD_FILE_MODE, where);
        return nullptr;
    }
    return file;
}

void close_slot(std::optional<OpenFile>& slot) {
    if (slot && slot->descriptor >= 0) close(slot->descriptor);
    slot.reset();
}

bool write_all(int descriptor, const char* bytes, size_t length, off_t offset, bool positioned) {
    while (length > 0) {
        ssize_t put = positioned ? pwrite(descriptor, bytes, length, offset)
                                 : write(descriptor, bytes, length);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            if (put == 0) errno = ENOSPC;
            return false;
        }
        bytes += put;
        length -= static_cast<size_t>(put);
        offset += put;
    }
    return true;
}

// Bytes past the end of the file read as zeros.
bool read_all(int descriptor, char* bytes, size_t length, off_t offset) {
    std::memset(bytes, 0, length);
    while (length > 0) {
        ssize_t got = pread(descriptor, bytes, length, offset);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        bytes += got;
        length -= static_cast<size_t>(got);
        offset += got;
    }
    return true;
}

// ---- the field reader ----

bool nothing_but_line_ends_left(const OpenFile& file) {
    return file.content.find_first_not_of(" \r\n", file.cursor) == std::string::npos;
}

// A line end is CR LF, LF or CR.
size_t past_line_end(const std::string& text, size_t at) {
    return text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n' ? at + 2 : at + 1;
}

// Past the comma or line end that ends a field, or the end of the text.
size_t past_terminator(const std::string& text, size_t from) {
    size_t stop = text.find_first_of(",\r\n", from);
    if (stop == std::string::npos) return text.size();
    return text[stop] == ',' ? stop + 1 : past_line_end(text, stop);
}

std::string read_field(OpenFile& file) {
    const std::string& text = file.content;
    size_t start = std::min(text.find_first_not_of(' ', file.cursor), text.size());
    if (start < text.size() && text[start] == '"') {
        size_t close_quote = std::min(text.find('"', start + 1), text.size());
        file.cursor = past_terminator(text, std::min(close_quote + 1, text.size()));
        return text.substr(start + 1, close_quote - start - 1);
    }
    size_t stop = std::min(text.find_first_of(",\r\n", start), text.size());
    file.cursor = past_terminator(text, start);
    return rt_rtrim(std::string_view(text).substr(start, stop - start));
}

bool next_field(int32_t number, std::string& field, SourceLocation where) {
    OpenFile* file = file_for(number, {FileMode::input}, where);
    if (file == nullptr) return false;
    if (nothing_but_line_ends_left(*file)) return fail(RT_ERROR_PAST_END, where);
    field = read_field(*file);
    return true;
}

// ---- records ----

enum class RecordMove { get, put };

int32_t move_record(int32_t number, int32_t record, ByteElement bytes, RecordMove move,
                    SourceLocation where) {
    OpenFile* file = move == RecordMove::put
                         ? file_for(number, {FileMode::records}, where)
                         : file_for(number, {FileMode::records, FileMode::records_read}, where);
    if (file == nullptr) return RT_FALSE;
    if (record < 1) return fail(RT_ERROR_BAD_RECORD_NUMBER, where);
    if (bytes.length > static_cast<size_t>(file->record_length))
        return fail(RT_ERROR_BAD_RECORD_LENGTH, where);
    off_t offset = static_cast<off_t>(record - 1) * file->record_length;
    if (move == RecordMove::put) {
        if (!change_allowed(file->path)) return fail(RT_ERROR_ACCESS, where);
        if (!write_all(file->descriptor, static_cast<const char*>(bytes.data), bytes.length, offset, true))
            return fail(write_error(), where);
        return RT_TRUE;
    }
    std::vector<char> buffer(bytes.length);
    if (!read_all(file->descriptor, buffer.data(), buffer.size(), offset))
        return fail(RT_ERROR_ACCESS, where);
    std::copy(buffer.begin(), buffer.end(), static_cast<char*>(bytes.data));
    return RT_TRUE;
}

using Opener = int (*)(const std::string& path, OpenFile& file);

int32_t open_numbered(int32_t number, std::string_view path, FileMode mode, int32_t record_length,
                      SourceLocation where, Opener opener) {
    if (int error = check_free_number(number)) return fail(error, where);
    const bool records = mode == FileMode::records || mode == FileMode::records_read;
    if (records && record_length < 1) return fail(RT_ERROR_BAD_RECORD_LENGTH, where);
    std::optional<std::string> native = native_path(path);
    if (!native) return fail(RT_ERROR_BAD_FILE_NAME, where);
    if (changes_disk(mode) && !change_allowed(*native)) return fail(RT_ERROR_ACCESS, where);
    OpenFile file;
    file.mode = mode;
    file.path = *native;
    file.record_length = record_length;
    if (int error = opener(*native, file)) return fail(error, where);
    open_files[static_cast<size_t>(number)] = std::move(file);
    return RT_TRUE;
}

}  // namespace

int32_t rt_open_file(int32_t number, std::string_view path, FileMode mode, int32_t record_length,
                     SourceLocation where) {
    return open_numbered(number, path, mode, record_length, where, open_native);
}

int32_t rt_create_file(int32_t number, std::string_view path, FileMode mode, int32_t record_length,
                       SourceLocation where) {
    if (mode != FileMode::output && mode != FileMode::records) return fail(RT_ERROR_BAD_FILE_MODE, where);
    return open_numbered(number, path, mode, record_length, where, create_native);
}

// Closing a number that holds no file does nothing: there is nothing to lose, and a clean-up
// after a failed open should not bring a second dialog.
void rt_close_file(int32_t number, SourceLocation where) {
    if (number < 1 || number > HIGHEST_FILE_NUMBER) {
        rt_raise_error(RT_ERROR_BAD_FILE_NUMBER, where);
        return;
    }
    close_slot(open_files[static_cast<size_t>(number)]);
}

void rt_close_all_files() {
    for (auto& slot : open_files) close_slot(slot);
}

int32_t rt_file_print(int32_t number, std::string_view text, SourceLocation where) {
    OpenFile* file = file_for(number, {FileMode::output, FileMode::append}, where);
    if (file == nullptr) return RT_FALSE;
    if (!change_allowed(file->path)) return fail(RT_ERROR_ACCESS, where);
    std::string line = rt_str_concat(text, "\r\n");
    if (!write_all(file->descriptor, line.data(), line.size(), 0, false)) return fail(write_error(), where);
    return RT_TRUE;
}

void rt_file_input_string(int32_t number, std::string& target, SourceLocation where) {
    std::string field;
    if (next_field(number, field, where)) target = std::move(field);
}

void rt_file_input_string(int32_t number, char* field, size_t width, SourceLocation where) {
    std::string text;
    if (next_field(number, text, where)) rt_str_assign(field, width, text);
}

void rt_file_input_number(int32_t number, int16_t& target, SourceLocation where) {
    std::string text;
    if (next_field(number, text, where) && !rt_internal_number_to_int16(text, target))
        rt_raise_error(RT_ERROR_OVERFLOW, where);
}

void rt_line_input(int32_t number, std::string& target, SourceLocation where) {
    OpenFile* file = file_for(number, {FileMode::input}, where);
    if (file == nullptr) return;
    const std::string& text = file->content;
    if (file->cursor >= text.size()) {
        rt_raise_error(RT_ERROR_PAST_END, where);
        return;
    }
    size_t stop = std::min(text.find_first_of("\r\n", file->cursor), text.size());
    target = text.substr(file->cursor, stop - file->cursor);
    file->cursor = stop < text.size() ? past_line_end(text, stop) : stop;
}

int64_t rt_lof(int32_t number, SourceLocation where) {
    OpenFile* file = open_file(number, where);
    if (file == nullptr) return 0;
    if (file->mode == FileMode::input) return static_cast<int64_t>(file->content.size());
    struct stat info {};
    return fstat(file->descriptor, &info) == 0 ? static_cast<int64_t>(info.st_size) : 0;
}

// A bad number answers -1 as well as raising 52, so that a reading loop ends.
int32_t rt_eof(int32_t number, SourceLocation where) {
    OpenFile* file = open_file(number, where);
    if (file == nullptr || file->mode != FileMode::input) return RT_TRUE;
    return nothing_but_line_ends_left(*file) ? RT_TRUE : RT_FALSE;
}

int32_t rt_get_record(int32_t number, int32_t record, ByteElement bytes, SourceLocation where) {
    return move_record(number, record, bytes, RecordMove::get, where);
}

int32_t rt_put_record(int32_t number, int32_t record, ByteElement bytes, SourceLocation where) {
    return move_record(number, record, bytes, RecordMove::put, where);
}

int32_t rt_file_exists(std::string_view path) {
    std::optional<std::string> native = native_path(path);
    return native && is_kind(*native, S_IFREG) ? RT_TRUE : RT_FALSE;
}

int32_t rt_plain_file_exists(std::string_view path) {
    std::optional<std::string> native = native_path(path);
    return native && is_kind(*native, S_IFREG, Links::not_followed) ? RT_TRUE : RT_FALSE;
}

int32_t rt_folder_exists(std::string_view path) {
    std::optional<std::string> native = native_path(path);
    return native && is_kind(*native, S_IFDIR) ? RT_TRUE : RT_FALSE;
}

namespace {

// rename(2) replaces the target in one step: a reader sees the old file or the new, never half.
// 0 when renamed, else the error number.
int rename_error(std::string_view from, std::string_view to) {
    std::optional<std::string> source = native_path(from);
    std::optional<std::string> target = native_path(to);
    if (!source || !target) return RT_ERROR_BAD_FILE_NAME;
    if (!change_allowed(*target)) return RT_ERROR_ACCESS;
    if (rename(source->c_str(), target->c_str()) == 0) return 0;
    int error = error_for(errno, *source);
    if (error == RT_ERROR_FILE_NOT_FOUND && rt_file_exists(from)) error = RT_ERROR_PATH_NOT_FOUND;
    return error;
}

// 0 when removed, else the error number.
int kill_error(std::string_view path) {
    std::optional<std::string> native = native_path(path);
    if (!native) return RT_ERROR_BAD_FILE_NAME;
    if (!change_allowed(*native)) return RT_ERROR_ACCESS;
    if (unlink(native->c_str()) == 0) return 0;
    return error_for(errno, *native);
}

int32_t done_or_raised(int error, SourceLocation where) {
    return error == 0 ? RT_TRUE : fail(error, where);
}

}  // namespace

int32_t rt_rename_file(std::string_view from, std::string_view to, SourceLocation where) {
    return done_or_raised(rename_error(from, to), where);
}

int32_t rt_try_rename_file(std::string_view from, std::string_view to) {
    return rename_error(from, to) == 0 ? RT_TRUE : RT_FALSE;
}

int32_t rt_kill_file(std::string_view path, SourceLocation where) {
    return done_or_raised(kill_error(path), where);
}

int32_t rt_try_kill_file(std::string_view path) {
    return kill_error(path) == 0 ? RT_TRUE : RT_FALSE;
}

int32_t rt_flush_file(int32_t number, SourceLocation where) {
    OpenFile* file = file_for(number, {FileMode::output, FileMode::append, FileMode::records}, where);
    if (file == nullptr) return RT_FALSE;
    if (!change_allowed(file->path)) return fail(RT_ERROR_ACCESS, where);
    if (fsync(file->descriptor) != 0) return fail(write_error(), where);
    return RT_TRUE;
}

int32_t rt_flush_folder_of(std::string_view path, SourceLocation where) {
    std::optional<std::string> native = native_path(path);
    if (!native) return fail(RT_ERROR_BAD_FILE_NAME, where);
    const std::string folder = folder_of(*native);
    if (!change_allowed(folder)) return fail(RT_ERROR_ACCESS, where);
    int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return fail(error_for(errno, *native), where);
    // A file system that cannot flush a folder (EINVAL) keeps its entries as best it can.
    const bool flushed = fsync(descriptor) == 0 || errno == EINVAL;
    const int error = errno;
    close(descriptor);
    if (!flushed) return fail(error_for(error, folder), where);
    return RT_TRUE;
}

void rt_host_set_file_change_gate(FileChangeGate gate) { change_gate = std::move(gate); }

void rt_internal_reset_files() {
    rt_close_all_files();
    change_gate = nullptr;
}
