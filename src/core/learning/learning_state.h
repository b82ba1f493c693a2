#pragma once
// The learning's state: the boxes of the main window that steer it (check
// boxes and the range and time texts, as the user set them) and the flags of
// the learning under way (indicator on, a capture received, the last
// carrier, a code check's retry).
#include <cstdint>
#include <string>

namespace qmx5 {

struct LearningState {
    bool ckCursor = true;         // "Cursor Auto"
    bool ckLearningMsg = false;   // "学習確認"
    bool ckCodeCheck = false;     // "CodeCheck"
    bool CodeCheckRetry = false;  // the tag of ckCodeCheck: stay on the row for another try
    bool ckRF_ID = false;         // "RF-ID" (never shown)
    // Edit boxes read back at every capture start.
    std::string edtHrange = "20";  // percent
    std::string edtWrange = "15";  // percent
    std::string edtLtime = "500";  // milliseconds
    bool ExpertMode = false;
    bool LearnOn = false;          // pnlAnalyze in its on state
    bool WaveReceived = false;     // a wave-data line since the last "Analyze Mode"
    std::int32_t LastCarrier = 0;  // carrier of the last summary line, 0.1 kHz
};

}  // namespace qmx5
