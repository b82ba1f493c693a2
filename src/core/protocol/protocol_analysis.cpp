// Tries each protocol row on the whole capture: the intro, the first frame,
// then repeats (whole frames or dittos) up to the end of the capture.
#include "protocol/protocol_analysis.h"

#include <algorithm>
#include <bit>
#include <limits>

#include "protocol/duration_reader.h"
#include "protocol/irp_layout.h"
#include "protocol/protocol_rows.h"

namespace qmx5 {
namespace {

constexpr double kNever = std::numeric_limits<double>::infinity();

struct CompiledRow {
    const ProtocolRow* Row = nullptr;
    std::vector<LayoutItem> Intro, Frame, Ditto;
    Alphabet Symbols, Wide;
    bool Biphase = false;  // a symbol starting with a space: halves merge across bits
};

CompiledRow Compile(const ProtocolRow& row)
{
    CompiledRow compiled{&row,
                         ParseLayout(row.Intro, row.UnitUs),
                         ParseLayout(row.Frame, row.UnitUs),
                         ParseLayout(row.Ditto, row.UnitUs),
                         ParseAlphabet(row.Alphabet, row.UnitUs),
                         ParseAlphabet(row.WideAlphabet, row.UnitUs)};
    compiled.Biphase = std::ranges::any_of(compiled.Symbols, [](const auto& s) { return s.front() < 0; });
    return compiled;
}

const std::vector<CompiledRow>& CompiledRows()
{
    static const std::vector<CompiledRow> rows = [] {
        std::vector<CompiledRow> all;
        for (const ProtocolRow& row : ProtocolRows())
            all.push_back(Compile(row));
        return all;
    }();
    return rows;
}

class FrameParser {
public:
    FrameParser(const CompiledRow& row, DurationReader& reader, FieldValues& fields)
        : row_(row), reader_(reader), fields_(fields) {}

    bool Parse(const std::vector<LayoutItem>& items)
    {
        for (const LayoutItem& item : items) {
            const bool ok = item.Type == LayoutItem::Kind::Duration ? TakeDuration(item.Us)
                          : item.Type == LayoutItem::Kind::Gap      ? TakeGap()
                                                                    : TakeBits(item);
            if (!ok)
                return false;
        }
        return true;
    }

private:
    bool TakeDuration(double us)
    {
        // A duration shorter than the tolerance (Samsung36's 68 us) vanishes
        // into its neighbour in a capture.
        if (std::fabs(us) < kToleranceUs && !reader_.AtEnd() && (reader_.Rest() > 0) != (us > 0))
            return true;
        double error = 0;
        return reader_.Take(us, Tolerance(std::fabs(us)), error);
    }

    bool TakeGap()
    {
        if (reader_.AtEnd())
            return true;
        const double rest = reader_.Rest();
        if (rest > 0 || (-rest < row_.Row->MinGapUs && !reader_.AtLast()))
            return false;
        reader_.Skip();
        return true;
    }

    // One symbol of `alphabet`: the best fitting one. Returns its index or -1.
    int TakeSymbol(const Alphabet& alphabet)
    {
        if (!row_.Biphase && !reader_.AtBoundary())
            return -1;
        int best = -1;
        double bestError = kNever;
        DurationReader bestReader = reader_;
        for (std::size_t k = 0; k < alphabet.size(); ++k) {
            DurationReader trial = reader_;
            double error = 0;
            bool ok = true;
            const std::vector<double>& symbol = alphabet[k];
            for (std::size_t j = 0; ok && j < symbol.size(); ++j) {
                const bool last = j + 1 == symbol.size();
                // A pulse-distance symbol's last space runs into the frame gap.
                const double minRest = row_.Biphase            ? Tolerance(std::fabs(symbol[j]))
                                     : last && symbol[j] < 0 ? row_.Row->MinGapUs
                                                             : kNever;
                ok = trial.Take(symbol[j], minRest, error);
            }
            if (ok && error < bestError) {
                best = static_cast<int>(k);
                bestError = error;
                bestReader = trial;
            }
        }
        if (best >= 0)
            reader_ = bestReader;
        return best;
    }

    bool TakeBits(const LayoutItem& item)
    {
        const Alphabet& alphabet = item.Wide ? row_.Wide : row_.Symbols;
        const int symbolBits = std::bit_width(alphabet.size()) - 1;
        std::uint64_t sent = 0;  // in the order sent, first bit highest
        for (int n = 0; n < item.Width; n += symbolBits) {
            const int symbol = TakeSymbol(alphabet);
            if (symbol < 0)
                return false;
            sent = (sent << symbolBits) | static_cast<std::uint64_t>(symbol);
        }
        const bool msbFirst = row_.Row->Msb != item.Reversed;
        for (int j = 0; j < item.Width; ++j) {
            const std::uint64_t bit = ((sent >> (item.Width - 1 - j)) & 1) ^ (item.Complement ? 1 : 0);
            const int position = msbFirst ? item.Width - 1 - j : j;
            if (!Store(item, position, bit))
                return false;
        }
        return true;
    }

    bool Store(const LayoutItem& item, int position, std::uint64_t bit)
    {
        if (item.Field == 0)
            return ((item.Constant >> position) & 1) == bit;
        const int at = item.Offset + position;
        const std::uint64_t mask = std::uint64_t{1} << at;
        std::uint64_t& value = fields_.Value[item.Field - 'A'];
        std::uint64_t& known = fields_.Known[item.Field - 'A'];
        if (known & mask)
            return ((value >> at) & 1) == bit;
        known |= mask;
        value |= bit << at;
        return true;
    }

