#include "programming/rom_file.h"

#include <filesystem>

namespace qmx5 {

bool CheckFileExists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

std::ifstream OpenFileRetry(const std::string& path, const Clock& clock,
                            const std::function<void()>& waitBeforeRetry, std::uint32_t timeoutMs)
{
    const std::uint32_t start = clock.NowMs();
    std::ifstream file(path, std::ios::binary);
    while (!file.is_open() && clock.NowMs() - start < timeoutMs) {
        if (waitBeforeRetry)
            waitBeforeRetry();
        file.open(path, std::ios::binary);
    }
    return file;
}

std::string NotFoundText(const std::string& path)
{
    return "Not Found ... " + path;
}

std::string CantOpenText(const std::string& path)
{
    return "Can't Open ... " + path;
}

std::string BadFileText(const std::string& path, std::size_t line, std::string_view reason)
{
    std::string text = "Bad File ... " + path;
    if (line != 0)
        text += ":" + std::to_string(line);
    text += ": ";
    text += reason;
    return text;
}

}  // namespace qmx5
