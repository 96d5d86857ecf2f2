#pragma once
// One indicator pane of the main frame's status bar.

#include <string_view>

namespace framework {

class StatusPane {
public:
    virtual ~StatusPane() = default;
    // Shows `text` and redraws the pane at once (not at the next paint).
    virtual void ShowText(std::string_view text) = 0;
};

} // namespace framework
