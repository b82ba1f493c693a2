#pragma once
// The sound output, kept in a module of its own (qmx5sounds) that the tool
// loads only when it first needs sounds: the audio libraries then cost the
// start-up nothing, and a system without them is a system without sound.
#include <QString>

class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // Whether an audio output exists to play on.
    virtual bool Available() const = 0;
    // Starts sound `index` (0 chimes, 1 chord, 2 tada); false when it cannot
    // be heard.
    virtual bool Play(int index) = 0;
};

// The module's one entry point: a new output, or none.
using OpenSoundOutputFunction = SoundOutput* (*)();
inline constexpr const char* kOpenSoundOutputSymbol = "Qmx5OpenSoundOutput";
