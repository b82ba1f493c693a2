// Parsed Flipper signals: a row's Flipper form gives the address and command
// of a match; the Flipper's own signal forms in the table give the pulses a
// Flipper sends for them.
#include <cstdio>

#include "protocol/protocol_analysis.h"
#include "protocol/protocol_engine.h"
#include "protocol/protocol_signal.h"

namespace qmx5 {
namespace {

std::optional<long long> Value(const irp::Protocol& irp, std::string_view text, const irp::Environment& env)
{
    // Each form is a bare expression; read it through the notation reader as
    // a one-field signal so one grammar serves both.
    const std::string wrapped = "{38k,1}<1,-1|1,-3>(1){V=" + std::string(text) + "}";
    auto form = irp::Parse(wrapped);
    if (!std::holds_alternative<irp::Protocol>(form))
        return std::nullopt;
    irp::Protocol& p = std::get<irp::Protocol>(form);
    irp::Environment local;
    local.Values.assign(p.Names.size(), 0);
    local.Set.assign(p.Names.size(), 0);
    for (std::size_t slot = 0; slot < p.Names.size(); ++slot) {
        const int outer = irp.SlotOf(p.Names[slot]);
        if (outer >= 0 && static_cast<std::size_t>(outer) < env.Set.size() && env.Set[outer]) {
            local.Values[slot] = env.Values[outer];
            local.Set[slot] = 1;
        }
    }
    const int v = p.SlotOf("V");
    return irp::Evaluate(p, *p.Definitions[v], local);
}

}  // namespace

std::optional<FlipperSignal> FlipperParsed(const ProtocolMatch& match)
{
    const CompiledProtocol* protocol = FindProtocol(match.Name);
    if (!protocol)
        return std::nullopt;
    irp::Environment env;
    if (FillParameters(*protocol, match.Fields, env))
        return std::nullopt;
    for (const FlipperForm& form : protocol->Row->Flipper) {
        if (form.Protocol.empty())
            continue;
        if (!form.When.empty() && Value(protocol->Irp, form.When, env).value_or(0) == 0)
            continue;
        const auto address = Value(protocol->Irp, form.Address, env);
        const auto command = Value(protocol->Irp, form.Command, env);
        if (!address || !command)
            return std::nullopt;
        return FlipperSignal{std::string(form.Protocol), static_cast<unsigned long>(*address & 0xFFFFFFFF),
                             static_cast<unsigned long>(*command & 0xFFFFFFFF)};
    }
    return std::nullopt;
}

std::optional<IrSignal> FlipperPulses(const FlipperSignal& signal)
{
    const CompiledProtocol* form = FindFlipperForm(signal.Protocol);
    if (!form)
        return std::nullopt;
    irp::Environment env;
    const std::pair<std::string, long long> values[] = {{"A", static_cast<long long>(signal.Address)},
                                                        {"C", static_cast<long long>(signal.Command)}};
    if (FillParameters(*form, values, env))
        return std::nullopt;
    return RenderSignal(*form, std::move(env));
}

std::string FlipperHex(unsigned long value)
{
    char text[12];
    std::snprintf(text, sizeof text, "%02lX %02lX %02lX %02lX", value & 0xFF, (value >> 8) & 0xFF,
                  (value >> 16) & 0xFF, (value >> 24) & 0xFF);
    return text;
}

}  // namespace qmx5
