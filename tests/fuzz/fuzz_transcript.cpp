// Arbitrary bytes as a transcript: every capture kept is whole (wave lines
// from index 0 on, then its summary line) and the errors listed stay few.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "learning/transcript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const qmx5::Transcript transcript =
        qmx5::ParseTranscript(std::string_view(reinterpret_cast<const char*>(data), size));
    if (transcript.Errors.size() > qmx5::kTranscriptErrorsListed)
        std::abort();
    if (transcript.ErrorsNotListed > 0 && transcript.Errors.size() != qmx5::kTranscriptErrorsListed)
        std::abort();
    for (const qmx5::TranscriptCapture& capture : transcript.Captures) {
        if (capture.Lines.size() < 2 || capture.Lines.size() > 513 || !capture.Lines.back().starts_with("Ave."))
            std::abort();
        for (std::size_t i = 0; i + 1 < capture.Lines.size(); ++i) {
            if (!capture.Lines[i].starts_with("["))
                std::abort();
        }
    }
    return 0;
}
