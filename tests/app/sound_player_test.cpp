// The sound player where no audio output exists (the test machines have
// none): nothing is loaded, so no sound effect complains ("Error decoding
// source", "No audio device detected"), and every sound asked for is
// reported as unheard.
#include <QAudioDevice>
#include <memory>
#include <QMediaDevices>
#include <QSignalSpy>
#include <QTest>

#include <QLibrary>

#include "app/shell/sound_output.h"
#include "app/shell/sound_player.h"

namespace {

QStringList* messages = nullptr;

void Record(QtMsgType, const QMessageLogContext&, const QString& text)
{
    messages->append(text);
}

}  // namespace

Q_DECLARE_METATYPE(qmx5::Sound)

class SoundPlayerTest : public QObject {
    Q_OBJECT

private slots:
    // The sounds are a module loaded when first needed; a module that is not
    // where the player looks, or lacks its entry, would silence the tool.
    void theSoundModuleIsWhereThePlayerLooksForIt()
    {
        QLibrary module(SoundPlayer::ModulePath());
        QVERIFY2(module.load(), qPrintable(module.errorString()));
        const auto open = reinterpret_cast<OpenSoundOutputFunction>(module.resolve(kOpenSoundOutputSymbol));
        QVERIFY(open != nullptr);
        const std::unique_ptr<SoundOutput> output(open());
        QCOMPARE(output->Available(), !QMediaDevices::audioOutputs().isEmpty());
    }

    void withoutAudioOutputNothingIsLoadedAndSoundsAreReportedUnheard()
    {
        if (!QMediaDevices::audioOutputs().isEmpty())
            QSKIP("this machine has an audio output");
        QStringList logged;
        messages = &logged;
        const QtMessageHandler previous = qInstallMessageHandler(Record);
        {
            SoundPlayer player;
            QVERIFY(!player.Available());
            QSignalSpy unheard(&player, &SoundPlayer::unheard);
            for (qmx5::Sound sound : {qmx5::Sound::Chimes, qmx5::Sound::Chord, qmx5::Sound::Tada})
                player.Play(sound);
            QTest::qWait(200);  // a decoder would report its failure from the event loop
            QCOMPARE(unheard.size(), 3);
            QCOMPARE(unheard[2][0].value<qmx5::Sound>(), qmx5::Sound::Tada);
        }
        qInstallMessageHandler(previous);
        messages = nullptr;
        for (const QString& text : logged)
            QVERIFY2(!text.contains("Error decoding") && !text.contains("QSoundEffect") &&
                         !text.contains("No audio device"),
                     qPrintable(text));
    }
};

QTEST_MAIN(SoundPlayerTest)
#include "sound_player_test.moc"
