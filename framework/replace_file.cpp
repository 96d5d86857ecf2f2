/*
 * Writes the bytes to a temporary file beside the target and moves it into place.
 * ReplaceFileContents finds the target, opens its directory and runs WriteAndMove, a second time
 * with a named file if the unnamed one could not be named. The temporary file and the final check
 * work relative to the open directory, so a folder renamed on the way does not redirect them. A
 * failing step fills a StepFailure, which Failed turns into one report and errno; losses that do
 * not stop the write are gathered as notes and reported together at the end.
 */
#include "framework/replace_file.h"

#include "framework/diagnostics.h"
#include "framework/replace_target.h"
#include "framework/stale_temporaries.h"
#include "framework/temporary_file.h"
#include "framework/unique_fd.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace framework {

namespace {

// A write may take only part of the bytes: if 4 of 10 are taken, the next call starts 4 further on
// with 6 left. A call interrupted by a signal is repeated. Empty contents succeed without a call.
bool WriteAll(int fd, std::string_view bytes, WriteCall write) {
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (n == 0) {
            errno = EIO; // no progress: give up rather than loop
            return false;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

const FileCalls& CallsOf(const ReplaceOptions& options) {
    return options.calls != nullptr ? *options.calls : SystemFileCalls();
}

std::string Octal(mode_t mode) {
    // The mask keeps the permission, set-id and sticky bits and drops the file type, so a mode of
    // 0100644 prints as 0644.
    char text[16];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

// Gives the new file the old one's owner, group and mode where the process may; says what
// could not be kept. Owner first: a change of owner clears the set-id bits.
void KeepOwnerAndMode(int fd, const struct stat& old, std::vector<std::string>& notes) {
    struct stat now {};
    if (::fstat(fd, &now) != 0) {
        notes.push_back(WithError("its owner, group and mode may have changed", errno));
        return;
    }
    int chownError = 0;
    // When both ids already match there is nothing to change, and no call that could fail.
    if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) &&
        ::fchown(fd, old.st_uid, old.st_gid) != 0) {
        chownError = errno;
        // Who may not give a file away may still give it to a group of their own.
        if (now.st_gid != old.st_gid) {
            ::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
        }
    }
    const int chmodError = ::fchmod(fd, old.st_mode & 07777) != 0 ? errno : 0;
    // What was kept is read back, not inferred from the return values: if the first fchown fails
    // but the second sets the group, only the owner gets a note.
    if (::fstat(fd, &now) != 0) {
        notes.push_back(WithError("its owner, group and mode may have changed", errno));
        return;
    }
    if (now.st_uid != old.st_uid) {
        notes.push_back(WithError("its owner changed from uid " + std::to_string(old.st_uid) +
                                      " to " + std::to_string(now.st_uid),
                                  chownError));
    }
    if (now.st_gid != old.st_gid) {
        notes.push_back(WithError("its group changed from gid " + std::to_string(old.st_gid) +
                                      " to " + std::to_string(now.st_gid),
                                  chownError));
    }
    if ((now.st_mode & 07777) != (old.st_mode & 07777)) {
        const std::string what =
            "its mode changed from " + Octal(old.st_mode) + " to " + Octal(now.st_mode);
        // fchmod can succeed and still drop a bit, for example set-group-id for a group the
        // process is not in; there is no error to quote then.
        notes.push_back(chmodError != 0 ? WithError(what, chmodError) : what);
    }
}

// The outcome of one try. retryNamed is set only together with a failure, which counts only if no
// second try follows.
struct Attempt {
    bool done = false;
    bool retryNamed = false; // this system cannot name an unnamed file: write a named one
    StepFailure failure;
};

// One try at writing the new file and putting it in the target's place.
Attempt WriteAndMove(int directory, const ReplaceTarget& target, std::string_view bytes,
                     const ReplaceOptions& options, bool unnamed, std::vector<std::string>& notes) {
    Attempt attempt;
    StepFailure& failure = attempt.failure;
    const FileCalls& calls = CallsOf(options);
    TemporaryFile temp(directory, calls);
    // A replaced file's mode is set below, once its owner is; until then only we may read it.
    if (!temp.Create(target.name, target.exists ? 0600 : 0666, unnamed)) {
        // Saved first, because building the message may change errno.
        const int error = errno;
        Fail(failure, error,
             WithError("no new file can be made in its directory " + target.directory, error));
        return attempt;
    }
    const WriteCall write = options.write != nullptr ? options.write : ::write;
    if (!WriteAll(temp.fd(), bytes, write)) {
        FailWithErrno(failure, "writing failed");
        return attempt;
    }
    // Held back until the file is in place, so that a failed first try does not leave its notes
    // beside those of the second.
    std::vector<std::string> kept;
    if (target.exists) {
        KeepOwnerAndMode(temp.fd(), target.info, kept);
    }
    if (options.syncBeforeRename && calls.fdatasync(temp.fd()) != 0) {
        FailWithErrno(failure, "flushing it to the disk failed");
        return attempt;
    }
    // A write error can surface as late as the close, so this result is checked before the target
    // is touched.
    if (!temp.FinishWriting()) {
        FailWithErrno(failure, "closing it failed");
        return attempt;
    }
    // A rename needs a source with a name, and a link cannot replace an existing file. A new
    // target skips this step: its own name is the first one the file gets.
    if (target.exists && !temp.Name()) {
        // Reads errno before anything else can change it. Since the second try passes unnamed as
        // false, it cannot ask for a third.
        attempt.retryNamed = unnamed && (errno == ENOENT || errno == EPERM || errno == EACCES);
        FailWithErrno(failure, "the new file cannot be named");
        return attempt;
    }
    if (options.beforeRename != nullptr) {
        options.beforeRename();
    }
    if (target.exists) {
        struct stat now {};
        // Device and inode identify the file found at the start. The target's links were already
        // followed, so a link standing here now is also a change and is not followed.
        if (::fstatat(directory, target.name.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0 ||
            now.st_dev != target.info.st_dev || now.st_ino != target.info.st_ino) {
            Fail(failure, EAGAIN, "another file took its place while it was being written");
            return attempt;
        }
        if (!temp.MoveTo(target.name, true)) {
            FailWithErrno(failure, "renaming the new file over it failed");
            return attempt;
        }
    } else if (!temp.MoveTo(target.name, false)) {
        const int error = errno;
        // The name is taken, and a named temporary file would meet the same obstacle, so no retry
        // is asked for.
        if (error == EEXIST) {
            Fail(failure, error, "another file of that name appeared while it was being written");
        } else {
            attempt.retryNamed =
                unnamed && !temp.named() && (error == ENOENT || error == EPERM || error == EACCES);
            Fail(failure, error, WithError("the new file cannot be given its name", error));
        }
        return attempt;
    }
    notes.insert(notes.end(), kept.begin(), kept.end());
    attempt.done = true;
    return attempt;
}

void Report(const ReplaceOptions& options, ReplaceReport report) {
    if (options.report) {
        options.report(report);
    } else {
        WriteDiagnostic(report.Line());
    }
}

bool Failed(const std::string& path, const ReplaceOptions& options, const StepFailure& failure) {
    Report(options, {ReplaceReport::Kind::kFailure, path, failure.why});
    // Set last, because the report callback or the diagnostic output may change errno.
    errno = failure.error;
    return false;
}

} // namespace

std::string ReplaceReport::Line() const {
    return kind == Kind::kFailure ? "cannot write " + path + ": " + why
                                  : path + " was written, but " + why;
}

bool ReplaceFileContents(const std::string& path, std::string_view bytes,
                         const ReplaceOptions& options) {
    ReplaceTarget target;
    StepFailure failure;
    // Without replacing, these checks only refuse early (and keep a dangling link from being
    // followed); the name itself is taken by the final link, which fails if it exists.
    struct stat named {};
    if (!options.replaceExisting && !path.empty() && ::lstat(path.c_str(), &named) == 0) {
        Fail(failure, EEXIST, "a file of that name exists");
        return Failed(path, options, failure);
    }
    if (!FindReplaceTarget(path, target, failure)) {
        return Failed(path, options, failure);
    }
    // Catches a file that appeared after the lstat above.
    if (!options.replaceExisting && target.exists) {
        Fail(failure, EEXIST, "a file of that name exists");
        return Failed(path, options, failure);
    }
    // O_PATH needs no read permission on the directory, so one that may be written and searched
    // but not listed still works.
    const UniqueFd directory(::open(target.directory.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!directory) {
        const int error = errno;
        Fail(failure, error,
             WithError("its directory " + target.directory + " cannot be opened", error));
        return Failed(path, options, failure);
    }
    RemoveStaleTemporaries(directory.get());

    std::vector<std::string> notes;
    Attempt attempt =
        WriteAndMove(directory.get(), target, bytes, options, options.unnamedTemporary, notes);
    if (attempt.retryNamed) {
        // Overwrites the first outcome, so a failure report gives the reason of the last try only.
        attempt = WriteAndMove(directory.get(), target, bytes, options, false, notes);
    }
    RememberOwnChange(directory.get());
    if (!attempt.done) {
        return Failed(path, options, attempt.failure);
    }
    if (options.syncBeforeRename) {
        // The rename reaches the disk with the directory. It has happened either way, so a
        // failure here is a note, not a failed write.
        const UniqueFd readable(::openat(directory.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        // fsync refuses an O_PATH descriptor, which is why the directory was opened again for
        // reading. If that open failed, errno is still its own.
        if (!readable || CallsOf(options).fsync(readable.get()) != 0) {
            notes.push_back(WithError("its directory could not be flushed to the disk", errno));
        }
    }
    if (!notes.empty()) {
        // One report for all notes: "a" and "b" become "a; b", so the callback runs once.
        std::string why = notes.front();
        for (std::size_t i = 1; i < notes.size(); ++i) {
            why += "; " + notes[i];
        }
        Report(options, {ReplaceReport::Kind::kNote, path, why});
    }
    return true;
}

} // namespace framework
