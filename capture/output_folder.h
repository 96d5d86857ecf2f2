#pragma once
// The folder the sweeps' files go to, checked before the capture starts.

#include <optional>
#include <string>

namespace capture {

// Nothing when a file can be made in `folder`; otherwise why not, in words ("it does not
// exist", "it is not a folder", "Permission denied", ...). The check makes a file there and
// removes it again, so a read-only file system or a full disk is found too.
std::optional<std::string> OutputFolderProblem(const std::string& folder);

} // namespace capture
