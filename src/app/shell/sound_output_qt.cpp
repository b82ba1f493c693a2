// The qmx5sounds module: the tool's three sounds through Qt Multimedia.
#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>
#include <array>
#include <memory>

#include "app/shell/sound_output.h"

namespace {

class QtSoundOutput : public SoundOutput {
public:
    QtSoundOutput() : available_(!QMediaDevices::audioOutputs().isEmpty())
    {
        // Loading a sound with no output to decode for only fills the log
        // with decoding errors.
        if (!available_)
            return;
        const char* files[3] = {"qrc:/sounds/chimes.wav", "qrc:/sounds/chord.wav", "qrc:/sounds/tada.wav"};
        for (int i = 0; i < 3; ++i) {
            effects_[i] = std::make_unique<QSoundEffect>();
            effects_[i]->setSource(QUrl(files[i]));
        }
    }

    bool Available() const override { return available_; }

    bool Play(int index) override
    {
        if (index < 0 || index >= 3)
            return false;
        QSoundEffect* effect = effects_[index].get();
        if (effect == nullptr || effect->status() == QSoundEffect::Error)
            return false;
        effect->play();
        return true;
    }

private:
    bool available_;
    std::array<std::unique_ptr<QSoundEffect>, 3> effects_;
};

}  // namespace

extern "C" Q_DECL_EXPORT SoundOutput* Qmx5OpenSoundOutput()
{
    return new QtSoundOutput;
}
