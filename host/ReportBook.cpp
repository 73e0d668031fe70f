/*
 * Appends report lines to a log file and reads the newest ones back. The file is opened anew for
 * each call, so no handle is held between them; open() only sets the path and must come first.
 */
#include "host/ReportBook.h"

#include <cstdio>
#include <deque>
#include <fstream>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

void ReportBook::open(const std::string& folder) {
    path_ = folder + (folder.empty() || folder.back() == '/' ? "" : "/") + kFileName;
}

bool ReportBook::add(const std::string& line) {
    FILE* out = engine::FileUtils::openForWriting(path_, engine::FileUtils::WriteMode::Append);
    bool ok = out && std::fprintf(out, "%s\n", line.c_str()) > 0;
    // Closes the file even after a failed write, and counts a failed close, because buffered text
    // may only reach the disk then.
    ok = out && std::fclose(out) == 0 && ok;
    if (!ok) engine::logLine("reports", "cannot add to %s", path_.c_str());
    return ok;
}

std::string ReportBook::text(size_t lines) const {
    std::ifstream in(path_);
    std::deque<std::string> last;
    for (std::string line; std::getline(in, line);) {
        last.push_back(line);
        // Keeps memory to the lines asked for; asking for 0 gives an empty text.
        if (last.size() > lines) last.pop_front();
    }
    std::ostringstream out;
    for (auto& l : last) out << l << '\n';
    return out.str();
}
