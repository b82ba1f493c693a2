#pragma once
// Plays the three short sounds of the tool asynchronously. They are loaded
// when prepared or first played; without an audio output not even then, and
// each Play reports the sound that could not be heard so that the window can
// show it instead.
#include <QObject>
#include <QString>
#include <memory>

#include "shell/view.h"

class SoundOutput;

class SoundPlayer : public QObject {
    Q_OBJECT
public:
    explicit SoundPlayer(QObject* parent = nullptr);
    ~SoundPlayer() override;
    // Finds the audio output and loads the sounds, once.
    void Prepare();
    void Play(qmx5::Sound sound);
    // Whether an audio output exists to play on.
    bool Available();
    // Where the sound module is looked for.
    static QString ModulePath();

signals:
    // A sound was asked for where none can be heard.
    void unheard(qmx5::Sound sound);

private:
    bool prepared_ = false;
    std::unique_ptr<SoundOutput> output_;
};
