#include "capture/configuration_input.h"

#include "config/regular_file.h"

#include <cerrno>
#include <cstring>
#include <iterator>
#include <sys/stat.h>

namespace capture {

namespace {
// 31 numbers of a few characters; a file of this size is something else.
constexpr std::size_t kLongestConfiguration = 64 * 1024;
} // namespace

std::variant<ConfigurationText, ConfigurationProblem>
ReadConfigurationFile(const std::string& path) {
    config::RegularFileBuffer file;
    if (!file.Open(path)) {
        // The buffer says only that it refused; find the reason a person can act on.
        struct stat status {};
        if (::stat(path.c_str(), &status) != 0) {
            return ConfigurationProblem{std::strerror(errno)};
        }
        if (!S_ISREG(status.st_mode)) {
            return ConfigurationProblem{"it is not a regular file"};
        }
        return ConfigurationProblem{"it cannot be opened for reading"};
    }
    std::string text;
    std::istreambuf_iterator<char> in(&file);
    const std::istreambuf_iterator<char> end;
    for (; in != end; ++in) {
        if (text.size() >= kLongestConfiguration) {
            return ConfigurationProblem{"it is far too long for a configuration file"};
        }
        text += *in;
    }
    return ConfigurationText{std::move(text)};
}

} // namespace capture
