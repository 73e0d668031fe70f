// A headless engine for a fuzz target: started once per process, the real assets, a fresh writable
// folder of its own.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/services/FileUtils.h"

namespace fuzz {

// The writable folder, ending in '/'.
inline const std::string& startEngine() {
    static const std::string folder = [] {
        auto p = std::make_unique<engine::HeadlessPlatform>(720, 1280);
        engine::HeadlessPlatform* platform = p.get();
        engine::Engine::startup(std::move(p));
        platform->createSurface("fuzz");
        auto& e = engine::Engine::get();
        e.setDesignSize({720, 1280});
        e.files().setAssetsRoot(CELLOMA_ASSETS_DIR);
        std::string name = (std::filesystem::temp_directory_path() / "celloma-fuzz-XXXXXX").string();
        const char* made = ::mkdtemp(name.data());
        e.files().setWritablePath(made ? made : ".");
        return e.files().getWritablePath();
    }();
    return folder;
}

}  // namespace fuzz
