#include "shell/sjis.h"

#include <iconv.h>

#include <cerrno>

namespace qmx5 {
namespace {

std::string Convert(std::string_view in, const char* to, const char* from, std::string_view bad)
{
    const bool fromUtf8 = std::string_view(from) == "UTF-8";
    std::string out;
    if (in.empty())
        return out;
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::string(in);
    out.reserve(in.size() * 2);
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    char buf[1024];
    while (srcLeft > 0) {
        char* dst = buf;
        std::size_t dstLeft = sizeof buf;
        std::size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buf, static_cast<std::size_t>(dst - buf));
        if (r == static_cast<std::size_t>(-1)) {
            if (errno == E2BIG)
                continue;
            // Invalid or truncated sequence: mark it and step over one byte.
            out.append(bad);
            ++src;
            --srcLeft;
            // From UTF-8, step over the rest of the character too.
            while (fromUtf8 && srcLeft > 0 && (static_cast<unsigned char>(*src) & 0xC0) == 0x80) {
                ++src;
                --srcLeft;
            }
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
    return out;
}

}  // namespace

std::string Cp932ToUtf8(std::string_view cp932)
{
    return Convert(cp932, "UTF-8", "CP932", "\xEF\xBF\xBD");
}

std::string Utf8ToCp932(std::string_view utf8)
{
    return Convert(utf8, "CP932", "UTF-8", "?");
}

}  // namespace qmx5
