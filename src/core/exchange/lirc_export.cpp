// Codes written as a lircd.conf: every code a key of one raw remote, so
// that "irsend SEND_ONCE qmx5 KEY" sends it. LIRC has one carrier a
// remote, so codes on another carrier go to a remote of their own.
#include <algorithm>
#include <map>
#include <set>

#include "exchange/lirc_format.h"

namespace qmx5 {
namespace {

constexpr int kDurationsPerLine = 8;  // keeps lines far below lircd's 4095 characters

// A key name lircd reads back as written: one word, not taken for a
// comment, not used before in the file.
std::string KeyName(const std::string& name, std::set<std::string>& used)
{
    std::string key;
    for (char c : name)
        key += static_cast<unsigned char>(c) <= ' ' || c == 0x7F ? '_' : c;
    if (key.empty())
        key = "KEY";
    if (key.front() == '#')
        key.front() = '_';
    std::string unique = key;
    for (int n = 2; used.count(unique) != 0; ++n)
        unique = key + "_" + std::to_string(n);
    used.insert(unique);
    return unique;
}

std::string RemoteName(std::int32_t carrierTenths, bool several)
{
    if (!several)
        return "qmx5";
    std::string name = "qmx5_" + std::to_string(carrierTenths / 10);
    if (carrierTenths % 10 != 0)
        name += "." + std::to_string(carrierTenths % 10);
    return name + "kHz";
}

struct Key {
    std::string Name;
    std::vector<Pulse> Pulses;
};

void WriteRemote(std::string& text, const std::string& name, std::int32_t carrierTenths, const std::vector<Key>& keys)
{
    // One gap for the remote: the longest lead-out of its codes, so that no
    // code runs into the next.
    std::int32_t gap = 1;
    for (const Key& key : keys)
        gap = std::max(gap, key.Pulses.back().Width - key.Pulses.back().High);
    text += "\nbegin remote\n  name  " + name + "\n  flags RAW_CODES\n  eps   30\n  aeps  100\n  frequency "
            + std::to_string(std::int64_t{carrierTenths} * 100) + "\n  gap   " + std::to_string(gap)
            + "\n  begin raw_codes\n";
    for (const Key& key : keys) {
        text += "    name " + key.Name + "\n";
        int onLine = 0;
        const auto put = [&](std::int32_t us) {
            text += (onLine == 0 ? "      " : " ") + std::to_string(us);
            if (++onLine == kDurationsPerLine) {
                text += '\n';
                onLine = 0;
            }
        };
        for (std::size_t i = 0; i < key.Pulses.size(); ++i) {
            put(key.Pulses[i].High);
            if (i + 1 < key.Pulses.size())
                put(key.Pulses[i].Width - key.Pulses[i].High);
        }
        if (onLine != 0)
            text += '\n';
    }
    text += "  end raw_codes\nend remote\n";
}

}  // namespace

std::string WriteLirc(const std::vector<NamedSignal>& codes)
{
    std::map<std::int32_t, std::vector<Key>> byCarrier;
    std::set<std::string> used;
    for (const NamedSignal& code : codes) {
        std::vector<Pulse> pulses = HeldPulses(code.Signal);
        if (pulses.empty())
            continue;
        byCarrier[code.Signal.CarrierTenths].push_back({KeyName(code.Name, used), std::move(pulses)});
    }
    std::string text = "# Codes of a Q-MX5 table: raw durations in microseconds, each code held for a second.\n";
    for (const auto& [carrier, keys] : byCarrier)
        WriteRemote(text, RemoteName(carrier, byCarrier.size() > 1), carrier, keys);
    return text;
}

}  // namespace qmx5
