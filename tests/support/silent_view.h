#pragma once
// A view that shows nothing: every message box is answered with OK and the
// receive log only counts its lines. For benchmarks and fuzz targets, where
// a recording view would grow without end.
#include <string>

#include "shell/view.h"

namespace qmx5::testing {

class SilentView : public View {
public:
    MsgAnswer MessageBox(const std::string&, const std::string&, MsgIcon, MsgButtons) override { return MsgAnswer::Ok; }
    void SetStatusPanel(int, const std::string&) override {}
    void AppendLog(const std::string&) override { ++lines; }
    void ClearLog() override { lines = 0; }
    int LogLineCount() const override { return lines; }
    void PlaySound(Sound) override {}

    int lines = 0;
};

}  // namespace qmx5::testing
