#include "table/table_file_commands.h"

#include "table/table_file.h"

namespace qmx5 {
namespace {

const char* const kWarningCaption = "警告";

// What a read is followed by, whether it came from the menu or the start-up.
void ShowOpenedFile(const std::string& path, LearnTable& table, Settings& settings, View& view)
{
    view.SetStatusPanel(1, "");
    view.SetStatusPanel(3, path);
    table.SetCursor(ColCarry, 1);
    table.SetCopySourceRow(0);
    settings.TableFileName = path;
}

}  // namespace

int TableFileFilterIndex(const std::string& filterText)
{
    for (std::size_t i = 0; i < kTableFileFilters.size(); ++i) {
        if (filterText == kTableFileFilters[i].text)
            return static_cast<int>(i) + 1;
    }
    return 0;
}

bool ConfirmTableFileOpen(const LearnTable& table, View& view)
{
    return !table.Modified() ||
           view.MessageBox("現在の学習情報を保存していません\n破棄してよろしいですか？", kWarningCaption,
                           MsgIcon::Question, MsgButtons::YesNo) == MsgAnswer::Yes;
}

bool OpenTableFile(const std::string& path, LearnTable& table, Settings& settings, View& view,
                   bool waveDataVisible)
{
    if (ReadTableFile(path, table, view, waveDataVisible) != TableReadResult::Read)
        return false;
    ShowOpenedFile(path, table, settings, view);
    return true;
}

bool ReopenTableFile(LearnTable& table, Settings& settings, View& view, bool waveDataVisible)
{
    if (settings.TableFileName.empty())
        return false;
    const std::string path = settings.TableFileName;
    switch (ReadTableFile(path, table, view, waveDataVisible)) {
    case TableReadResult::Read:
        ShowOpenedFile(path, table, settings, view);
        return true;
    case TableReadResult::NotOpened:
    case TableReadResult::Declined:
        settings.TableFileName.clear();
        return false;
    case TableReadResult::Stopped:
        break;
    }
    return false;
}

bool SaveTableFile(const std::string& path, int filterIndex, LearnTable& table, Settings& settings, View& view)
{
    if (filterIndex == kTableFileImageFilter) {
        view.MessageBox("選択されたファイル形式では保存出来ません。", kWarningCaption, MsgIcon::None,
                        MsgButtons::OkCancel);
        return false;
    }
    const std::string error = WriteTableFile(path, table);
    if (!error.empty()) {
        view.MessageBox("学習情報を保存出来ませんでした。\n" + path + "\n(" + error + ")", kWarningCaption,
                        MsgIcon::Warning, MsgButtons::Ok);
        return false;
    }
    view.SetStatusPanel(3, path);
    settings.TableFileName = path;
    table.SetModified(false);
    view.SetStatusPanel(1, "");
    return true;
}

}  // namespace qmx5
