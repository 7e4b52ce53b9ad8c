// Loading the full screen's side: the module found from the executable and
// opened with dlopen, when the program first needs the screen.
#include "terminal/screen_side.h"

#include <dlfcn.h>
#include <unistd.h>

#include <system_error>

#include "terminal/places.h"

namespace kemi::terminal {

std::vector<std::filesystem::path> ScreenModulePlaces() {
    std::vector<std::filesystem::path> places;
    const std::filesystem::path dir = ExecutableFolder();
    if (!dir.empty()) {
        places.push_back(dir);
        places.push_back(dir.parent_path() / KEMI_MODULE_SUBDIR);
    }
    places.emplace_back(KEMI_MODULEDIR);
    return places;
}

const ScreenSide* LoadScreenSide(std::string& problem) {
    static const ScreenSide* loaded = nullptr;
    if (loaded != nullptr) return loaded;
    for (const std::filesystem::path& place : ScreenModulePlaces()) {
        const std::filesystem::path path = place / ScreenModuleName;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) continue;
        void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr) {
            const char* error = dlerror();
            problem = error != nullptr ? error : "cannot load " + path.string();
            return nullptr;
        }
        const auto entry = reinterpret_cast<decltype(&kemi_screen_side)>(dlsym(module, "kemi_screen_side"));
        loaded = entry != nullptr ? entry(KEMI_VERSION, ScreenSideInterface) : nullptr;
        if (loaded == nullptr) {
            dlclose(module);
            problem = path.string() + " is not the full screen of kemi " KEMI_VERSION;
        }
        return loaded;
    }
    problem = std::string(ScreenModuleName) + " is missing (looked for beside kemi and in " KEMI_MODULEDIR ")";
    return nullptr;
}

}  // namespace kemi::terminal

#if defined(__SANITIZE_ADDRESS__)
#define KEMI_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KEMI_LEAK_CHECKED 1
#endif
#endif
#ifdef KEMI_LEAK_CHECKED
// The sanitizer build: curses keeps its table of colour pairs (a search tree)
// until the process ends; that is the library's way, not a leak here. (The
// sanitizer reads these from the program, not from a module it loads.)
extern "C" const char* __lsan_default_suppressions() { return "leak:libncursesw.so\nleak:tsearch\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif
