// Calls into the host: static methods looked up by class path, name and signature. A lookup that
// finds nothing drops the call. Every call is also written to a log when one is set (host.log).
// The desktop host registers its methods here; a bridge (the JVM's static methods, when the library
// runs inside a Java host) takes every call no registered method answers.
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
    using Bridge = std::function<HostValue(const std::string& classPath, const std::string& name,
                                           const std::string& signature, const HostArgs& args)>;
    ~HostCalls();

    void registerStatic(const std::string& classPath, const std::string& name, const std::string& signature,
                        Method m);
    void clear();
    // Replaces the bridge; an empty one drops what no registered method answers.
    void setBridge(Bridge b);
    bool has(const std::string& classPath, const std::string& name, const std::string& signature) const;
    // The method's result, or nothing when it is not found.
    HostValue callStatic(const std::string& classPath, const std::string& name, const std::string& signature,
                         const HostArgs& args);
    // A fresh log at `path`; an empty path stops logging. False (no log) when it cannot be written there.
    bool setLog(const std::string& path);
    // Writes one more line to the log, {"<kind>":name,"args":[…]}: what the host did on its side
    // (e.g. "entry" for an entry point it called). Nothing without a log.
    void note(const std::string& kind, const std::string& name, const HostArgs& args);

private:
    using Key = std::tuple<std::string, std::string, std::string>;
    void writeLine(const std::string& kind, const std::string& name, const HostArgs& args);  // under m_
    std::map<Key, Method> methods_;
    Bridge bridge_;
    std::FILE* log_ = nullptr;
    mutable std::mutex m_;
};

}  // namespace engine
