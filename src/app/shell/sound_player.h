#pragma once
// Plays the three short sounds of the tool asynchronously; without an audio
// device it stays silent.
#include <QObject>

#include "shell/view.h"

class QSoundEffect;

class SoundPlayer : public QObject {
    Q_OBJECT
public:
    explicit SoundPlayer(QObject* parent = nullptr);
    void Play(qmx5::Sound sound);

private:
    QSoundEffect* effects_[3] = {};
};
