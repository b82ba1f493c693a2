#pragma once
// A remote-control code as the files of other IR tools describe it: a
// carrier and pulse trains, the part sent once and the part repeated while
// the button is held. A pulse is (mark, whole period) in microseconds, as
// the board's wave-data lines have it.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "learning/transcript.h"
#include "base/wave_buffer.h"
#include "protocol/ir_signal.h"

namespace qmx5 {

// A code read from a file, with its name and the file line it starts on.
struct ImportedCode {
    std::string Name;
    int Line = 0;
    IrSignal Signal;
};

// Why something was refused, in the tool's two languages: English for
// qmx5ctl, Japanese for the window (empty: the window shows the English).
struct Reason {
    std::string English;
    std::string Japanese;
};
// The reason `detail` prefixed in each language.
inline Reason Prefixed(const std::string& english, const std::string& japanese, const Reason& detail)
{
    return {english + detail.English, japanese + detail.Japanese};
}

// Why a code or a whole file was refused; Line 0 for the file as a whole.
struct ImportError {
    ImportError() = default;
    ImportError(int line, std::string message, std::string name = {})
        : Line(line), Message(std::move(message)), Name(std::move(name))
    {
    }
    ImportError(int line, Reason reason, std::string name = {})
        : Line(line), Message(std::move(reason.English)), Name(std::move(name)), Japanese(std::move(reason.Japanese))
    {
    }
    int Line = 0;
    std::string Message;
    std::string Name;      // of the code, when the error belongs to one
    std::string Japanese;  // the message for the window, when there is one
};

struct ImportedCodes {
    std::vector<ImportedCode> Codes;
    std::vector<ImportError> Errors;
};

// The pulses the board captures while the button is held: the once part,
// then whole repetitions of the repeat part until the periods add up to
// kHeldTime or the pulses to kSlotPulses, cut to kSlotPulses.
constexpr std::int64_t kHeldTime = 1'000'000;  // microseconds
std::vector<Pulse> HeldPulses(const IrSignal& signal);

// The capture the board would send for the signal: one wave-data line per
// held pulse and the summary line with the carrier.
TranscriptCapture CaptureOf(const IrSignal& signal);
// The capture of these pulses at this carrier.
TranscriptCapture CaptureOfPulses(const std::vector<Pulse>& pulses, std::int32_t carrierTenths);

// The carrier in 0.1 kHz for a frequency in Hz, half up; below 50 Hz it is
// 0, which no reader takes as a carrier.
std::int32_t CarrierTenthsOfHz(std::int64_t hz);

}  // namespace qmx5
