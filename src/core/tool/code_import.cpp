#include "tool/code_import.h"
#include "base/text.h"

#include <algorithm>
#include <fstream>

#include "exchange/code_export.h"
#include "exchange/pulse_grouping.h"
#include "exchange/signal_bounds.h"
#include "exchange/text_lines.h"
#include "learning/pattern_grouping.h"
#include "shell/messages.h"

namespace qmx5 {
namespace {

// The widest numbers the board's wave-data lines carry.
constexpr std::int32_t kMostCapturedMark = 99'999;
constexpr std::int32_t kMostCapturedPeriod = 999'999;
// The widest pattern window tried, in percent.
constexpr int kMostRange = 20;

struct Ranges {
    int High = 0, Width = 0;  // percent; 0: none found
};

// The narrowest pattern windows (percent of mark and of period) with which
// the learning's own grouping gives each of `patterns` (in order of first
// appearance) a pattern of its own. Short marks need wider windows: a
// window must reach at least a microsecond past its pattern.
Ranges RangesKeepingApart(const std::vector<Pulse>& patterns)
{
    for (int sum = 2; sum <= 2 * kMostRange; ++sum) {
        for (int high = std::max(1, sum - kMostRange); high <= std::min(kMostRange, sum - 1); ++high) {
            const GroupingRanges ranges{high, sum - high};
            WaveBuffer wave;
            bool apart = true;
            // Each pattern founds its own, then finds itself again.
            for (int round = 0; round < 2; ++round) {
                for (std::size_t i = 0; i < patterns.size() && apart; ++i)
                    apart = GroupPulse(wave, 0, patterns[i], ranges) == static_cast<std::int32_t>(i);
            }
            if (apart)
                return {high, sum - high};
        }
    }
    return {};
}

std::string Micros(std::int64_t us)
{
    return std::to_string(us) + " us";
}

}  // namespace

void ImportSink::Code(ImportedCode code)
{
    if (const auto problem = SignalProblem(code.Signal)) {
        report_.Refuse({file_, code.Line, 0, code.Name, problem->English, problem->Japanese});
        return;
    }
    if (static_cast<int>(codes_.size()) >= capacity_) {
        report_.AddLeftOut(1);
        return;
    }
    codes_.push_back({file_, std::move(code)});
}

void ImportSink::Error(ImportError error)
{
    report_.Refuse({file_, error.Line, 0, std::move(error.Name), std::move(error.Message), std::move(error.Japanese)});
}

void ReadCodeFile(const std::string& path, const std::string& label, std::optional<ExchangeFormat> format,
                  ImportSink& sink)
{
    sink.SetFile(label);
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        sink.Error({0, Reason{"cannot be read", kFileUnreadableText}});
        return;
    }
    ReadCodes(file, sink, format);
    if (file.bad())
        sink.Error({0, Reason{"could not be read to its end", kFileNotReadToEndText}});
}

std::optional<Reason> SentUnlikeSource(const IrSignal& source, const LearnedCode& code)
{
    Reason why;
    const std::optional<IrSignal> row = SignalOfRecord(code.Record, Trim(code.Frames) == "3", why);
    if (!row)
        return Prefixed("the learned row sends nothing: ", kRowSendsNothingPrefix, why);
    const std::vector<Pulse> want = HeldPulses(source);
    // What the row sends as long as the button is held, as far as the source
    // goes (the source's own hold may outlast the capture's second).
    std::vector<Pulse> sent(row->Once);
    while (sent.size() < want.size() && !row->Repeat.empty())
        sent.insert(sent.end(), row->Repeat.begin(), row->Repeat.end());
    const std::size_t firstFrame = source.Once.empty() ? source.Repeat.size() : source.Once.size();
    if (sent.size() < firstFrame)
        return Reason{"the learned row holds " + std::to_string(sent.size()) + " of the " + std::to_string(firstFrame)
                          + " pulses of its first frame",
                      RowShortOfFrameText(firstFrame, sent.size())};
    const std::size_t compared = std::min(want.size(), sent.size());
    for (std::size_t i = 0; i < compared; ++i) {
        const std::int64_t mark = want[i].High, space = std::int64_t{want[i].Width} - want[i].High;
        const std::int64_t sentMark = sent[i].High, sentSpace = std::int64_t{sent[i].Width} - sent[i].High;
        bool spaceFits = Faithful(space, sentSpace);
        if (i + 1 == firstFrame) {
            // The lead-out, to within the patterns' grain of 10 us. Where a
            // code without a repeated part ends, a row that goes on
            // repeating its code has its gap between frames instead.
            const bool ends = source.Repeat.empty() && i + 1 == want.size();
            spaceFits = (ends && !row->Repeat.empty())
                        || std::abs(sentSpace - space) <= std::max<std::int64_t>(10, space / 10);
        }
        if (!Faithful(mark, sentMark) || !spaceFits)
            return Reason{"pulse " + std::to_string(i + 1) + " would be sent as " + Micros(sentMark) + " + "
                              + Micros(sentSpace) + " instead of " + Micros(mark) + " + " + Micros(space),
                          PulseSentOtherwiseText(i + 1, Micros(mark) + " + " + Micros(space),
                                                 Micros(sentMark) + " + " + Micros(sentSpace))};
    }
    return std::nullopt;
}

