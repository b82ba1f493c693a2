#pragma once
// Effects the core asks of the screen: message boxes, status-bar panels,
// the receive log and sounds. The Qt main window implements it; tests use a
// recording fake.
#include <string>

namespace qmx5 {

enum class MsgIcon { None, Warning, Error, Information, Question };
enum class MsgButtons { Ok, YesNo, OkCancel };
enum class MsgAnswer { Ok, Yes, No, Cancel };

enum class Sound { Chimes, Chord, Tada };  // "chimes.wav", "chord.wav", "tada.wav"

// All texts are UTF-8.
class View {
public:
    virtual ~View() = default;
    virtual MsgAnswer MessageBox(const std::string& text, const std::string& caption,
                                 MsgIcon icon, MsgButtons buttons) = 0;
    virtual void SetStatusPanel(int panel, const std::string& text) = 0;
    virtual std::string StatusPanel(int panel) const = 0;
    virtual void AppendLog(const std::string& line) = 0;
    virtual void ClearLog() = 0;
    virtual int LogLineCount() const = 0;
    virtual void PlaySound(Sound sound) = 0;
};

// The answer where nobody is there to ask (qmx5ctl): a question is declined,
// so that nothing is done that a person would have had to agree to.
inline MsgAnswer DeclinedAnswer(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::YesNo:
        return MsgAnswer::No;
    case MsgButtons::OkCancel:
        return MsgAnswer::Cancel;
    default:
        return MsgAnswer::Ok;
    }
}

}  // namespace qmx5
