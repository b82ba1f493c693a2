/*
 * Turns a protocol call, given as a struct or as text, into a named pulse signal and carries such
 * signals on into table rows. The first error met comes back as the other alternative of the
 * returned variant, so no partial result gets out. For the table, PlaceCodes works out one
 * CodePlacement, and the question, the writing and the notice all work from it and so agree about
 * the rows. PutRenderedCodes runs them in that order: ask, write, tell.
 */
#include "tool/code_render.h"

#include <algorithm>
#include <cctype>

#include "tool/code_import.h"

namespace qmx5 {

// Only the parameters the call itself lists are written; a default filled in while rendering does
// not show in the name.
std::string CallText(const ProtocolCall& call)
{
    std::string text = call.Protocol;
    for (const auto& [name, value] : call.Parameters)
        text += ' ' + name + '=' + std::to_string(value);
    return text;
}

std::variant<ImportedCode, RenderError> RenderCode(const ProtocolCall& call)
{
    auto rendered = RenderProtocol(call);
    if (auto* error = std::get_if<RenderError>(&rendered))
        return *error;
    // The signal is moved out, which is why `rendered` is not const.
    return ImportedCode{CallText(call), 0, std::get<IrSignal>(std::move(rendered))};
}

std::variant<ImportedCode, RenderError> RenderCode(std::string_view text)
{
    auto parsed = ParseProtocolCall(text);
    if (auto* error = std::get_if<RenderError>(&parsed))
        return *error;
    return RenderCode(std::get<ProtocolCall>(parsed));
}

std::variant<std::vector<ImportedCode>, RenderError> RenderFunctions(const ProtocolCall& call, long long first,
                                                                     long long last)
{
    // A single value (first equal to last) is a valid range, so a successful result holds at least
    // one code.
    if (first > last)
        return RenderError{RenderError::Kind::NoFunctionRange, call.Protocol, "F", {}, first, last};
    ProtocolCall each = call;
    auto f = std::find_if(each.Parameters.begin(), each.Parameters.end(),
                          [](const auto& parameter) { return parameter.first == "F"; });
    // Inserting may move the elements, so `f` is taken anew from insert. Nothing is inserted after
    // this, so it stays valid through both loops.
    if (f == each.Parameters.end())
        f = each.Parameters.insert(each.Parameters.end(), {"F", first});
    // Both ends first: an F out of the protocol's range names it before any
    // code is made.
    for (const long long value : {first, last}) {
        // For 250..300 with an F limit of 255, the second probe fails and the error names 300.
        f->second = value;
        if (auto code = RenderCode(each); std::holds_alternative<RenderError>(code))
            return std::get<RenderError>(code);
    }
    std::vector<ImportedCode> codes;
    for (long long value = first; value <= last; ++value) {
        f->second = value;
        auto code = RenderCode(each);
        // A value between the ends can still fail; the codes made so far are then dropped.
        if (auto* error = std::get_if<RenderError>(&code))
            return *error;
        codes.push_back(std::get<ImportedCode>(std::move(code)));
    }
    return codes;
}

std::string RenderErrorMessage(const RenderError& error)
{
    using Kind = RenderError::Kind;
    switch (error.What) {
    case Kind::NoProtocol: return kRenderNoProtocolText;
    case Kind::NotNameNumber: return RenderNotNameNumberText(error.Item);
    case Kind::UnknownProtocol: return RenderUnknownProtocolText(error.Protocol, error.Known);
    case Kind::UnknownParameter: return RenderUnknownParameterText(error.Protocol, error.Item, error.Known);
    case Kind::OutOfRange: return RenderOutOfRangeText(error.Protocol, error.Item, error.Value);
    case Kind::MissingParameter: return RenderMissingParameterText(error.Protocol, error.Item);
    case Kind::NotRenderable: return RenderNotRenderableText(error.Protocol);
    case Kind::NoFunctionRange: return RenderNoFunctionRangeText(error.Value, error.Last);
    }
    // Reached only when What holds none of the kinds above.
    return error.Text();
}

CodePlacement PlaceCodes(const LearnTable& table, int firstRow, int count)
{
    CodePlacement placement;
    placement.FirstRow = firstRow;
    placement.Rows = RowsFor(firstRow, count);
    placement.Taken = NonEmptyRows(table, firstRow, count);
    // With 3 rows left and 5 codes, Rows is 3 and LeftOut is 2. A negative count is taken as 0.
    placement.LeftOut = std::max(count, 0) - placement.Rows;
    return placement;
}

std::string OverwriteQuestion(const CodePlacement& placement)
{
    if (placement.Taken == 0)
        return {};
    // Taken is not 0 here, so the single row is itself the one that holds a code and no count is
    // needed.
    if (placement.Rows == 1)
        return RowTakenQuestion(placement.FirstRow);
    return RenderRowsQuestion(placement.FirstRow, placement.Rows, placement.Taken);
}

std::string LeftOutNotice(const CodePlacement& placement)
{
    if (placement.LeftOut <= 0)
        return {};
    return RenderLeftOutText(kTableRows, placement.LeftOut);
}

int PutCodes(LearnTable& table, const CodePlacement& placement, std::vector<ImportedCode> codes)
{
    // This can only shorten the list. The inner max keeps a negative Rows from turning into a huge
    // unsigned size.
    codes.resize(std::min<std::size_t>(codes.size(), std::max(placement.Rows, 0)));
    // A code the learning refuses is missing from its result, so the codes after it move up a row
    // and the return value can be below placement.Rows.
    return PutLearnedCodes(table, placement.FirstRow, LearnCodes(std::move(codes)));
}

int PutRenderedCodes(LearnTable& table, Questions& questions, int firstRow, std::vector<ImportedCode> codes)
{
    const CodePlacement placement = PlaceCodes(table, firstRow, static_cast<int>(codes.size()));
    // No row or no code: nothing is asked and nothing is told.
    if (placement.Rows == 0)
        return 0;
    // Asked before any learning, so any answer but Yes leaves the table untouched.
    if (const std::string question = OverwriteQuestion(placement); !question.empty()
        && questions.MessageBox(question, kConfirmCaption, MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes)
        return 0;
    const int written = PutCodes(table, placement, std::move(codes));
    if (const std::string notice = LeftOutNotice(placement); !notice.empty())
        questions.MessageBox(notice, kRenderCaption, MsgIcon::Warning, MsgButtons::Ok);
    return written;
}

std::vector<ProtocolInfo> FindProtocols(const std::vector<ProtocolInfo>& protocols, std::string_view filter)
{
    const auto lower = [](std::string_view text) {
        std::string folded(text);
        // std::tolower is undefined for negative values, hence the cast by way of unsigned char.
        for (char& c : folded)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return folded;
    };
    const std::string wanted = lower(filter);
    std::vector<ProtocolInfo> found;
    for (const ProtocolInfo& protocol : protocols) {
        // An empty text is found at position 0 of every name, so an empty filter needs no case of
        // its own.
        if (lower(protocol.Name).find(wanted) != std::string::npos)
            found.push_back(protocol);
    }
    return found;
}

std::string ParameterRanges(const ProtocolInfo& protocol)
{
    std::string text;
    for (const ProtocolParameterInfo& parameter : protocol.Parameters) {
        if (!text.empty())
            text += ", ";
        text += parameter.Name + ' ' + std::to_string(parameter.Min) + ".." + std::to_string(parameter.Max);
        // This tests whether there is a default, not its value: a default of 0 still shows as
        // "(0)".
        if (parameter.Default)
            text += " (" + std::to_string(*parameter.Default) + ')';
    }
    return text;
}

}  // namespace qmx5
