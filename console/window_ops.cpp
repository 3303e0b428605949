// Window requests: forwarded to the host, which applies them once its window exists.
#include "console/internal.h"

void rt_set_window_title(std::string_view title) {
    WindowRequest request{WindowRequest::Kind::title, std::string(title)};
    rt_internal_host().window_request(request);
}

void rt_set_window_icon() {
    rt_internal_host().window_request(WindowRequest{WindowRequest::Kind::icon, {}});
}

void rt_move_window(int32_t x, int32_t y) {
    rt_internal_host().window_request(WindowRequest{WindowRequest::Kind::position, {}, x, y});
}
