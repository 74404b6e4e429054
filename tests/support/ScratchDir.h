#pragma once
// A fresh directory under the system's temporary folder, removed with everything in it when
// the object goes. Tests point the writable path (saves, the key-value store, host logs) here.

#include <string>
#include <vector>

namespace testsupport {

// The lines of a text file (none when it cannot be read).
std::vector<std::string> linesOf(const std::string& path);

class ScratchDir {
  public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    // Ends with "/".
    const std::string& path() const { return _path; }
    std::string file(const std::string& name) const { return _path + name; }

  private:
    std::string _path;
};

// Points the engine's writable path at a fresh scratch directory and starts the key-value store
// afresh there; puts nothing back but removes the directory at the end.
class ScratchStore {
  public:
    ScratchStore();
    ~ScratchStore();
    const ScratchDir& dir() const { return _dir; }

  private:
    ScratchDir _dir;
};

}  // namespace testsupport