    const CompiledRow& row_;
    DurationReader& reader_;
    FieldValues& fields_;
};

bool ParseInto(const CompiledRow& row, const std::vector<LayoutItem>& items, DurationReader& reader,
               FieldValues& fields)
{
    return FrameParser(row, reader, fields).Parse(items);
}

std::optional<FieldValues> MatchRow(const CompiledRow& row, std::span<const std::int32_t> durations)
{
    const ProtocolRow& spec = *row.Row;
    DurationReader reader(durations);
    FieldValues fields;
    if (!row.Intro.empty()) {
        DurationReader trial = reader;
        FieldValues trialFields = fields;
        if (ParseInto(row, row.Intro, trial, trialFields)) {
            reader = trial;
            fields = trialFields;
        } else if (!spec.IntroOptional) {
            return std::nullopt;
        }
    }
    const auto valid = [&spec](const FieldValues& values) { return !spec.Valid || spec.Valid(values); };
    if (!ParseInto(row, row.Frame, reader, fields) || !valid(fields))
        return std::nullopt;
    const FieldValues first = fields;
    int frames = 1, dittos = 0;
    while (!reader.AtEnd()) {
        const std::vector<LayoutItem>& repeat = row.Ditto.empty() ? row.Frame : row.Ditto;
        DurationReader trial = reader;
        FieldValues trialFields = fields;
        for (const char name : spec.Varying)
            trialFields.Value[name - 'A'] = trialFields.Known[name - 'A'] = 0;
        if (ParseInto(row, repeat, trial, trialFields) && valid(trialFields)) {
            reader = trial;
            fields = trialFields;
            ++(row.Ditto.empty() ? frames : dittos);
            continue;
        }
        // The board closes a capture when the slot is full or the learn time is
        // over, often inside a frame: a frame that fits up to its last pulse
        // ends the capture.
        if (trial.Index() + 2 >= durations.size())
            break;
        return std::nullopt;
    }
    if (frames < spec.MinFrames || (spec.MaxFrames > 0 && frames > spec.MaxFrames))
        return std::nullopt;
    if (!row.Ditto.empty() && dittos == 0)
        return std::nullopt;
    return first;
}

bool CarrierFits(const ProtocolRow& row, double carrierHz)
{
    return row.CarrierMaxHz == 0 || (carrierHz >= row.CarrierMinHz && carrierHz <= row.CarrierMaxHz);
}

ProtocolMatch Describe(const ProtocolRow& row, const FieldValues& fields)
{
    ProtocolMatch match{std::string(row.Name), {}};
    for (const char name : row.Shown) {
        if (name == 'S' && row.ImpliedS && fields.Get('S') == 255 - fields.Get('D'))
            continue;
        match.Fields.emplace_back(std::string(1, name), static_cast<long long>(fields.Get(name)));
    }
    return match;
}

// Marks and spaces, alternating, marks positive.
std::vector<std::int32_t> Durations(std::span<const Pulse> pulses)
{
    std::vector<std::int32_t> durations;
    durations.reserve(2 * pulses.size());
    for (const Pulse& pulse : pulses) {
        durations.push_back(std::max(pulse.High, 1));
        durations.push_back(-std::max(pulse.Width - pulse.High, 1));
    }
    return durations;
}

std::optional<ProtocolMatch> TryRow(const CompiledRow& row, std::span<const std::int32_t> durations,
                                    double carrierHz)
{
    if (!CarrierFits(*row.Row, carrierHz))
        return std::nullopt;
    if (const std::optional<FieldValues> fields = MatchRow(row, durations))
        return Describe(*row.Row, *fields);
    return std::nullopt;
}

}  // namespace

std::optional<ProtocolMatch> AnalyzeProtocol(std::span<const Pulse> pulses, double carrierHz)
{
    const std::vector<std::int32_t> durations = Durations(pulses);
    for (const CompiledRow& row : CompiledRows()) {
        if (std::optional<ProtocolMatch> match = TryRow(row, durations, carrierHz))
            return match;
    }
    return std::nullopt;
}

std::optional<ProtocolMatch> MatchProtocolRow(const ProtocolRow& row, std::span<const Pulse> pulses,
                                              double carrierHz)
{
    const std::vector<CompiledRow>& rows = CompiledRows();
    const auto compiled = std::ranges::find(rows, &row, &CompiledRow::Row);
    if (compiled == rows.end())
        return std::nullopt;
    return TryRow(*compiled, Durations(pulses), carrierHz);
}

std::span<const Pulse> SlotPulses(const WaveSlot& slot)
{
    const int last = std::clamp(slot.LastIndex, 0, kSlotPulses - 1);
    return {slot.Pulses.data(), static_cast<std::size_t>(last) + 1};
}

std::string ProtocolText(const ProtocolMatch& match)
{
    std::string text = match.Name;
    for (const auto& [name, value] : match.Fields)
        text += ' ' + name + '=' + std::to_string(value);
    return text;
}

std::string ProtocolText(const std::optional<ProtocolMatch>& match)
{
    return match ? ProtocolText(*match) : "-";
}

}  // namespace qmx5
