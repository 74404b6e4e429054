#include "desktop/DataFolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <unistd.h>

namespace desktop {

namespace {

// The probe's name ends like the lock's, so tools that skip lock files skip it too.
const char* const kProbeName = "tivok-write-probe.lock";

// Kept open (and so locked) until the process ends.
int g_lockFd = -1;

std::string reason(int error) {
    return std::strerror(error);
}

std::string pidText() {
    return std::to_string(static_cast<long>(::getpid())) + "\n";
}

// " (process N)" from the lock file of the game that holds it; "" when it does not say.
std::string holderOf(int fd) {
    char text[32] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    if (n <= 0) return "";
    const std::string pid(text, static_cast<size_t>(n));
    const size_t end = pid.find_first_not_of("0123456789");
    if (end == 0) return "";
    return " (process " + pid.substr(0, end) + ")";
}

bool writeAll(int fd, const std::string& text) {
    return ::pwrite(fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size());
}

// A new file can be made, written and synced in the folder (the saves are written so).
std::string probeWrite(const std::string& dir) {
    const std::string path = (std::filesystem::path(dir) / kProbeName).string();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return reason(errno);
    std::string why;
    if (!writeAll(fd, pidText()) || ::fsync(fd) != 0) why = reason(errno);
    ::close(fd);
    ::unlink(path.c_str());
    return why;
}

}  // namespace

std::string claimDataFolder(const std::string& dir) {
    const std::string path = (std::filesystem::path(dir) / LOCK_FILE_NAME).string();
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return "the data folder " + dir + " cannot be written (" + reason(errno) + ")";
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        const std::string holder = holderOf(fd);
        ::close(fd);
        if (error == EWOULDBLOCK)
            return "the data folder " + dir + " is in use by another running game" + holder +
                   "; one data folder serves one game at a time";
        return "the data folder " + dir + " cannot be locked (" + reason(error) + ")";
    }
    // Who holds the folder, for the message of a second launch.
    if (::ftruncate(fd, 0) != 0 || !writeAll(fd, pidText())) {
        const int error = errno;
        ::close(fd);
        return "the data folder " + dir + " cannot be written (" + reason(error) + ")";
    }
    const std::string probe = probeWrite(dir);
    if (!probe.empty()) {
        ::close(fd);
        return "the data folder " + dir + " cannot be written (" + probe + ")";
    }
    if (g_lockFd >= 0) ::close(g_lockFd);
    g_lockFd = fd;
    return "";
}

}  // namespace desktop
