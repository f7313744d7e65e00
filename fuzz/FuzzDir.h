#pragma once

// A scratch assets folder for one fuzz run: the real templates, controllers, resources and
// settings linked in, and files the fuzzer writes beside them.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace cs::fuzz {

inline std::string make_scratch_assets() {
    namespace fs = std::filesystem;
    char pattern[] = "/tmp/citystrike-fuzz-XXXXXX";
    const std::string dir = mkdtemp(pattern);
    const fs::path real = CITYSTRIKE_ASSET_DIR;
    for (const char* folder : {"campaigns", "scenes", "templates"}) {
        fs::create_directories(fs::path(dir) / folder);
        if (fs::exists(real / folder))
            for (const auto& entry : fs::directory_iterator(real / folder))
                fs::create_symlink(entry.path(), fs::path(dir) / folder / entry.path().filename());
    }
    for (const char* folder : {"controllers", "resources", "settings"})
        if (fs::exists(real / folder)) fs::create_directory_symlink(real / folder, fs::path(dir) / folder);
    return dir;
}

inline void write_file(const std::string& path, const unsigned char* data, std::size_t size) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace cs::fuzz
