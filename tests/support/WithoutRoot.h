// Runs code as a user who cannot read a mode-000 file. Root reads everything, so a test running as root
// drops to "nobody" (effective id only) for the call and comes back; a test that cannot do either skips.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace testing_support {

constexpr uid_t kNobody = 65534;
constexpr const char* kCannotDropRoot =
    "running as root without the right to act as another user: a mode-000 file stays readable";

// Calls `f` with the folder open to that user or, when `folderLocked`, closed to renames and new files;
// the folder is 0755 again afterwards. False (and `f` not called) when root could not drop its rights.
template <class F>
bool withoutRoot(const std::string& folder, F f, bool folderLocked = false) {
    const bool root = ::geteuid() == 0;
    ::chmod(folder.c_str(), folderLocked ? 0555 : 0777);
    if (root && ::seteuid(kNobody) != 0) {
        ::chmod(folder.c_str(), 0755);
        return false;
    }
    f();
    if (root && ::seteuid(0) != 0) ADD_FAILURE() << "could not return to root";
    ::chmod(folder.c_str(), 0755);
    return true;
}

}  // namespace testing_support
