#pragma once

#include "shell/WindowControl.h"

#include <functional>

#include <gtk/gtk.h>

namespace Treplinor {

class GtkWindowControl final : public WindowControl {
public:
    using MainWindow = std::function<GtkWindow*()>;
    explicit GtkWindowControl(MainWindow window)
        : m_window(std::move(window))
    { }

    WindowState state() override;
    void set_title(std::string const& title) override;
    void toggle_maximize() override;
    std::optional<std::string> start_dragging() override;
    // Through the launcher-entry signal that docks and task bars (KDE, Dash
    // to Dock, Plank) read; a desktop without a session bus has no badge.
    std::optional<std::string> set_badge_count(std::optional<std::int64_t> count) override;

private:
    MainWindow m_window;
};

}
