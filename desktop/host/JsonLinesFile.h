#pragma once
// An append-only file of one JSON text per line (analytics.jsonl, host.jsonl). Each line is
// written and flushed as it comes, so a run that is killed keeps every line written before.

#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>

namespace desktop {

class JsonLinesFile {
  public:
    // Creates the folder when needed; a file that cannot be opened drops its lines silently
    // (after one message on stderr). A write that fails is logged when the failing starts.
    explicit JsonLinesFile(std::string path);
    ~JsonLinesFile();
    JsonLinesFile(const JsonLinesFile&) = delete;
    JsonLinesFile& operator=(const JsonLinesFile&) = delete;

    void append(std::string_view line);
    const std::string& path() const { return _path; }

  private:
    std::string _path;
    std::FILE* _file = nullptr;
    std::mutex _mutex;
    bool _failing = false;
};

}  // namespace desktop
