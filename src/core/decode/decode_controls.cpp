/*
 * Keeps the three mode check boxes exclusive, keeps the panel in step with them and turns the
 * combo box texts into decoder timings. SetDecoderMode and the click handlers call each other: a
 * changed box runs its handler, which unchecks the other boxes through SetDecoderMode, which runs
 * theirs. The settings functions only read the texts, and ComboValue replaces unusable ones.
 */
#include "decode/decode_controls.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace qmx5 {
namespace {

// A decimal integer with leading blanks and an optional sign; empty text,
// other characters or a value beyond 32 bits give false.
bool ReadInteger(const std::string& text, long long& value)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    if (i == text.size())
        return false;
    long long magnitude = 0;
    for (; i < text.size(); ++i) {
        // The cast matters: isdigit is undefined for a negative char.
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return false;
        magnitude = magnitude * 10 + (text[i] - '0');
        // The limit applies to the magnitude, so -2147483648 is refused too, and every accepted
        // value fits an int.
        if (magnitude > std::numeric_limits<int>::max())
            return false;
    }
    value = negative ? -magnitude : magnitude;
    return true;
}

bool AddTypedItem(std::vector<std::string>& items, const std::string& text, char key)
{
    if (key != kEnterKey)
        return false;
    long long value = 0;
    if (!ReadInteger(text, value) || value < 1)
        return false;
    // Texts are compared, not values: "+250" is added even when "250" is there.
    if (std::find(items.begin(), items.end(), text) != items.end())
        return false;
    items.push_back(text);
    return true;
}

void ckEiritsuClick(DecoderControls& controls, DecoderPanel& panel)
{
    // Unchecking leaves the panel as it is; a handler that unchecked this box sets the panel
    // itself.
    if (!controls.Eiritsu)
        return;
    SetDecoderMode(controls, panel, DecoderMode::Philips, false);
    SetDecoderMode(controls, panel, DecoderMode::Serial, false);
    panel = {false, false};
}

void ckPhilipsClick(DecoderControls& controls, DecoderPanel& panel)
{
    if (controls.Philips) {
        SetDecoderMode(controls, panel, DecoderMode::Eiritsu, false);
        SetDecoderMode(controls, panel, DecoderMode::Serial, false);
    }
    // Must come last: unchecking Serial above runs ckSerialClick, which hides everything. Going
    // from Serial to Philips, the panel passes through {false, false} and ends as {true, false}.
    panel = {controls.Philips, false};
}

void ckSerialClick(DecoderControls& controls, DecoderPanel& panel)
{
    if (controls.Serial) {
        SetDecoderMode(controls, panel, DecoderMode::Philips, false);
        SetDecoderMode(controls, panel, DecoderMode::Eiritsu, false);
    }
    panel = {controls.Serial, controls.Serial};
}

bool& Box(DecoderControls& controls, DecoderMode mode)
{
    switch (mode) {
    case DecoderMode::Eiritsu:
        return controls.Eiritsu;
    case DecoderMode::Philips:
        return controls.Philips;
    case DecoderMode::Serial:
        break;
    }
    // Serial is returned after the switch so that every path yields a reference.
    return controls.Serial;
}

}  // namespace

int ComboValue(const std::string& text, int fallback)
{
    long long value = 0;
    if (!ReadInteger(text, value) || value < 1)
        return fallback;
    return static_cast<int>(value);
}

TimesliceSettings EiritsuSettings()
{
    return {260, 833, 32, 0};
}

TimesliceSettings PhilipsSettings(const DecoderControls& controls)
{
    // The fallbacks serve only texts that do not convert or are below 1. With the initial texts
    // this gives 250, 1480, 32-bit default unused and 54 samples, not 450, 878 and 32.
    return {ComboValue(controls.Ts, 450), ComboValue(controls.Tw, 878), ComboValue(controls.Bits, 32), 0};
}

TimesliceSettings SerialSettings(const DecoderControls& controls)
{
    return {ComboValue(controls.Ts, 250), ComboValue(controls.Tw, 1480), ComboValue(controls.Bits, 54),
            ComboValue(controls.SBit, 3)};
}

void SetDecoderMode(DecoderControls& controls, DecoderPanel& panel, DecoderMode mode, bool checked)
{
    bool& box = Box(controls, mode);
    // This ends the mutual calls: a box already in the wanted state runs no handler.
    if (box == checked)
        return;
    box = checked;
    switch (mode) {
    case DecoderMode::Eiritsu:
        ckEiritsuClick(controls, panel);
        break;
    case DecoderMode::Philips:
        ckPhilipsClick(controls, panel);
        break;
    case DecoderMode::Serial:
        ckSerialClick(controls, panel);
        break;
    }
}

bool cmbTsKeyPress(DecoderCombos& combos, const DecoderControls& controls, char key)
{
    // Only the list changes; the typed text stays in `controls`.
    return AddTypedItem(combos.Ts, controls.Ts, key);
}

bool cmbTwKeyPress(DecoderCombos& combos, const DecoderControls& controls, char key)
{
    return AddTypedItem(combos.Tw, controls.Tw, key);
}

}  // namespace qmx5
