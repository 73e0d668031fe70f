/*
 * Lists the regular files directly in a folder, adds up their sizes and deletes from the oldest on
 * until the sum fits the budget.
 */
#include "game/promo/PictureCache.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace promo {

uintmax_t trimToBudget(const std::string& folder, uintmax_t budgetBytes, const std::string& keep) {
    namespace fs = std::filesystem;
    struct Found {
        fs::file_time_type written;
        std::string path;
        uintmax_t bytes;
    };
    std::vector<Found> files;
    uintmax_t total = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fileEc;
        if (!it->is_regular_file(fileEc)) continue;
        uintmax_t bytes = it->file_size(fileEc);
        fs::file_time_type written = it->last_write_time(fileEc);
        if (fileEc) continue;
        total += bytes;
        files.push_back({written, it->path().string(), bytes});
    }
    std::sort(files.begin(), files.end(), [](const Found& a, const Found& b) {
        // Files written at the same moment are ordered by path, so the choice does not depend on
        // the listing order.
        return a.written != b.written ? a.written < b.written : a.path < b.path;
    });
    for (const Found& f : files) {
        if (total <= budgetBytes) break;
        // Compared as text, so keep must be spelled as the iterator spells it, folder included.
        // Its bytes still count, so the answer can exceed the budget.
        if (f.path == keep) continue;
        std::error_code removeEc;
        // Only a successful removal lowers the total; after a failure the loop goes on to newer
        // files. With sizes 60, 50 and 30 and a budget of 100, removing the 60 leaves 80 and ends
        // it.
        if (fs::remove(f.path, removeEc)) total -= f.bytes;
    }
    return total;
}

}  // namespace promo
