#pragma once
// The state of the main window's controls that steer the learning. The
// window shows them and writes back what the user changes before it calls
// the learning's handlers.
#include <cstdint>
#include <string>

namespace qmx5 {

struct LearningControls {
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
