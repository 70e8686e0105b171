#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Treplinor {

struct WindowState {
    std::string label;
    std::string title;
    bool focused { false };
    bool maximized { false };
    bool minimized { false };
    bool visible { false };
    bool fullscreen { false };
    bool decorated { true };
    bool resizable { true };
    int x { 0 }, y { 0 };
    int inner_width { 0 }, inner_height { 0 };
    int outer_width { 0 }, outer_height { 0 };
    double scale_factor { 1 };
    bool dark_theme { false };
};

// The main window as its platform commands see it. Main thread only.
class WindowControl {
public:
    virtual ~WindowControl() = default;
    virtual WindowState state() = 0;
    virtual void set_title(std::string const& title) = 0;
    virtual void toggle_maximize() = 0;
    // Error text when the desktop cannot do it.
    virtual std::optional<std::string> start_dragging() = 0;
    // No count (or 0) clears the badge.
    virtual std::optional<std::string> set_badge_count(std::optional<std::int64_t> count) = 0;
};

}
