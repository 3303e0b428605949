// The window host's notion of what the display shows, and its error dialog: a drawing is shown
// only once swapped, processed by the server and every event read before then dispatched; the
// dialog takes an answer only from a key or press read after that.
#include <gtest/gtest.h>

#include "console/window_dialog.h"
#include "console/window_showing.h"

namespace {

DialogBox error_box() { return DialogBox{"Unhandled Error #75", "Continue?", {"Yes", "No"}}; }

}  // namespace

// A key read at each step of the dialog's way to the display: only the last one answers it.
TEST(WindowShowing, TheDialogTakesOnlyAKeyReadOnceItsDrawingIsShown) {
    enum class Step { opened, drawn, synced, dispatched };
    const struct {
        Step read_after;
        KeyStroke stroke;
        int answer;
    } cases[] = {
        {Step::opened, KeyStroke::press, -1},
        {Step::drawn, KeyStroke::press, -1},
        {Step::synced, KeyStroke::press, -1},  // an event the sync brought in: sent before
        {Step::dispatched, KeyStroke::repeat, -1},
        {Step::dispatched, KeyStroke::press, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.read_after));
        WindowShowing showing;
        WindowDialog dialog;
        const auto read_n = [&] {
            EXPECT_TRUE(dialog.take_key('n', c.stroke, showing.shown().dialog_serial));
        };
        dialog.open(error_box());
        if (c.read_after == Step::opened) read_n();
        showing.drawn({.frame_serial = 3, .frame_number = 7, .dialog_serial = dialog.serial()});
        if (c.read_after == Step::drawn) read_n();
        EXPECT_TRUE(showing.waits_for_sync());
        showing.synced();
        if (c.read_after == Step::synced) read_n();
        EXPECT_TRUE(showing.events_dispatched());
        EXPECT_EQ(showing.shown().frame_number, 7);
        if (c.read_after == Step::dispatched) read_n();
        EXPECT_EQ(dialog.answer(), c.answer);
    }
}

// A click on a button counts as a key does; a close request answers No unless an answer stands;
// a closed dialog takes nothing.
TEST(WindowShowing, TheDialogsClicksAndCloseRequest) {
    WindowShowing showing;
    WindowDialog dialog;
    dialog.open(error_box());
    const DialogLayout layout = layout_dialog(320, 275, *dialog.box());
    const DialogRect yes = layout.buttons[0];
    const int32_t x = yes.x + yes.width / 2, y = yes.y + yes.height / 2;
    dialog.click(320, 275, x, y, showing.shown().dialog_serial);
    EXPECT_EQ(dialog.answer(), -1) << "a press before the dialog was shown";
    showing.drawn({.dialog_serial = dialog.serial()});
    showing.synced();
    showing.events_dispatched();
    dialog.click(320, 275, x, y, showing.shown().dialog_serial);
    EXPECT_EQ(dialog.answer(), 0);
    dialog.cancel();
    EXPECT_EQ(dialog.answer(), 0) << "a close request after the answer changes nothing";
    dialog.close();
    EXPECT_FALSE(dialog.take_key('y', KeyStroke::press, showing.shown().dialog_serial));

    dialog.open(error_box());
    dialog.cancel();
    EXPECT_EQ(dialog.answer(), 1) << "the window closed: No";
}
