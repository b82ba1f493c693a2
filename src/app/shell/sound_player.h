#pragma once
// Plays the three short sounds of the tool asynchronously. Without an audio
// output the sounds are not even loaded, and each Play reports the sound
// that could not be heard so that the window can show it instead.
#include <QObject>

#include "shell/view.h"

class QSoundEffect;

class SoundPlayer : public QObject {
    Q_OBJECT
public:
    explicit SoundPlayer(QObject* parent = nullptr);
    void Play(qmx5::Sound sound);
    // Whether an audio output exists to play on.
    bool Available() const { return available_; }

signals:
    // A sound was asked for where none can be heard.
    void unheard(qmx5::Sound sound);

private:
    bool available_ = false;
    QSoundEffect* effects_[3] = {};
};
