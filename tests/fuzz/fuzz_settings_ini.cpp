// Arbitrary bytes as the tool's settings file: loading never fails, and what
// was loaded, saved and loaded again is what was loaded the first time.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "shell/settings.h"

namespace {

struct ScratchFile {
    std::string path;
    explicit ScratchFile(const char* name) : path("/tmp/qmx5-fuzz-" + std::to_string(::getpid()) + name) {}
    ~ScratchFile() { std::remove(path.c_str()); }
};

bool SameSettings(const qmx5::Settings& a, const qmx5::Settings& b)
{
    const qmx5::RS232C& p = a.Port;
    const qmx5::RS232C& q = b.Port;
    return p.PortName == q.PortName && p.BaudRate == q.BaudRate && p.ByteSize == q.ByteSize
           && p.StopBits == q.StopBits && p.Parity == q.Parity && p.SendHead == q.SendHead
           && p.SendDlmt == q.SendDlmt && p.RecvDlmt == q.RecvDlmt && p.RecvTout == q.RecvTout
           && a.BinPFile == b.BinPFile && a.BinTFile == b.BinTFile && a.RomFile == b.RomFile
           && a.TableFileName == b.TableFileName && a.HighRange == b.HighRange && a.WidthRange == b.WidthRange
           && a.LearnTime == b.LearnTime;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const ScratchFile file(".ini");
    std::FILE* out = std::fopen(file.path.c_str(), "wb");
    if (out == nullptr)
        return 0;
    std::fwrite(data, 1, size, out);
    std::fclose(out);

    const qmx5::Settings loaded = qmx5::LoadSettings(file.path, "/prog/");
    if (!qmx5::SaveSettings(file.path, loaded))
        return 0;
    if (!SameSettings(qmx5::LoadSettings(file.path, "/prog/"), loaded))
        std::abort();
    return 0;
}
