// The window host's record of the keys that are down: which presses are a held key's
// auto-repeats, played as the display sends the events and as FreeGLUT reports them.
#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "console/held_keys.h"

namespace {

// A key is its letter: Y and A type characters; S (Shift), C (Ctrl) and M (Alt) are reported
// as special keys; G is a key FreeGLUT never reports (AltGr, a media key).
bool types_character(const KeyEvent& event) { return event.key == 'Y' || event.key == 'A'; }
bool types_no_character(const KeyEvent& event) { return !types_character(event); }

std::vector<KeyEvent> events_of(const std::string& script) {
    std::vector<KeyEvent> events;
    std::istringstream tokens(script);
    std::string token;
    while (tokens >> token) {
        if (token[0] == '=') {
            KeyEvent keys{.kind = KeyEvent::Kind::keys_down};
            for (const char key : token.substr(1)) keys.down.set(static_cast<uint8_t>(key));
            events.push_back(keys);
        } else {
            const auto kind = token[0] == '+' ? KeyEvent::Kind::press : KeyEvent::Kind::release;
            events.push_back({.kind = kind, .key = static_cast<uint8_t>(token[1])});
        }
    }
    return events;
}

// The stroke FreeGLUT's report of the press gets: its key, upper case for a fresh press, lower
// case for a repeat.
std::string report(HeldKeys& held, const KeyEvent& press) {
    const KeyStroke stroke =
        held.take_press(types_character(press) ? types_character : types_no_character);
    const char key = static_cast<char>(press.key);
    return std::string(1, stroke == KeyStroke::press ? key : static_cast<char>(std::tolower(key)));
}

bool reported(const KeyEvent& event) {
    return event.kind == KeyEvent::Kind::press && event.key != 'G';
}

// Each press reported as soon as it arrives, or all events read at once and the presses
// reported afterwards (FreeGLUT's loop reads what the display sent before it reports any).
std::string strokes(const std::string& script, bool read_at_once) {
    HeldKeys held;
    std::string out;
    const std::vector<KeyEvent> events = events_of(script);
    for (const KeyEvent& event : events) {
        held.arrived(event);
        if (!read_at_once && reported(event)) out += report(held, event) + " ";
    }
    for (const KeyEvent& event : events) {
        if (read_at_once && reported(event)) out += report(held, event) + " ";
    }
    if (!out.empty()) out.pop_back();
    return out;
}

}  // namespace

// "+Y" Y goes down (a repeat is another "+Y" without a "-Y" between), "-Y" it goes up, "=YA"
// the window gets the focus back, the display saying that Y and A (and no other key) are down.
TEST(HeldKeys, APressOfAKeyThatIsDownIsARepeatWhateverElseIsPressed) {
    struct Case {
        const char* script;
        const char* strokes;
    };
    const Case cases[] = {
        {"+Y +Y +Y", "Y y y"},
        {"+Y -Y +Y -Y +Y", "Y Y Y"},
        // Two keys held together: each repeats, and letting one go leaves the other held.
        {"+Y +A +Y +A -A +Y +A", "Y A y a y A"},
        // Shift, Ctrl or Alt tapped under a held key never makes it fresh.
        {"+Y +S -S +Y", "Y S y"},
        {"+Y +C -C +Y", "Y C y"},
        {"+Y +M -M +Y", "Y M y"},
        {"+S +Y +Y -S +Y", "S Y y y"},
        // Y let go while Ctrl is down (FreeGLUT reports it as the character 25): it is up.
        {"+Y +C +Y -Y -C +Y", "Y C y Y"},
        // A key FreeGLUT never reports, pressed under a held key.
        {"+Y +G +Y -G +Y", "Y y y"},
        // The focus went away while Y was down: its release went elsewhere, its next press counts.
        {"+Y = +Y", "Y Y"},
        {"+Y +A =A +A +Y", "Y A a Y"},
        // Held while another window had the focus: still held, whoever saw it go down.
        {"+Y =Y +Y", "Y y"},
        {"=Y +Y", "y"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(strokes(c.script, false), c.strokes) << c.script << ", reported one by one";
        EXPECT_EQ(strokes(c.script, true), c.strokes) << c.script << ", read at once";
    }
}
