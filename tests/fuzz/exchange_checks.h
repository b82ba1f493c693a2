#pragma once
// What every reader of other tools' files must hold to, whatever it reads:
// each code becomes a capture that is a valid transcript of at most 512
// pulses with a carrier, errors name lines of the file, every code is
// learned or refused with a reason, and what the learned codes export to is
// read again without errors.
#include <cstdlib>
#include <string_view>

#include "exchange/code_export.h"
#include "tool/code_import.h"
#include "exchange/exchange_format.h"
#include "learning/transcript.h"

namespace qmx5::fuzz {

inline void Require(bool holds)
{
    if (!holds)
        std::abort();
}

inline void CheckReader(std::string_view text, ExchangeFormat format)
{
    std::size_t lines = 1;
    for (char c : text)
        lines += c == '\n' ? 1 : 0;
    const ImportedCodes read = ReadCodes(text, format);
    for (const ImportError& error : read.Errors)
        Require(error.Line >= 0 && static_cast<std::size_t>(error.Line) <= lines && !error.Message.empty());
    for (const ImportedCode& code : read.Codes) {
        Require(code.Signal.CarrierTenths > 0);
        const TranscriptCapture capture = CaptureOf(code.Signal);
        Require(capture.Lines.size() >= 2 && capture.Lines.size() <= kSlotPulses + 1);
        std::string transcript;
        for (const std::string& line : capture.Lines)
            transcript += line + '\n';
        Require(ParseTranscript(transcript).Errors.empty());
    }
    // A few codes through the learning, each stored or refused with a
    // reason, and back out to the same format.
    std::vector<ImportedCode> few(read.Codes.begin(), read.Codes.begin() + std::min<std::size_t>(read.Codes.size(), 2));
    const std::size_t tried = few.size();
    ExchangeReport report;
    const std::vector<LearnedCode> learned = LearnCodes(std::move(few), &report);
    Require(learned.size() + report.Refused().size() == tried);
    for (const RefusedCode& refused : report.Refused())
        Require(!refused.Reason.empty());
    LearnTable table;
    PutLearnedCodes(table, 1, learned);
    const ExportOutcome exported = ExportRows(table, AllRows(), format);
    if (exported.Written > 0) {
        const ImportedCodes again = ReadCodes(exported.Text, format);
        Require(again.Errors.empty() && static_cast<int>(again.Codes.size()) == exported.Written);
    }
}

}  // namespace qmx5::fuzz
