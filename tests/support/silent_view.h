#pragma once
// A view that shows nothing: every message box is answered with OK and the
// log box only counts the lines it is told. For benchmarks and fuzz targets,
// where a recording view would grow without end.
#include <string>

#include "shell/view.h"

namespace qmx5::testing {

class SilentView : public View {
public:
    MsgAnswer MessageBox(const std::string&, const std::string&, MsgIcon, MsgButtons) override { return MsgAnswer::Ok; }
    void SetStatusPanel(StatusPanelId, const std::string&) override {}
    void LogLineAppended(const std::string&) override { ++lines; }
    void LogCleared() override { lines = 0; }
    void PlaySound(Sound) override {}

    int lines = 0;
};

}  // namespace qmx5::testing
