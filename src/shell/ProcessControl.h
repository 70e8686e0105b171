#pragma once

namespace Treplinor {

class ProcessControl {
public:
    virtual ~ProcessControl() = default;
    // Ends this run and starts the program again with the same arguments.
    virtual void restart() = 0;
};

}
