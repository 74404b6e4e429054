#pragma once
// The system calls through which the file layer reads and writes saved files, in one table, so
// that a test can put a table of its own in place (to count the calls, or to fail the N-th one)
// and still run the real readers and writers above it. Outside tests the table is the C
// library's own functions. The table in force is read on every call; install one before the
// threads that read files start, and keep it alive while it is in force.

#include <sys/stat.h>
#include <sys/types.h>

namespace engine {

struct SystemCalls {
    int (*open)(const char* path, int flags, mode_t mode);
    int (*close)(int fd);
    ssize_t (*read)(int fd, void* buffer, size_t bytes);
    ssize_t (*write)(int fd, const void* buffer, size_t bytes);
    int (*fsync)(int fd);
    int (*fstat)(int fd, struct stat* st);
    int (*stat)(const char* path, struct stat* st);
    int (*rename)(const char* from, const char* to);
    int (*link)(const char* from, const char* to);
    int (*unlink)(const char* path);

    // The C library's functions.
    static const SystemCalls& real();
    // The table in force.
    static const SystemCalls& current();
    // Puts `calls` in force (nullptr: the real ones again); answers the table that was in force.
    static const SystemCalls* install(const SystemCalls* calls);
};

}  // namespace engine
