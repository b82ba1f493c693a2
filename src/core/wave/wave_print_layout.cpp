#include "wave/wave_print_layout.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "decode/decode_controls.h"
#include "table/learn_table.h"
#include "wave/wave_view_geometry.h"

namespace qmx5 {
namespace {

constexpr int kCaptionX = 200;
constexpr int kBlockAdvance = 200;       // from one slot's baseline to the next caption
constexpr int kCaptionGap = 20;          // between caption and high level
constexpr int kFineZoomLimit = 150;      // sample lines and bits only below this scale
constexpr int kTextBack = 16;            // sample texts start this far left of the line

// Eiritsu frames: 32 samples, 833 microseconds apart, the first 260 after the frame start.
constexpr int kEiritsuFirst = 260;
constexpr int kEiritsuStep = 833;
constexpr int kEiritsuSamples = 32;
constexpr int kEiritsuBandGap = 260;
constexpr int kPhilipsBandGap = 220;

std::string Hex2(const char* format, int value)
{
    char text[16];
    std::snprintf(text, sizeof text, format, value & 0xFF);
    return text;
}

// Walks the pulses of a capture in time: whether a sample time lies in a
// mark, moving on by at most one pulse per sample.
class Sampler {
public:
    explicit Sampler(const WaveSlot& slot)
        : slot_(slot), last_(std::clamp(slot.LastIndex, 0, kSlotPulses - 1)), end_(slot.Pulses[0].Width) {}

    // Nothing when the sample lies past the capture's last pulse.
    std::optional<bool> InMark(std::int64_t t)
    {
        if (t > end_) {
            if (pulse_ >= last_)
                return std::nullopt;
            end_ += slot_.Pulses[++pulse_].Width;
        }
        const Pulse& p = slot_.Pulses[pulse_];
        return t < end_ - p.Width + p.High;
    }

private:
    const WaveSlot& slot_;
    int last_;
    int pulse_ = 0;
    std::int64_t end_;
};

// Frame alignment: the next frame starts at the first pulse that begins at or
// after time t. False when the capture has no pulse left.
class FrameAligner {
public:
    explicit FrameAligner(const WaveSlot& slot) : slot_(slot), last_(std::clamp(slot.LastIndex, 0, kSlotPulses - 1)) {}

    bool Align(std::int64_t t)
    {
        do {
            start_ += slot_.Pulses[next_++].Width;
        } while (start_ < t && next_ <= last_);
        return next_ <= last_;
    }
    std::int64_t Start() const { return start_; }

private:
    const WaveSlot& slot_;
    int last_;
    int next_ = 0;
    std::int64_t start_ = 0;
};

struct Page {
    std::vector<PrintItem> items;
    int scale = 1;
    int width = 0;

