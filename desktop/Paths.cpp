/*
 * Finds folders from the environment and the running executable; the default folders are only
 * named here, not created.
 */
#include "desktop/Paths.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {
std::string userDataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative or empty value is passed over in favour of HOME.
    if (xdg && *xdg == '/') return xdg;
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share";
}
}  // namespace

std::string defaultDataFolder() {
    return userDataFolder() + "/celloma";
}

std::string defaultCloudFolder() {
    return userDataFolder() + "/celloma-cloud";
}

std::string findAssetsFolder(const std::string& executable) {
    std::error_code ec;
    // The kernel's link names the real binary even when it was started through a symlink; the
    // argument serves only if that link cannot be read.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) exe = fs::absolute(executable, ec);
    fs::path dir = exe.parent_path();
    for (const fs::path& candidate : {dir / "assets", dir / ".." / "share" / "celloma" / "assets"}) {
        // Resolves the "..": /usr/bin leads to /usr/share/celloma/assets.
        if (fs::is_directory(candidate, ec)) return fs::canonical(candidate, ec).string();
    }
    return "";
}
