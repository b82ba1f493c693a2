#pragma once
// The link's run-time flags: what the port and its receive path are doing
// now. The link owns them; nothing here is saved (the settings file holds
// only the port record, RS232C).

namespace qmx5 {

struct LinkState {
    bool PortOpen = false;
    bool RecvThreadRunning = false;  // the receive path takes the port's bytes
    bool LinkLost = false;           // a send or the line failed; reported once
};

}  // namespace qmx5
