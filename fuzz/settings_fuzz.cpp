// Arbitrary bytes as a settings file. Loading never fails; the values it keeps
// are saved by a second store, and a third loading that file has the same
// entries in the same order, floats bit for bit. The files live in a folder of
// this process's own that is emptied after every input, since a corrupt file
// is moved aside rather than deleted.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

#include "platform/core/Log.h"
#include "platform/io/Files.h"
#include "platform/io/SettingsStore.h"

namespace {

using namespace ty;
namespace fs = std::filesystem;

const fs::path& Folder() {
    static const fs::path dir = [] {
        fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path d = base / ("ty-settings-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

bool SameValue(const SettingEntry& a, const SettingEntry& b) {
    if (a.key != b.key || a.value.index() != b.value.index()) return false;
    if (const float* fa = std::get_if<float>(&a.value))
        return std::memcmp(fa, &std::get<float>(b.value), sizeof(float)) == 0;
    return a.value == b.value;
}

void Copy(const SettingEntry& e, SettingsStore& to) {
    if (const int* i = std::get_if<int>(&e.value)) to.SetInt(e.key, *i);
    if (const float* f = std::get_if<float>(&e.value)) to.SetFloat(e.key, *f);
    if (const std::string* s = std::get_if<std::string>(&e.value)) to.SetString(e.key, *s);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (Log::SetPrintLevel(LogLevel::Off), true);
    (void)quiet;
    const fs::path& dir = Folder();
    const std::string input = (dir / "input.json").string();
    const std::string output = (dir / "output.json").string();
    if (!files::WriteText(input, std::string_view(reinterpret_cast<const char*>(data), size)))
        __builtin_trap();
    {
        SettingsStore loaded(input);
        SettingsStore copy(output);
        for (const SettingEntry& e : loaded.Entries()) Copy(e, copy);
        if (copy.Entries().size() != loaded.Entries().size()) __builtin_trap();  // a key twice
        if (!copy.Save()) __builtin_trap();
        SettingsStore again(output);
        if (again.IsDirty() || again.Entries().size() != loaded.Entries().size()) __builtin_trap();
        for (size_t k = 0; k < loaded.Entries().size(); ++k) {
            if (!SameValue(loaded.Entries()[k], again.Entries()[k])) __builtin_trap();
        }
        // `loaded` may save on destruction: it writes to its own file only.
    }
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) fs::remove_all(entry.path(), ec);
    return 0;
}
