/*
 * Holds the process-wide table of file system calls, which starts as the real one and can be
 * swapped atomically while other threads fetch it.
 */
#include "engine/platform/SystemCalls.h"

#include <atomic>
#include <fcntl.h>
#include <unistd.h>

namespace engine {
namespace {

int realOpen(const char* path, int flags, mode_t mode) {
    return ::open(path, flags, mode);
}
int realStat(const char* path, struct stat* st) {
    return ::stat(path, st);
}
int realFstat(int fd, struct stat* st) {
    return ::fstat(fd, st);
}

const SystemCalls kReal = {realOpen,  ::close,  ::read,   ::write, ::fsync,
                           realFstat, realStat, ::rename, ::link,  ::unlink};

std::atomic<const SystemCalls*> g_current{&kReal};

}  // namespace

const SystemCalls& SystemCalls::real() {
    return kReal;
}

const SystemCalls& SystemCalls::current() {
    return *g_current.load(std::memory_order_acquire);
}

// Answers the table that was in place; null puts the real one back. Only the pointer is kept, so a
// table must outlive its use.
const SystemCalls* SystemCalls::install(const SystemCalls* calls) {
    return g_current.exchange(calls != nullptr ? calls : &kReal, std::memory_order_acq_rel);
}

}  // namespace engine
