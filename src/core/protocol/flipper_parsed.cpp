// Which matches a Flipper infrared file holds as a parsed signal, and how its
// address and command carry the fields. Flipper's NEC-family address and
// command are the bytes as sent, first byte lowest.
#include <cstdio>

#include "protocol/protocol_analysis.h"

namespace qmx5 {
namespace {

long long Field(const ProtocolMatch& match, const char* name, long long otherwise)
{
    for (const auto& [field, value] : match.Fields) {
        if (field == name)
            return value;
    }
    return otherwise;
}

FlipperSignal Signal(const char* protocol, long long address, long long command)
{
    return {protocol, static_cast<unsigned long>(address), static_cast<unsigned long>(command)};
}

}  // namespace

std::optional<FlipperSignal> FlipperParsed(const ProtocolMatch& match)
{
    const std::string& name = match.Name;
    const long long d = Field(match, "D", 0), f = Field(match, "F", 0);
    // S absent from the fields means it was 255 - D.
    const long long s = Field(match, "S", 255 - d);
    if (name == "NEC" || name == "NEC1" || name == "NEC2") {
        if (s == 255 - d)
            return Signal("NEC", d, f);
        return Signal("NECext", d | (s << 8), f | ((255 - f) << 8));
    }
    if (name == "NEC1-f16" || name == "NEC2-f16")
        return Signal("NECext", d | (s << 8), f);
    if ((name == "NECx" || name == "NECx1" || name == "NECx2") && s == d)
        return Signal("Samsung32", d, f);
    if (name == "Pioneer" && s == 255 - d)
        return Signal("Pioneer", d, f);
    if (name == "Aiwa")
        return Signal("NEC42", d | (s << 8), f);
    if (name == "Sony12")
        return Signal("SIRC", d, f);
    if (name == "Sony15")
        return Signal("SIRC15", d, f);
    if (name == "Sony20")
        return Signal("SIRC20", d | (s << 5), f);
    if (name == "RC5")
        return f < 64 ? Signal("RC5", d, f) : Signal("RC5X", d, f);
    if (name == "RC6")
        return Signal("RC6", d, f);
    if (name == "RCA" || name == "RCA-38")
        return Signal("RCA", d, f);
    return std::nullopt;
}

std::string FlipperHex(unsigned long value)
{
    char text[12];
    std::snprintf(text, sizeof text, "%02lX %02lX %02lX %02lX", value & 0xFF, (value >> 8) & 0xFF,
                  (value >> 16) & 0xFF, (value >> 24) & 0xFF);
    return text;
}

}  // namespace qmx5