    int X(std::int64_t t) const { return static_cast<int>(t / scale) + kPrintLeft; }
    void Line(PrintItemKind kind, int x0, int y0, int x1, int y1) { items.push_back({kind, x0, y0, x1, y1, {}}); }
    void Text(PrintItemKind kind, int x, int y, std::string text) { items.push_back({kind, x, y, x, y, std::move(text)}); }
};

void LayOutWave(Page& page, const WaveSlot& slot, int baseline)
{
    const int high = baseline - kPrintPulseHeight;
    page.Line(PrintItemKind::WaveLine, kCaptionX, baseline, kPrintLeft, baseline);
    std::int64_t time = 0;
    int x = kPrintLeft;
    const int last = std::clamp(slot.LastIndex, 0, kSlotPulses - 1);
    for (int k = 0; k <= last; ++k) {
        const Pulse& pulse = slot.Pulses[k];
        page.Line(PrintItemKind::WaveLine, x, baseline, x, high);
        const int fall = page.X(time + pulse.High);
        page.Line(PrintItemKind::WaveLine, x, high, fall, high);
        page.Line(PrintItemKind::WaveLine, fall, high, fall, baseline);
        time += pulse.Width;
        x = page.X(time);
        page.Line(PrintItemKind::WaveLine, fall, baseline, x, baseline);
        if (x > page.width)
            break;
    }
}

void SetEiritsuBit(int sample, bool xyMode, int& k, int& x, int& y)
{
    if (xyMode) {
        switch (sample) {
        case 6: x |= 0x80; break;
        case 7: y |= 0x80; break;
        case 9: case 10: case 11: case 12: x |= 1 << (sample - 9); break;
        case 17: case 18: case 19: case 20: y |= 1 << (sample - 17); break;
        default: break;
        }
        return;
    }
    static constexpr int kSlots[] = {6, 7, 10, 11, 13, 14, 16, 17};
    for (int bit = 0; bit < 8; ++bit)
        if (kSlots[bit] == sample)
            k |= 1 << bit;
}

// The Eiritsu frames of one slot; the x/y mode, once on, stays on for the
// rest of the printout.
void LayOutEiritsu(Page& page, const WaveSlot& slot, int top, bool fine, bool& xyMode)
{
    Sampler sampler(slot);
    FrameAligner aligner(slot);
    std::int64_t o = kEiritsuFirst;
    int x = page.X(o);
    int sample = 0, k = 0, fx = 0, fy = 0;
    while (x < page.width) {
        if (fine)
            page.Line(PrintItemKind::SampleLine, x, top + 60, x, top + 200);
        const std::optional<bool> mark = sampler.InMark(o);
        if (!mark)
            return;
        if (fine)
            page.Text(PrintItemKind::SampleText, x - kTextBack, top + 200, *mark ? "0" : "1");
        if (!*mark) {
            if (sample == 1)
                xyMode = true;
            SetEiritsuBit(sample, xyMode, k, fx, fy);
        }
        o += kEiritsuStep;
        x = page.X(o);
        if (++sample < kEiritsuSamples)
            continue;
        if (xyMode) {
            page.Text(PrintItemKind::SampleText, x - kTextBack, top + 140, Hex2("x:%02X", fx));
            page.Text(PrintItemKind::SampleText, x - kTextBack, top + 200, Hex2("y:%02X", fy));
        } else {
            page.Text(PrintItemKind::SampleText, x - kTextBack, top + 200, Hex2("k:%02X", k));
        }
        if (!aligner.Align(o))
            return;
        o = aligner.Start() + kEiritsuFirst;
        x = page.X(o);
        sample = k = fx = fy = 0;
    }
}

void LayOutPhilips(Page& page, const WaveSlot& slot, int top, bool fine, const TimesliceSettings& timing)
{
    const int ts = timing.FirstSample;
    const int tw = timing.Step;
    const int bits = timing.FrameSamples;
    Sampler sampler(slot);
    FrameAligner aligner(slot);
    std::int64_t o = ts;
    int x = page.X(o);
    int sample = 0;
    while (x < page.width) {
        if (fine)
            page.Line(PrintItemKind::SampleLine, x, top + 60, x, top + 220);
        const std::optional<bool> mark = sampler.InMark(o);
        if (!mark)
            return;
        if (fine)
            page.Text(PrintItemKind::SampleText, x - kTextBack, top + 220, *mark ? "1" : "0");
        o += tw;
        x = page.X(o);
        if (++sample < bits)
            continue;
        if (!aligner.Align(o))
            return;
        o = aligner.Start() + ts;
        x = page.X(o);
        sample = 0;
    }
}

std::string CaptionFor(const WaveSlot& slot, const LearnTable& table)
{
    const int row = slot.SlotRow;
    // Row 0 is the grid's heading: a capture not yet analysed has no row.
    const bool hasRow = row >= 1 && row <= kTableRows;
    const std::string comments = hasRow ? table.Cell(ColComments, row) : std::string();
    const std::string result = hasRow ? table.Cell(ColResult, row) : std::string();
    return "No." + std::to_string(row) + ":" + comments + " " + result;
}

}  // namespace

int PrintScaleFor(int zoomDivisor) { return std::max(zoomDivisor * 10 / 25, 1); }

int PrintPenWidthFor(int zoomDivisor)
{
    const int width = 4 - ZoomIndex(zoomDivisor);
    return width < 0 ? 1 : width;
}

std::vector<PrintItem> LayOutWavePrint(const WaveBuffer& wave, const LearnTable& table, const WavePrintInput& input)
{
    Page page;
    page.scale = PrintScaleFor(input.ZoomDivisor);
    page.width = input.PageWidth;

    // Slots without a capture are skipped without leaving a gap, so a lone
    // slot 1 takes the first block; the overlays follow the blocks.
    std::vector<int> printed;
    int y = kPrintTop;
    for (int s = 0; s < 2; ++s) {
        const WaveSlot& slot = wave.Slots[s];
        if (slot.LastIndex == 0)
            continue;
        page.Text(PrintItemKind::Caption, kCaptionX, y, CaptionFor(slot, table));
        y += kPrintPulseHeight + input.TextHeight + kCaptionGap;
        LayOutWave(page, slot, y);
        y += kBlockAdvance;
        printed.push_back(s);
    }

    const DecoderControls& controls = input.Controls;
    const bool fine = input.ZoomDivisor < kFineZoomLimit;
    if (controls.Eiritsu) {
        bool xyMode = false;
        for (std::size_t block = 0; block < printed.size(); ++block) {
            const int top = kPrintTop + static_cast<int>(block) * (kPrintPulseHeight + input.TextHeight + kEiritsuBandGap);
            LayOutEiritsu(page, wave.Slots[printed[block]], top, fine, xyMode);
        }
    } else if (controls.Philips || controls.Serial) {
        // Both modes print with the Philips timing and its defaults.
        const TimesliceSettings timing = PhilipsSettings(controls);
        for (std::size_t block = 0; block < printed.size(); ++block) {
            const int top = kPrintTop + static_cast<int>(block) * (kPrintPulseHeight + input.TextHeight + kPhilipsBandGap);
            LayOutPhilips(page, wave.Slots[printed[block]], top, fine, timing);
        }
    }
    return std::move(page.items);
}

}  // namespace qmx5
