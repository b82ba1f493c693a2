/*
 * Turns a typed call, a protocol name followed by NAME=number words, into an IR signal, and lists
 * the protocols a user may name. ParseProtocolCall splits the text without looking at the table;
 * RenderProtocol then finds the compiled protocol, has FillParameters check the values and
 * complete them in an environment, and passes that to RenderSignal. Parsing and rendering each
 * stop at the first failure and return a RenderError in place of the result, which Text words in
 * English. The list and the suggested names both leave out Hidden and DecodeOnly rows. Nothing is
 * stored between calls.
 */
#include "protocol/protocol_render.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "protocol/protocol_engine.h"
#include "protocol/protocol_signal.h"

namespace qmx5 {
namespace {

std::string Lower(std::string_view text)
{
    std::string out(text);
    // The cast to unsigned char is needed because tolower is undefined for a negative char, which
    // a byte outside ASCII can be.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Counts the fewest single-letter insertions, deletions and replacements that turn one text into
// the other, keeping one row of the table in place of the whole: after step i, row[j] is the
// distance from the first i letters of a to the first j of b. "nec" to "nec1" gives 1.
std::size_t EditDistance(const std::string& a, const std::string& b)
{
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        // Keeps the previous row's value one column to the left, which the next line and the inner
        // loop overwrite.
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // Read before row[j] changes: the old value is the diagonal for the next column.
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// Compares without regard to case but returns the table's own spelling. There is no distance
// limit, so even a name unlike any in the table gets up to three suggestions.
std::string ClosestNames(std::string_view name)
{
    std::vector<std::pair<std::size_t, std::string_view>> ranked;
    const std::string wanted = Lower(name);
    for (const CompiledProtocol& p : CompiledProtocols()) {
        if (!p.Row->Hidden && !p.Row->DecodeOnly)
            ranked.emplace_back(EditDistance(wanted, Lower(p.Row->Name)), p.Row->Name);
    }
    // The stable sort leaves names at equal distance in table order.
    std::ranges::stable_sort(ranked, {}, &std::pair<std::size_t, std::string_view>::first);
    std::string out;
    for (std::size_t i = 0; i < std::min<std::size_t>(3, ranked.size()); ++i)
        out += (i ? ", " : "") + std::string(ranked[i].second);
    return out;
}

// Accepts the text only if all of it is one number: "0x1F" gives 31 and "-5" gives -5, while "8x",
// an empty text and a value too large for long long give nothing. The prefix is cut off by hand
// because from_chars does not take it.
std::optional<long long> Number(std::string_view text)
{
    long long value = 0;
    int base = 10;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        text.remove_prefix(2);
        base = 16;
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // Tested after the prefix is gone, so a bare "0x" counts as empty; the end check refuses
    // trailing characters.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

}  // namespace

std::vector<ProtocolInfo> ProtocolList()
{
    std::vector<ProtocolInfo> list;
    for (const CompiledProtocol& p : CompiledProtocols()) {
        if (p.Row->Hidden || p.Row->DecodeOnly)
            continue;
        ProtocolInfo info{std::string(p.Row->Name), {}, std::string(p.Row->Irp)};
        // Printed holds indices into Parameters, so following it gives the printing order and not
        // the order of declaration.
        for (const int index : p.Printed) {
            const irp::Parameter& parameter = p.Irp.Parameters[index];
            ProtocolParameterInfo entry{p.Irp.Names[parameter.Slot], parameter.Min, parameter.Max, std::nullopt};
            // Evaluated with an empty environment, so a constant default such as T=0 gives 0,
            // while S=255-D has no D to work with and stays without a value.
            if (parameter.Default)
                entry.Default = irp::Evaluate(p.Irp, *parameter.Default, irp::Environment{});
            info.Parameters.push_back(std::move(entry));
        }
        list.push_back(std::move(info));
    }
    return list;
}

std::string RenderError::Text() const
{
    // Each kind reads just the fields that belong to it, so whoever builds the error must fill
    // those. There is no default case, which lets a compiler warn when a new kind has no text.
    switch (What) {
    case Kind::NoProtocol:
        return "no protocol given (as in \"NEC1 D=4 F=8\")";
    case Kind::NotNameNumber:
        return "\"" + Item + "\" is not NAME=number";
    case Kind::UnknownProtocol:
        return "unknown protocol \"" + Protocol + "\"; closest: " + Known;
    case Kind::UnknownParameter:
        return Protocol + " has no parameter " + Item + "; it takes " + Known;
    case Kind::OutOfRange:
        return "parameter " + Item + " of " + Protocol + " is out of range: " + std::to_string(Value);
    case Kind::MissingParameter:
        return Protocol + " needs parameter " + Item;
    case Kind::NotRenderable:
        return "protocol " + Protocol + " could not be rendered with these parameters";
    case Kind::NoFunctionRange:
        return "F from " + std::to_string(Value) + " to " + std::to_string(Last) + " is no range";
    }
    return {};
}

// Checks the form alone; whether the protocol and its parameters exist is left to RenderProtocol.
// Repeated names are kept in the order given, so "D=1 D=2" yields two entries.
std::variant<ProtocolCall, RenderError> ParseProtocolCall(std::string_view text)
{
    ProtocolCall call;
    std::size_t at = 0;
    // Skips white space and takes the run up to the next one, moving `at` along. It returns an
    // empty view only at the end of the text, which is what ends the loop below.
    const auto word = [&]() {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
            ++at;
        const std::size_t start = at;
        while (at < text.size() && !std::isspace(static_cast<unsigned char>(text[at])))
            ++at;
        return text.substr(start, at - start);
    };
    call.Protocol = std::string(word());
    if (call.Protocol.empty())
        return RenderError{RenderError::Kind::NoProtocol};
    for (std::string_view token = word(); !token.empty(); token = word()) {
        const std::size_t equals = token.find('=');
        const auto value = equals == std::string_view::npos ? std::nullopt : Number(token.substr(equals + 1));
        // The equals == 0 test catches "=5", where the number is good but the name is empty. A
        // token without '=' has no value, so "D = 4" fails at "D".
        if (equals == 0 || !value)
            return RenderError{RenderError::Kind::NotNameNumber, {}, std::string(token)};
        call.Parameters.emplace_back(std::string(token.substr(0, equals)), *value);
    }
    return call;
}

// Works in a fixed order: the name is resolved first, since the parameters can only be checked
// against a known protocol, then the environment is filled, then rendered. An error from
// FillParameters goes back unchanged.
std::variant<IrSignal, RenderError> RenderProtocol(const ProtocolCall& call)
{
    const CompiledProtocol* protocol = FindProtocol(call.Protocol);
    if (!protocol)
        return RenderError{RenderError::Kind::UnknownProtocol, call.Protocol, {}, ClosestNames(call.Protocol)};
    irp::Environment env;
    if (auto error = FillParameters(*protocol, call.Parameters, env))
        return *error;
    // The environment is not used again, so it is moved.
    std::optional<IrSignal> signal = RenderSignal(*protocol, std::move(env));
    if (!signal)
        return RenderError{RenderError::Kind::NotRenderable, call.Protocol};
    return *std::move(signal);
}

}  // namespace qmx5
