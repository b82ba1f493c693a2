/*
 * Converts the learning box texts to numbers and back again. UsedTextsFor takes its numbers from
 * CaptureValuesFrom and the decoder settings functions instead of parsing the boxes itself, so
 * defaults and limits show up in the texts.
 */
#include "learning/used_values.h"

#include <algorithm>
#include <limits>

#include "decode/decode_controls.h"
#include "base/text_number.h"

namespace qmx5 {

CaptureValues CaptureValuesFrom(const LearningState& controls)
{
    // Milliseconds typed by the user; a value too large for the microsecond
    // field saturates instead of wrapping.
    const std::int64_t learnTime = std::int64_t{ParseIntOr(controls.edtLtime, 500)} * 1000;
    // 3000000 ms would be 3000000000 µs; it is held at 2147483647, and the box then shows 2147483.
    return {ParseIntOr(controls.edtHrange, 10), ParseIntOr(controls.edtWrange, 10),
            static_cast<std::int32_t>(std::clamp<std::int64_t>(learnTime, std::numeric_limits<std::int32_t>::min(),
                                                               std::numeric_limits<std::int32_t>::max()))};
}

UsedTexts UsedTextsFor(const LearningState& learning, const DecoderControls& decoder)
{
    const CaptureValues capture = CaptureValuesFrom(learning);
    UsedTexts texts{std::to_string(capture.HighRange), std::to_string(capture.WidthRange),
                    std::to_string(capture.LearnTime / 1000), {}, {}, {}, {}};
    if (!decoder.Philips && !decoder.Serial)
        return texts;
    // Philips takes precedence when both flags are set.
    const TimesliceSettings timing = decoder.Philips ? PhilipsSettings(decoder) : SerialSettings(decoder);
    texts.cmbTs = std::to_string(timing.FirstSample);
    texts.cmbTw = std::to_string(timing.Step);
    texts.cmbBt = std::to_string(timing.FrameSamples);
    if (decoder.Serial)
        texts.cmbSBit = std::to_string(timing.SymbolBits);
    return texts;
}

}  // namespace qmx5
