#include "host/ReportBook.h"

#include <deque>
#include <fstream>
#include <sstream>

void ReportBook::open(const std::string& folder) {
    path_ = folder + (folder.empty() || folder.back() == '/' ? "" : "/") + kFileName;
}

void ReportBook::add(const std::string& line) {
    std::ofstream out(path_, std::ios::app);
    out << line << '\n';
}

std::string ReportBook::text(size_t lines) const {
    std::ifstream in(path_);
    std::deque<std::string> last;
    for (std::string line; std::getline(in, line);) {
        last.push_back(line);
        if (last.size() > lines) last.pop_front();
    }
    std::ostringstream out;
    for (auto& l : last) out << l << '\n';
    return out.str();
}
