#pragma once

namespace Treplinor {

// The main window as the sign-in hand-off needs it. Main thread only.
class MainWindowFront {
public:
    virtual ~MainWindowFront() = default;
    virtual bool exists() const = 0;
    // Gives the window the input focus, then restores it if minimised.
    virtual void bring_to_front() = 0;
};

}
