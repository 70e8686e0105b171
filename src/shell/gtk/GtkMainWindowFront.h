/*
 * Brings the main window forward through a getter that supplies the current GtkWindow; a null from
 * the getter means no window exists.
 */
#pragma once

#include "shell/MainWindowFront.h"

#include <functional>

#include <gtk/gtk.h>

namespace Treplinor {

class GtkMainWindowFront final : public MainWindowFront {
public:
    explicit GtkMainWindowFront(std::function<GtkWindow*()> window)
        : m_window(std::move(window))
    { }

    bool exists() const override { return m_window() != nullptr; }
    void bring_to_front() override;

private:
    std::function<GtkWindow*()> m_window;
};

}
