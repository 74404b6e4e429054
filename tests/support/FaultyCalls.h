#pragma once
// Fault injection below the file layer: while one of these lives, every system call the file
// layer makes on a path below a root folder (or on a descriptor opened there) is first handed to
// a decision, which answers 0 to let the real call run or an errno to fail it with. The real
// readers and writers run above it unchanged. One at a time; calls may come from any thread.

#include <functional>
#include <string>

#include "engine/platform/SystemCalls.h"

namespace testsupport {

enum class Call { Open, Close, Read, Write, Fsync, Fstat, Stat, Rename, Link, Unlink };
const char* callName(Call call);

class FaultyCalls {
  public:
    // `path` is the file the call is about (for rename and link, the source); `writing` tells an
    // open for writing, or a call on a descriptor opened so, from one that reads.
    using Decide = std::function<int(Call call, const std::string& path, bool writing)>;
    FaultyCalls(std::string root, Decide decide);
    ~FaultyCalls();
    FaultyCalls(const FaultyCalls&) = delete;
    FaultyCalls& operator=(const FaultyCalls&) = delete;
};

}  // namespace testsupport
