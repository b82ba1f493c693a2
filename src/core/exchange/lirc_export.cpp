// Codes written as a lircd.conf: every code a key of one raw remote, so
// that "irsend SEND_ONCE qmx5 KEY" sends it. A LIRC remote has one carrier
// and one gap (the silence after a code's last mark), so a code whose
// carrier or silence differs from the remote's goes to another remote
// ("qmx5_2", ...) rather than being sent other than it is.
#include <algorithm>
#include <cstdlib>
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

struct Key {
    std::string Name;
    std::vector<Pulse> Pulses;
};

struct Remote {
    std::int32_t CarrierTenths = 0;
    std::int32_t Gap = 0;
    std::vector<Key> Keys;
};

std::int32_t LeadOut(const std::vector<Pulse>& pulses)
{
    return pulses.back().Width - pulses.back().High;
}

// Whether a code's silence after its last mark may be the remote's gap:
// within what learning the code again cannot tell apart.
bool SameGap(std::int32_t leadOut, std::int32_t gap)
{
    return std::abs(leadOut - gap) <= std::max(40, gap / 25);
}

void WriteRemote(std::string& text, const std::string& name, const Remote& remote)
{
    text += "\nbegin remote\n  name  " + name + "\n  flags RAW_CODES\n  eps   30\n  aeps  100\n  frequency "
            + std::to_string(std::int64_t{remote.CarrierTenths} * 100) + "\n  gap   " + std::to_string(remote.Gap)
            + "\n  begin raw_codes\n";
    for (const Key& key : remote.Keys) {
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
    std::vector<Remote> remotes;
    std::set<std::string> used;
    for (const NamedSignal& code : codes) {
        std::vector<Pulse> pulses = HeldPulses(code.Signal);
        if (pulses.empty())
            continue;
        const std::int32_t leadOut = std::max(1, LeadOut(pulses));
        auto remote = std::find_if(remotes.begin(), remotes.end(), [&](const Remote& r) {
            return r.CarrierTenths == code.Signal.CarrierTenths && SameGap(leadOut, r.Gap);
        });
        if (remote == remotes.end())
            remote = remotes.insert(remotes.end(), Remote{code.Signal.CarrierTenths, leadOut, {}});
        remote->Keys.push_back({KeyName(code.Name, used), std::move(pulses)});
    }
    std::string text = "# Codes of a Q-MX5 table: raw durations in microseconds, each code held for a second.\n";
    for (std::size_t i = 0; i < remotes.size(); ++i)
        WriteRemote(text, i == 0 ? std::string("qmx5") : "qmx5_" + std::to_string(i + 1), remotes[i]);
    return text;
}

}  // namespace qmx5
