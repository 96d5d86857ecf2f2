#pragma once
// Running part of a test as a user without privileges. Root passes every permission check, so
// when the tests run as root a forked child drops to nobody first; otherwise the child runs as
// the current user. The child sends its findings back as text.

#include <cerrno>
#include <functional>
#include <grp.h>
#include <optional>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace frameworktest {

struct User {
    uid_t uid;
    gid_t gid;
};

inline bool RunningAsRoot() {
    return ::geteuid() == 0;
}

// nobody when the tests run as root, else the current user.
inline User UnprivilegedUser() {
    return RunningAsRoot() ? User{65534, 65534} : User{::geteuid(), ::getegid()};
}

// Runs `body` in a forked child as UnprivilegedUser() and returns what it returned; nothing
// when the child could not drop its privileges or did not end normally.
inline std::optional<std::string> RunUnprivileged(const std::function<std::string()>& body) {
    int pipe[2];
    if (::pipe(pipe) != 0) {
        return std::nullopt;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        return std::nullopt;
    }
    if (child == 0) {
        ::close(pipe[0]);
        const User user = UnprivilegedUser();
        if (RunningAsRoot() &&
            (::setgroups(0, nullptr) != 0 || ::setgid(user.gid) != 0 || ::setuid(user.uid) != 0)) {
            ::_exit(2);
        }
        if (::geteuid() != user.uid || ::geteuid() == 0) {
            ::_exit(2);
        }
        const std::string result = body();
        for (std::size_t sent = 0; sent < result.size();) {
            const ssize_t n = ::write(pipe[1], result.data() + sent, result.size() - sent);
            if (n <= 0) {
                ::_exit(3);
            }
            sent += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(pipe[1]);
    std::string result;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            break;
        }
        result.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipe[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    return result;
}

} // namespace frameworktest