CodeLearning::CodeLearning(std::vector<SourcedCode> codes, ExchangeReport& report)
    : codes_(std::move(codes)), report_(report)
{
    learned_.reserve(codes_.size());
}

CodeLearning::~CodeLearning() = default;

std::optional<LearnedCode> CodeLearning::Learn(const ImportedCode& code, Reason& why)
{
    const IrSignal& signal = code.Signal;
    if (const auto problem = SignalProblem(signal)) {
        why = *problem;
        return std::nullopt;
    }
    const std::size_t firstFrame = signal.Once.empty() ? signal.Repeat.size() : signal.Once.size();
    if (firstFrame > kSlotPulses) {
        why = {"its first frame of " + std::to_string(firstFrame) + " pulses is more than the 512 a row holds",
               FirstFrameTooLongText(firstFrame)};
        return std::nullopt;
    }
    std::vector<Pulse> held = HeldPulses(signal);
    const std::optional<PulseGroups> groups = GroupPulses(held, why);
    if (!groups)
        return std::nullopt;
    for (const Pulse& pattern : groups->Patterns) {
        if (pattern.High > kMostCapturedMark || pattern.Width > kMostCapturedPeriod) {
            const std::string pulse = Micros(pattern.High) + " + " + Micros(pattern.Width - pattern.High);
            why = {"a pulse of " + pulse + " is longer than the board captures (marks to 99999 us, mark and space to 999999 us)",
                   PulseBeyondCaptureText(pulse)};
            return std::nullopt;
        }
    }
    const Ranges ranges = RangesKeepingApart(groups->Patterns);
    if (ranges.High == 0) {
        why = {"its patterns are too close for the learning to keep apart",
               kPatternsTooCloseText};
        return std::nullopt;
    }
    for (std::size_t i = 0; i < held.size(); ++i)
        held[i] = groups->Patterns[groups->Symbols[i]];

    // A session's table has kTableRows rows; a new session takes over when
    // they are used up, so no code lands on a row used before.
    if (!learner_ || learner_->Table().Row() >= kTableRows)
        learner_ = std::make_unique<CaptureLearner>();
    learner_->ClearWave();
    learner_->SetRanges(ranges.High, ranges.Width);
    const int row = learner_->Learn(CaptureOfPulses(held, signal.CarrierTenths));
    const LearnTable& table = learner_->Table();
    LearnedCode learned{CommentName(code.Name), table.Cell(ColCarry, row), table.Cell(ColFrames, row),
                        table.Cell(ColResult, row), table.Record(row)};
    if (const auto unlike = SentUnlikeSource(signal, learned)) {
        why = *unlike;
        return std::nullopt;
    }
    return learned;
}

bool CodeLearning::LearnNext(int count)
{
    for (int i = 0; i < count && next_ < Total(); ++i) {
        const SourcedCode& code = codes_[next_++];
        Reason why;
        if (std::optional<LearnedCode> learned = Learn(code.Code, why))
            learned_.push_back(std::move(*learned));
        else
            report_.Refuse({code.File, code.Code.Line, 0, code.Code.Name, why.English, why.Japanese});
    }
    return next_ < Total();
}

std::vector<LearnedCode> LearnCodes(std::vector<ImportedCode> codes, ExchangeReport* report)
{
    std::vector<SourcedCode> sourced;
    sourced.reserve(codes.size());
    for (ImportedCode& code : codes)
        sourced.push_back({{}, std::move(code)});
    ExchangeReport ignored;
    CodeLearning learning(std::move(sourced), report ? *report : ignored);
    learning.LearnNext(learning.Total());
    return learning.Learned();
}

int RowsFor(int firstRow, int count)
{
    return std::clamp(kTableRows - firstRow + 1, 0, std::max(count, 0));
}

int NonEmptyRows(const LearnTable& table, int firstRow, int count)
{
    int taken = 0;
    for (int row = firstRow; row < firstRow + RowsFor(firstRow, count); ++row)
        taken += table.IsEmptyRow(row) ? 0 : 1;
    return taken;
}

int PutLearnedCodes(LearnTable& table, int firstRow, const std::vector<LearnedCode>& codes)
{
    const int rows = RowsFor(firstRow, static_cast<int>(codes.size()));
    for (int i = 0; i < rows; ++i) {
        const LearnedCode& code = codes[i];
        const int row = firstRow + i;
        table.SetCell(ColCarry, row, code.Carry);
        table.SetCell(ColFrames, row, code.Frames);
        table.SetCell(ColComments, row, code.Name);
        table.SetCell(ColResult, row, code.Result);
        table.SetRecord(row, code.Record);
    }
    return rows;
}

}  // namespace qmx5
