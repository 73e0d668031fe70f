/*
 * Routes a call by class path, name and signature to a registered method, else to the bridge, else
 * to an empty value. One mutex guards the method table, the bridge and the log, so these may be
 * changed while other threads call. callStatic logs a call before looking it up, so calls that
 * nobody answers are logged too.
 */
#include "engine/services/HostCalls.h"

#include <json/json.h>

#include "engine/services/FileUtils.h"

namespace engine {

HostCalls::~HostCalls() {
    setLog("");
}

void HostCalls::registerStatic(const std::string& classPath, const std::string& name,
                               const std::string& signature, Method m) {
    std::lock_guard<std::mutex> lock(m_);
    // Registering the same three strings again replaces the earlier method.
    methods_[{classPath, name, signature}] = std::move(m);
}

void HostCalls::clear() {
    std::lock_guard<std::mutex> lock(m_);
    methods_.clear();
}

void HostCalls::setBridge(Bridge b) {
    std::lock_guard<std::mutex> lock(m_);
    bridge_ = std::move(b);
}

bool HostCalls::has(const std::string& classPath, const std::string& name,
                    const std::string& signature) const {
    std::lock_guard<std::mutex> lock(m_);
    return methods_.count({classPath, name, signature}) > 0;
}

bool HostCalls::setLog(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_);
    // The old log is closed before the new one is opened, so the same path can be given again to
    // start it afresh.
    if (log_) std::fclose(log_);
    log_ = path.empty() ? nullptr : FileUtils::openForWriting(path, FileUtils::WriteMode::Replace);
    return path.empty() || log_;
}

// The caller holds m_; taking it here would deadlock, as std::mutex is not recursive. An empty
// HostValue is written as null.
void HostCalls::writeLine(const std::string& kind, const std::string& name, const HostArgs& args) {
    if (!log_) return;
    Json::Value v;
    v[kind] = name;
    Json::Value& a = v["args"] = Json::arrayValue;
    for (auto& x : args) {
        if (auto* i = std::get_if<int64_t>(&x))
            a.append(Json::Int64(*i));
        else if (auto* d = std::get_if<double>(&x))
            a.append(*d);
        else if (auto* b = std::get_if<bool>(&x))
            a.append(*b);
        else if (auto* s = std::get_if<std::string>(&x))
            a.append(*s);
        else
            a.append(Json::Value());
    }
    Json::StreamWriterBuilder b;
    b["indentation"] = "";
    b["emitUTF8"] = true;  // texts stay readable in the log
    std::fprintf(log_, "%s\n", Json::writeString(b, v).c_str());
    // Flushed line by line, so the log is current even if the host ends abruptly.
    std::fflush(log_);
}

void HostCalls::note(const std::string& kind, const std::string& name, const HostArgs& args) {
    std::lock_guard<std::mutex> lock(m_);
    writeLine(kind, name, args);
}

HostValue HostCalls::callStatic(const std::string& classPath, const std::string& name,
                                const std::string& signature, const HostArgs& args) {
    // The target is copied out under the lock and called after its release. A method may therefore
    // call back into this object, and replacing or clearing it meanwhile does not destroy the one
    // running.
    Method m;
    Bridge bridge;
    {
        std::lock_guard<std::mutex> lock(m_);
        writeLine("method", name, args);
        auto it = methods_.find({classPath, name, signature});
        if (it != methods_.end())
            m = it->second;
        else
            bridge = bridge_;
    }
    if (m) return m(args);
    if (bridge) return bridge(classPath, name, signature, args);
    return {};
}

}  // namespace engine
