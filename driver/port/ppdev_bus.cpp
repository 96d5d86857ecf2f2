#include "ppdev_bus.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/parport.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace qvaport::port {

std::unique_ptr<PpdevBus> PpdevBus::open(const std::string& path, std::string* error) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        *error = path + ": " + std::strerror(errno);
        return nullptr;
    }
    if (ioctl(fd, PPCLAIM) != 0) {
        *error = path + ": cannot claim the port: " + std::strerror(errno);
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
