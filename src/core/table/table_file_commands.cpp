#include "table/table_file_commands.h"

#include "table/table_file.h"

namespace qmx5 {
namespace {

// What a read is followed by, whether it came from the menu or the start-up.
void ShowOpenedFile(const std::string& path, TableDocument& document, View& view)
{
    document.Opened(path);
    view.ClearWaveLanes(kBothLanes);
    view.SetStatusPanel(kFilePanel, path);
    view.SetCopyCaption(kCopyItemCaption);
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

bool ConfirmTableFileOpen(const TableDocument& document, Questions& questions)
{
    return !document.Modified() ||
           questions.MessageBox(kDiscardChangesQuestion, kWarningCaption,
                           MsgIcon::Question, MsgButtons::YesNo) == MsgAnswer::Yes;
}

bool OpenTableFile(const std::string& path, TableDocument& document, View& view, ReceiveLog& log,
                   bool waveDataVisible)
{
    if (ReadTableFile(path, document.Table(), view, log, waveDataVisible) != TableReadResult::Read)
        return false;
    ShowOpenedFile(path, document, view);
    return true;
}

bool ReopenTableFile(TableDocument& document, View& view, ReceiveLog& log, bool waveDataVisible)
{
    if (document.FileName().empty())
        return false;
    const std::string path = document.FileName();
    switch (ReadTableFile(path, document.Table(), view, log, waveDataVisible)) {
    case TableReadResult::Read:
        ShowOpenedFile(path, document, view);
        return true;
    case TableReadResult::NotOpened:
    case TableReadResult::Declined:
        document.ForgetFileName();
        return false;
    case TableReadResult::Stopped:
        break;
    }
    return false;
}

bool SaveTableFile(const std::string& path, int filterIndex, TableDocument& document, Questions& questions,
                   StatusView& status)
{
    if (filterIndex == kTableFileImageFilter) {
        questions.MessageBox(kCannotSaveAsImageText, kWarningCaption, MsgIcon::None,
                        MsgButtons::OkCancel);
        return false;
    }
    const std::string error = WriteTableFile(path, document.Table());
    if (!error.empty()) {
        questions.MessageBox(TableNotSavedText(path, error), kWarningCaption,
                        MsgIcon::Warning, MsgButtons::Ok);
        return false;
    }
    status.SetStatusPanel(kFilePanel, path);
    document.Saved(path);
    return true;
}

}  // namespace qmx5
