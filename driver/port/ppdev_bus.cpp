#include "ppdev_bus.h"

#include "quoted_text.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/major.h>
#include <linux/parport.h>
#include <linux/ppdev.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace qvaport::port {

namespace {
// Opens `path` for reading and writing only when it is a parallel-port (ppdev) character
// device. Opening some devices has effects of its own (a watchdog arms on open), so the path
// is first taken without opening the device (O_PATH), checked, and then reopened through that
// very handle, so the device checked is the device opened.
int OpenParallelPort(const std::string& path, std::string* error) {
    const int handle = ::open(path.c_str(), O_PATH | O_CLOEXEC);
    if (handle < 0) {
        const int openError = errno;
        *error = digitiser::quotedText(path) + ": " + std::strerror(openError);
        return -1;
    }
    struct stat info {};
    if (fstat(handle, &info) != 0 || !S_ISCHR(info.st_mode) || major(info.st_rdev) != PP_MAJOR) {
        *error = digitiser::quotedText(path) +
                 ": not a parallel-port device (a ppdev character device such as /dev/parport0)";
        ::close(handle);
        return -1;
    }
    const std::string reopen = "/proc/self/fd/" + std::to_string(handle);
    const int fd = ::open(reopen.c_str(), O_RDWR | O_CLOEXEC);
    const int openError = errno;
    ::close(handle);
    if (fd < 0) {
        *error = digitiser::quotedText(path) + ": " + std::strerror(openError);
    }
    return fd;
}
} // namespace

std::unique_ptr<PpdevBus> PpdevBus::open(const std::string& path, std::string* error) {
    const int fd = OpenParallelPort(path, error);
    if (fd < 0) {
        return nullptr;
    }
    if (ioctl(fd, PPCLAIM) != 0) {
        const int claimError = errno;
        *error =
            digitiser::quotedText(path) + ": cannot claim the port: " + std::strerror(claimError);
        ::close(fd);
        return nullptr;
    }
    int forward = 0; // the data lines drive the digitiser
    ioctl(fd, PPDATADIR, &forward);
    return std::unique_ptr<PpdevBus>(new PpdevBus(fd));
}

PpdevBus::~PpdevBus() {
    ioctl(fd_, PPRELEASE);
    ::close(fd_);
}

uint8_t PpdevBus::read(Register reg) {
    unsigned char value = 0;
    const unsigned long request = reg == kData ? PPRDATA : reg == kStatus ? PPRSTATUS : PPRCONTROL;
    ioctl(fd_, request, &value);
    return value;
}

void PpdevBus::write(Register reg, uint8_t value) {
    unsigned char v = value;
    if (reg == kData) {
        ioctl(fd_, PPWDATA, &v);
    } else if (reg == kControl) {
        ioctl(fd_, PPWCONTROL, &v);
    }
}

} // namespace qvaport::port
