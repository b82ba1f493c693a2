#include "shell/sound_player.h"

#include <QSoundEffect>
#include <QUrl>

SoundPlayer::SoundPlayer(QObject* parent) : QObject(parent)
{
    const char* files[3] = {"qrc:/sounds/chimes.wav", "qrc:/sounds/chord.wav", "qrc:/sounds/tada.wav"};
    for (int i = 0; i < 3; ++i) {
        effects_[i] = new QSoundEffect(this);
        effects_[i]->setSource(QUrl(files[i]));
    }
}

void SoundPlayer::Play(qmx5::Sound sound)
{
    QSoundEffect* effect = effects_[static_cast<int>(sound)];
    if (effect->status() != QSoundEffect::Error)
        effect->play();
}
