/*
 * Converts whole texts between CP932 and UTF-8 through iconv and finds the characters that do not
 * survive the trip. Both directions run through Convert, which marks what it cannot convert and
 * goes on, so a bad byte costs one marker and not the text. Cp932MissingCharacters instead sends
 * one character at a time there and back and compares. Each call opens and closes its own iconv
 * descriptors, so calls share no state.
 */
#include "base/sjis.h"

#include <iconv.h>

#include <cerrno>
#include <optional>

namespace qmx5 {
namespace {

// `bad` is appended as it stands, so it must already be in the encoding `to`.
std::string Convert(std::string_view in, const char* to, const char* from, std::string_view bad)
{
    // Only UTF-8 input has bytes that show by themselves that they continue a character; in CP932
    // the same range holds whole half-width katakana, which must not be skipped.
    const bool fromUtf8 = std::string_view(from) == "UTF-8";
    std::string out;
    if (in.empty())
        return out;
    iconv_t cd = iconv_open(to, from);
    // Without a converter the input comes back unconverted rather than lost.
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
        // Kept before the error check: on failure iconv has still written all that came before the
        // bad sequence.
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
                // An emoji of four bytes F0 9F 98 80 thus gives one marker: the step above takes
                // F0, this loop the other three.
                ++src;
                --srcLeft;
            }
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
    return out;
}

// The length of the UTF-8 character starting with `lead`; 0 for a byte
// that cannot start one.
std::size_t Utf8Length(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    // C0 and C1 are left out because they could only start overlong forms.
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

// One conversion of a whole short text; nothing when iconv refuses any of it.
std::optional<std::string> ConvertExactly(iconv_t cd, std::string_view in)
{
    // The descriptor serves many characters, so whatever state a refused one left is cleared
    // first.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    char buf[16];
    char* dst = buf;
    std::size_t dstLeft = sizeof buf;
    if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1) || srcLeft != 0)
        return std::nullopt;
    return std::string(buf, static_cast<std::size_t>(dst - buf));
}

}  // namespace

std::string Cp932MissingCharacters(std::string_view utf8)
{
    std::string missing;
    iconv_t to = iconv_open("CP932", "UTF-8");
    iconv_t from = iconv_open("UTF-8", "CP932");
    const bool usable = to != reinterpret_cast<iconv_t>(-1) && from != reinterpret_cast<iconv_t>(-1);
    for (std::size_t pos = 0; pos < utf8.size();) {
        const std::size_t length = Utf8Length(static_cast<unsigned char>(utf8[pos]));
        // False for a bad lead byte and for a character cut off by the end of the text; then a
        // single byte is taken, so the loop still moves on.
        const bool whole = length != 0 && pos + length <= utf8.size();
        const std::string_view character = utf8.substr(pos, whole ? length : 1);
        pos += character.size();
        if (character.size() == 1 && whole)
            continue;  // ASCII is the same in both
        bool fits = false;
        if (whole && usable) {
            // Comparing the way back also catches a character that was converted to a mere
            // lookalike. Without both converters nothing but ASCII counts as fitting.
            const std::optional<std::string> cp932 = ConvertExactly(to, character);
            fits = cp932 && ConvertExactly(from, *cp932) == std::string(character);
        }
        const std::string shown = whole ? std::string(character) : std::string("\xEF\xBF\xBD");
        if (!fits && missing.find(shown) == std::string::npos)
            missing += shown;
    }
    if (to != reinterpret_cast<iconv_t>(-1))
        iconv_close(to);
    if (from != reinterpret_cast<iconv_t>(-1))
        iconv_close(from);
    return missing;
}

std::string Cp932ToUtf8(std::string_view cp932)
{
    return Convert(cp932, "UTF-8", "CP932", "\xEF\xBF\xBD");
}

std::string Utf8ToCp932(std::string_view utf8)
{
    return Convert(utf8, "CP932", "UTF-8", "?");
}

std::string TextFileToUtf8(std::string_view bytes)
{
    constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
    // Text after the mark is passed on unchecked; UTF-8 without the mark is read as CP932.
    if (bytes.starts_with(kUtf8Mark))
        return std::string(bytes.substr(kUtf8Mark.size()));
    return Cp932ToUtf8(bytes);
}

}  // namespace qmx5
