// The progress store's file on any bytes: opened (kept aside when damaged), read, written
// and saved. The scratch folder is emptied after each input.
#include <cstddef>
#include <filesystem>

#include "FuzzDir.h"
#include "platform/store/ProgressStore.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    namespace fs = std::filesystem;
    static const fs::path dir = [] {
        // In memory where there is a tmpfs: the store syncs every save, and a disk makes that slow.
        std::string pattern =
            (fs::is_directory("/dev/shm") ? "/dev/shm" : "/tmp") + std::string("/citystrike-fuzz-XXXXXX");
        return fs::path(mkdtemp(pattern.data()));
    }();
    const std::string path = (dir / "progress.db").string();
    cs::fuzz::write_file(path, data, size);
    {
        cs::ProgressStore store(
            path, [](const std::string&) {}, std::chrono::milliseconds(0));
        for (const auto& [key, value] : store.values()) store.has_key(key);
        store.set_int("level", store.get_int("level") + 1);
        store.set_string("fuzz", store.get_string("fuzz") + "x");
        store.save();
    }
    for (const auto& entry : fs::directory_iterator(dir)) fs::remove(entry.path());
    return 0;
}
