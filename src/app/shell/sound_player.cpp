#include "app/shell/sound_player.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

#include "app/shell/sound_output.h"

SoundPlayer::SoundPlayer(QObject* parent) : QObject(parent) {}

SoundPlayer::~SoundPlayer() = default;

// The module sits in the library folder beside the program's folder, in the
// build tree as in an installed tree.
QString SoundPlayer::ModulePath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../" QMX5_SOUND_MODULE_DIR "/qmx5sounds"));
}

// The audio system is asked for only when a sound is first needed (or
// prepared): loading it costs the window a noticeable part of its start-up.
void SoundPlayer::Prepare()
{
    if (prepared_)
        return;
    prepared_ = true;
    QLibrary module(ModulePath());
    const auto open = reinterpret_cast<OpenSoundOutputFunction>(module.resolve(kOpenSoundOutputSymbol));
    if (open)
        output_.reset(open());
}

bool SoundPlayer::Available()
{
    Prepare();
    return output_ && output_->Available();
}

void SoundPlayer::Play(qmx5::Sound sound)
{
    Prepare();
    if (!output_ || !output_->Play(static_cast<int>(sound)))
        emit unheard(sound);
}
