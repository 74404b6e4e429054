/*
 * Replaces the engine's table of system calls with wrappers that ask a decision function before
 * passing each call on. Calls that take a path are matched against the root directly; a successful
 * open below the root records its descriptor, and later calls on that descriptor find the path
 * again through this record. The wrappers share one global state, which must exist for as long as
 * their table is installed.
 */
#include "support/FaultyCalls.h"

#include <cassert>
#include <cerrno>
#include <fcntl.h>
#include <map>
#include <mutex>

namespace testsupport {
namespace {

// What is remembered of an opened file, since later calls carry only the descriptor number.
struct Open {
    std::string path;
    bool writing;
};

struct State {
    std::string root;
    FaultyCalls::Decide decide;
    // Guards the descriptor map only. The decision runs outside the lock, so with several threads
    // it can be entered by more than one at once.
    std::mutex mutex;
    std::map<int, Open> fds;
};

// The wrappers are plain functions with no context argument, so they reach their state through
// this pointer.
State* g_state = nullptr;

const engine::SystemCalls& real() {
    return engine::SystemCalls::real();
}

// A plain text prefix test: with root "/tmp/a/", "/tmp/a/x" matches, while a relative path to the
// same file does not.
bool below(const std::string& path) {
    return path.compare(0, g_state->root.size(), g_state->root) == 0;
}

// The errno to fail a call on the path with, or 0.
int decideFor(Call call, const std::string& path, bool writing) {
    if (!below(path)) return 0;
    return g_state->decide(call, path, writing);
}

// Copies the entry and releases the lock before deciding, so a decision that makes file calls
// itself does not deadlock. A descriptor not in the map gets 0 and goes to the real call.
int decideForFd(Call call, int fd) {
    Open open;
    {
        std::lock_guard lock(g_state->mutex);
        auto it = g_state->fds.find(fd);
        if (it == g_state->fds.end()) return 0;
        open = it->second;
    }
    return g_state->decide(call, open.path, open.writing);
}

int fail(int error) {
    errno = error;
    return -1;
}

int faultyOpen(const char* path, int flags, mode_t mode) {
    // O_RDONLY has no bit of its own to test, so reading is the absence of both write flags.
    const bool writing = (flags & (O_WRONLY | O_RDWR)) != 0;
    if (int e = decideFor(Call::Open, path, writing)) return fail(e);
    int fd = real().open(path, flags, mode);
    if (fd >= 0 && below(path)) {
        std::lock_guard lock(g_state->mutex);
        g_state->fds[fd] = {path, writing};
    }
    return fd;
}

int faultyClose(int fd) {
    // Asked before the entry is erased, because the decision needs its path.
    const int e = decideForFd(Call::Close, fd);
    {
        std::lock_guard lock(g_state->mutex);
        // Erased before the real close: once the number is free, another thread's open may get it
        // again, and a later erase would drop that new entry.
        g_state->fds.erase(fd);
    }
    const int result = real().close(fd);  // the descriptor is gone either way, as with a real EIO
    return e ? fail(e) : result;
}

ssize_t faultyRead(int fd, void* buffer, size_t bytes) {
    if (int e = decideForFd(Call::Read, fd)) return fail(e);
    return real().read(fd, buffer, bytes);
}

ssize_t faultyWrite(int fd, const void* buffer, size_t bytes) {
    if (int e = decideForFd(Call::Write, fd)) return fail(e);
    return real().write(fd, buffer, bytes);
}

int faultyFsync(int fd) {
    if (int e = decideForFd(Call::Fsync, fd)) return fail(e);
    return real().fsync(fd);
}

int faultyFstat(int fd, struct stat* st) {
    if (int e = decideForFd(Call::Fstat, fd)) return fail(e);
    return real().fstat(fd, st);
}

int faultyStat(const char* path, struct stat* st) {
    if (int e = decideFor(Call::Stat, path, false)) return fail(e);
    return real().stat(path, st);
}

int faultyRename(const char* from, const char* to) {
    // Only the source path is judged; a rename from outside the root into it runs unhindered.
    if (int e = decideFor(Call::Rename, from, true)) return fail(e);
    return real().rename(from, to);
}

int faultyLink(const char* from, const char* to) {
    if (int e = decideFor(Call::Link, from, true)) return fail(e);
    return real().link(from, to);
}

int faultyUnlink(const char* path) {
    if (int e = decideFor(Call::Unlink, path, true)) return fail(e);
    return real().unlink(path);
}

// Filled by position, so the order must match the members of SystemCalls.
const engine::SystemCalls kFaulty = {faultyOpen,  faultyClose, faultyRead,   faultyWrite, faultyFsync,
                                     faultyFstat, faultyStat,  faultyRename, faultyLink,  faultyUnlink};

}  // namespace

const char* callName(Call call) {
    switch (call) {
        case Call::Open:
            return "open";
        case Call::Close:
            return "close";
        case Call::Read:
            return "read";
        case Call::Write:
            return "write";
        case Call::Fsync:
            return "fsync";
        case Call::Fstat:
            return "fstat";
        case Call::Stat:
            return "stat";
        case Call::Rename:
            return "rename";
        case Call::Link:
            return "link";
        case Call::Unlink:
            return "unlink";
    }
    return "?";
}

FaultyCalls::FaultyCalls(std::string root, Decide decide) {
    assert(g_state == nullptr && "one at a time");
    // Set before the table is installed, because the wrappers use the state without a null check.
    // The destructor goes the other way round: table out first, then the state.
    g_state = new State{std::move(root), std::move(decide), {}, {}};
    engine::SystemCalls::install(&kFaulty);
}

FaultyCalls::~FaultyCalls() {
    engine::SystemCalls::install(nullptr);
    delete g_state;
    g_state = nullptr;
}

}  // namespace testsupport
