// Calls into the host: static methods looked up by class path, name and signature. A lookup that
// finds nothing drops the call. Every call is also written to a log when one is set (host.log).
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

namespace engine {

using HostValue = std::variant<std::monostate, int64_t, double, bool, std::string>;
using HostArgs = std::vector<HostValue>;

class HostCalls {
public:
    using Method = std::function<HostValue(const HostArgs&)>;
    ~HostCalls();

    void registerStatic(const std::string& classPath, const std::string& name, const std::string& signature,
                        Method m);
    void clear();
    bool has(const std::string& classPath, const std::string& name, const std::string& signature) const;
    // The method's result, or nothing when it is not found.
    HostValue callStatic(const std::string& classPath, const std::string& name, const std::string& signature,
                         const HostArgs& args);
    void setLog(const std::string& path);

private:
    using Key = std::tuple<std::string, std::string, std::string>;
    std::map<Key, Method> methods_;
    std::FILE* log_ = nullptr;
    mutable std::mutex m_;
};

}  // namespace engine
