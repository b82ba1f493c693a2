#pragma once
// The numbers the learning takes from the boxes the user types into, and the
// texts that show them. A text that does not convert stands for the default
// taken in its place; the box then shows that default, so that what it
// reads is what was used.
#include <cstdint>
#include <optional>
#include <string>

#include "learning/learning_state.h"
#include "decode/recognition.h"

namespace qmx5 {

// What a capture start takes from "H", "W" and "mS".
struct CaptureValues {
    std::int32_t HighRange;   // percent, 10 when the text is no integer
    std::int32_t WidthRange;  // percent, 10 when the text is no integer
    std::int32_t LearnTime;   // microseconds, 500 ms when the text is no integer
};
CaptureValues CaptureValuesFrom(const LearningState& controls);

// The box texts of the values in use. A decoder list is absent while no
// decoder reads it: outside the Philips and Serial modes, and SBit outside
// the Serial mode.
struct UsedTexts {
    std::string edtHrange;
    std::string edtWrange;
    std::string edtLtime;
    std::optional<std::string> cmbTs;
    std::optional<std::string> cmbTw;
    std::optional<std::string> cmbBt;
    std::optional<std::string> cmbSBit;
};
UsedTexts UsedTextsFor(const LearningState& learning, const DecoderControls& decoder);

}  // namespace qmx5
