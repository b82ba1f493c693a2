#include "programming/transmit_host.h"

#include "base/sjis.h"

namespace qmx5 {

bool RequirePortOpen(TransmitHost& host)
{
    if (host.portOpen())
        return true;
    host.questions.MessageBox(kPortNotSetText, kConfirmCaption, MsgIcon::Warning, MsgButtons::Ok);
    return false;
}

void SendLine(TransmitHost& host, const std::string& utf8Line, bool log)
{
    host.sendCommand(Utf8ToCp932(utf8Line));
    if (log)
        host.appendLog(utf8Line);
}

}  // namespace qmx5
