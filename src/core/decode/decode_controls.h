#pragma once
// The controls of the time-sliced decoders: the three mode check boxes, the
// four combo boxes and the values the decoders read from them.
#include <string>
#include <vector>

#include "decode/recognition.h"

namespace qmx5 {

// Times in microseconds.
struct TimesliceSettings {
    int FirstSample;   // first sample after the start of a frame
    int Step;          // between samples
    int FrameSamples;  // samples per frame
    int SymbolBits;    // serial symbol size; 0 where the mode has none
};

// A combo box's text as a decimal integer. A text that does not convert, or a
// value below 1 (which would let the sampling stand still or divide by
// zero), gives `fallback`.
int ComboValue(const std::string& text, int fallback);

TimesliceSettings EiritsuSettings();  // fixed: 260, 833, 32
TimesliceSettings PhilipsSettings(const DecoderControls& controls);  // defaults 450, 878, 32
TimesliceSettings SerialSettings(const DecoderControls& controls);   // defaults 250, 1480, 54, 3

enum class DecoderMode { Eiritsu, Philips, Serial };

// Which of the combo boxes the panel shows: Timing stands for lblTs, lblTw,
// lblBt, cmbTs, cmbTw and cmbBt; SBit for cmbSBit. All hidden at start.
struct DecoderPanel {
    bool Timing = false;
    bool SBit = false;
};

// The check box of `mode` gets the state `checked`. As with the window's
// check boxes, a real change runs the box's click handler, and the handler's
// unchecking of the other boxes runs theirs: the modes exclude one another.
void SetDecoderMode(DecoderControls& controls, DecoderPanel& panel, DecoderMode mode, bool checked);

// The item lists of the combo boxes; they grow while the program runs and
// are not saved.
struct DecoderCombos {
    std::vector<std::string> Ts{"250", "300", "400"};
    std::vector<std::string> Tw{"1480", "830", "2100"};
    std::vector<std::string> Bits{"54", "8", "16", "32", "64"};
    std::vector<std::string> SBit{"3", "4", "8"};
};

constexpr char kEnterKey = '\r';

// Enter in cmbTs or cmbTw: the typed text becomes an item at the end of the
// list unless it is one already. A text that is not a value of 1 or more is
// refused. Returns whether an item was added.
bool cmbTsKeyPress(DecoderCombos& combos, const DecoderControls& controls, char key);
bool cmbTwKeyPress(DecoderCombos& combos, const DecoderControls& controls, char key);

}  // namespace qmx5
