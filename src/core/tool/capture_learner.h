#pragma once
// The learning pipeline without a screen: captures as the board sends them,
// learned row after row into a table of their own, with "Cursor Auto" on.
// qmx5ctl decode and the import of codes from other tools both learn through
// it, so a code gets its Carry, Frames, Result, patterns and symbols by the
// same rules wherever it comes from.
#include <memory>
#include <string>
#include <vector>

#include "learning/learning_state.h"
#include "decode/recognition.h"
#include "learning/transcript.h"
#include "base/wave_buffer.h"
#include "table/learn_table.h"

namespace qmx5 {

class CaptureLearner {
public:
    explicit CaptureLearner(const DecoderControls& decoders = {}, bool expertMode = false);
    ~CaptureLearner();
    CaptureLearner(const CaptureLearner&) = delete;
    CaptureLearner& operator=(const CaptureLearner&) = delete;

    // Learns one capture (its wave-data lines, then its summary line) into
    // the current row of the session table, as a learning session with the
    // board plays it, and moves the cursor on. Returns the row the summary
    // stored into; a summary that stores nothing leaves that row empty.
    int Learn(const TranscriptCapture& capture);

    // The pattern windows of the captures from now on, in percent, as the
    // "H" and "W" boxes set them.
    void SetRanges(int highPercent, int widthPercent);

    // The next capture finds the wave buffer as at start-up, so what it
    // learns does not depend on the captures before it.
    void ClearWave();

    const LearnTable& Table() const;
    // The slot the last capture went into.
    const WaveSlot& Slot() const;
    // The standard protocol of the last capture, as its summary found it.
    const std::string& Protocol() const;
    // The receive log of the last capture.
    const std::vector<std::string>& Log() const;

private:
    struct Session;
    std::unique_ptr<Session> session_;
};

}  // namespace qmx5
