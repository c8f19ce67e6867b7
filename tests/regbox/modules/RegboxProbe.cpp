// Calls Regbox's registry exports the way a program without Qt would, before any QCoreApplication:
//   regbox_probe read <keyPath> <valueName>          prints "<result> <text>"
//   regbox_probe write <keyPath> <valueName> <text>  prints "<result>"
// Selector 3; text is ASCII. The library is loaded from the probe's own folder.
#include "Regbox.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::u16string widen(const char* text)
{
    std::u16string wide;
    for (const char* c = text; *c; ++c)
        wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(*c)));
    return wide;
}

std::string libraryPath(const char* programPath)
{
    std::string folder(programPath);
    const auto slash = folder.rfind('/');
    folder = slash == std::string::npos ? std::string(".") : folder.substr(0, slash);
    return folder + "/libRegbox" + std::to_string(sizeof(void*) * 8) + ".so";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
        return 2;
    void* library = dlopen(libraryPath(argv[0]).c_str(), RTLD_NOW);
    if (!library) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 3;
    }
    const std::u16string keyPath = widen(argv[2]);
    const std::u16string valueName = widen(argv[3]);
    int status = 0;
    if (std::strcmp(argv[1], "read") == 0) {
        auto read = reinterpret_cast<decltype(&RegistrySReadW)>(dlsym(library, "RegistrySReadW"));
        char16_t buffer[kRegboxBufferUnits] = {};
        const int result = read ? read(3, keyPath.c_str(), valueName.c_str(), buffer) : -100;
        std::string text;
        for (const char16_t* c = buffer; *c; ++c)
            text.push_back(*c < 0x80 ? static_cast<char>(*c) : '?');
        std::printf("%d %s\n", result, text.c_str());
    } else if (std::strcmp(argv[1], "write") == 0 && argc == 5) {
        auto write = reinterpret_cast<decltype(&RegistrySWriteW)>(dlsym(library, "RegistrySWriteW"));
        const std::u16string text = widen(argv[4]);
        std::printf("%d\n", write ? write(3, keyPath.c_str(), valueName.c_str(), text.c_str()) : -100);
    } else {
        status = 2;
    }
    dlclose(library);
    return status;
}
