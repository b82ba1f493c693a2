#include "cp932_text.h"

#include <iconv.h>

#include <cerrno>

namespace qmx5::installmenu {
namespace {

// Length of the UTF-8 sequence that starts with `lead`; 1 for a stray byte.
qsizetype Utf8SequenceLength(unsigned char lead)
{
    if (lead >= 0xF0 && lead <= 0xF7)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

// Converts `input` with iconv; a sequence iconv rejects becomes `substitute`
// and is stepped over (one byte from CP932, one character from UTF-8).
QByteArray Convert(const QByteArray& input, const char* to, const char* from, QByteArrayView substitute)
{
    const bool fromUtf8 = qstrcmp(from, "UTF-8") == 0;
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return input;
    QByteArray out;
    out.reserve(input.size() * 2);
    char* in = const_cast<char*>(input.constData());
    size_t inLeft = static_cast<size_t>(input.size());
    char buffer[1024];
    while (inLeft > 0) {
        char* o = buffer;
        size_t oLeft = sizeof buffer;
        const size_t result = iconv(cd, &in, &inLeft, &o, &oLeft);
        out.append(buffer, o - buffer);
        if (result != static_cast<size_t>(-1) || errno == E2BIG)
            continue;
        out.append(substitute);
        const size_t skip = fromUtf8 ? static_cast<size_t>(Utf8SequenceLength(static_cast<unsigned char>(*in))) : 1;
        const size_t step = skip < inLeft ? skip : inLeft;
        in += step;
        inLeft -= step;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
    return out;
}

}  // namespace

QString DecodeMediumText(const QByteArray& bytes)
{
    static const QByteArray utf8Bom("\xEF\xBB\xBF");
    if (bytes.startsWith(utf8Bom))
        return QString::fromUtf8(bytes.mid(utf8Bom.size()));
    return QString::fromUtf8(Convert(bytes, "UTF-8", "CP932", "\xEF\xBF\xBD"));
}

QByteArray EncodeCp932(const QString& text)
{
    return Convert(text.toUtf8(), "CP932", "UTF-8", "?");
}

}  // namespace qmx5::installmenu
