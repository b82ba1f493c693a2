#pragma once
// The fire test (btnTest "発射テスト"): the board transmits the code of the
// table row under the cursor, from its parts or by its format line.
#include "programming/transmit_commands.h"
#include "programming/transmit_host.h"
#include "table/learn_table.h"

namespace qmx5 {

struct FireTestControls {
    OutputSelection outputs{true, true, true, true};  // ckTp1 .. ckTp4
    bool cursorAuto = true;                           // ckCursor "Cursor Auto"
    bool expertMode = false;
};

// btnTestClick. Sets the row's EntryFlag to 0 on the code path and moves the
// cursor; every other effect goes through the host.
void FireTest(LearnTable& table, const FireTestControls& controls, TransmitHost& host);

}  // namespace qmx5
