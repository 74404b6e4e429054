#pragma once
// The one place the bridge meets the engine's host-call runtime. Every call looks the static
// method up by class path, name and signature at the time of the call; when the lookup fails
// the engine logs its line and the call answers false, 0 or "" (or does nothing).

#include <cstdint>
#include <string>
#include <vector>

namespace HostCall {

void callVoid(const char* classPath, const char* method, const char* signature,
              const std::vector<std::string>& args);
bool callBool(const char* classPath, const char* method, const char* signature,
              const std::vector<std::string>& args);
int64_t callLong(const char* classPath, const char* method, const char* signature,
                 const std::vector<std::string>& args);
std::string callString(const char* classPath, const char* method, const char* signature,
                       const std::vector<std::string>& args);

}  // namespace HostCall
