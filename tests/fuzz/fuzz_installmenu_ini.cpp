// Arbitrary bytes as the install menu's INI file: reading never fails, and a
// key written into it reads back as written from the file saved.
#include <unistd.h>

#include <QFile>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ini_file.h"

namespace {

struct ScratchFile {
    std::string path = "/tmp/qmx5-fuzz-menu-" + std::to_string(::getpid()) + ".ini";
    ~ScratchFile() { std::remove(path.c_str()); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const ScratchFile file;
    std::FILE* out = std::fopen(file.path.c_str(), "wb");
    if (out == nullptr)
        return 0;
    std::fwrite(data, 1, size, out);
    std::fclose(out);

    const QString path = QString::fromStdString(file.path);
    qmx5::installmenu::IniFile ini(path);
    const QString name = ini.ReadString("FILE", "APP_NAME", "none");
    ini.WriteString("FILE", "APP_NAME", name.isEmpty() ? QString("x") : QString("written"));
    if (!ini.UpdateFile())
        return 0;
    const QString expected = name.isEmpty() ? QString("x") : QString("written");
    if (qmx5::installmenu::IniFile(path).ReadString("FILE", "APP_NAME", "none") != expected)
        std::abort();
    return 0;
}
