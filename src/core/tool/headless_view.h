#pragma once
// The tool without a screen or a board: every question is declined, a
// message only acknowledged, the notice is never ticked off, and nothing is
// drawn (the receive log is kept by the tool's ReceiveLog). The port takes
// every write and never has anything to read. qmx5ctl decode and the
// learning benchmark run the tool's learning against them.
#include <string>
#include <vector>

#include "link/port.h"
#include "shell/view.h"

namespace qmx5 {

class HeadlessView : public View {
public:
    MsgAnswer MessageBox(const std::string&, const std::string&, MsgIcon, MsgButtons buttons) override
    {
        return DeclinedAnswer(buttons);
    }
    void SetStatusPanel(StatusPanelId, const std::string&) override {}
    void PlaySound(Sound) override {}
};

class NullPort : public Port {
public:
    bool Open(const std::string&, const LineSettings&) override { return open_ = true; }
    void Close() override { open_ = false; }
    bool IsOpen() const override { return open_; }
    bool Reconfigure(const LineSettings&) override { return open_; }
    std::size_t Write(const std::vector<std::uint8_t>& bytes) override { return bytes.size(); }
    std::vector<std::uint8_t> TakeWaiting() override { return {}; }
    bool TakeLineError() override { return false; }

private:
    bool open_ = false;
};

}  // namespace qmx5
