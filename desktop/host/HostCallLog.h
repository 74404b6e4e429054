#pragma once
// Appends every call the game makes into the host, failed lookups included, to host.jsonl as
// {"class":...,"method":...,"args":[...]}.

#include <string>

#include "desktop/host/JsonLinesFile.h"
#include "engine/host/HostRegistry.h"

namespace desktop {

class HostCallLog {
  public:
    // Becomes the registry's call observer.
    explicit HostCallLog(const std::string& path);
    ~HostCallLog();
    HostCallLog(const HostCallLog&) = delete;
    HostCallLog& operator=(const HostCallLog&) = delete;

    static std::string lineFor(const engine::HostCall& call);

  private:
    JsonLinesFile _log;
};

}  // namespace desktop
