#include "shell/sound_player.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

SoundPlayer::SoundPlayer(QObject* parent) : QObject(parent), available_(!QMediaDevices::audioOutputs().isEmpty())
{
    // Loading a sound with no output to decode for only fills the log with
    // decoding errors.
    if (!available_)
        return;
    const char* files[3] = {"qrc:/sounds/chimes.wav", "qrc:/sounds/chord.wav", "qrc:/sounds/tada.wav"};
    for (int i = 0; i < 3; ++i) {
        effects_[i] = new QSoundEffect(this);
        effects_[i]->setSource(QUrl(files[i]));
    }
}

void SoundPlayer::Play(qmx5::Sound sound)
{
    QSoundEffect* effect = effects_[static_cast<int>(sound)];
    if (effect == nullptr || effect->status() == QSoundEffect::Error) {
        emit unheard(sound);
        return;
    }
    effect->play();
}
