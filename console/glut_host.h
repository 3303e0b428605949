// The window host: a FreeGLUT window that shows the program's frames and feeds the keyboard and
// the mouse to the runtime. Its whole public interface is this one call.
#pragma once

#include <functional>

// Installs the window host, runs `program` on a program thread of its own (through
// rt_host_run_program) while the calling thread runs the window, and returns the program's exit
// status once the program has ended. The window is still open then: the caller ends the process
// at once (std::_Exit), and the server closes the window with the connection. Gives 1 after a
// message on standard error when no window can be opened.
int run_window_host(const std::function<void()>& program);
