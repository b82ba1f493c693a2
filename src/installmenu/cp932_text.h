#pragma once
// The medium's text files (the INI file, the driver comment) are Shift-JIS,
// code page 932, as Windows writes them; inside the menu every text is a QString.
#include <QByteArray>
#include <QString>

namespace qmx5::installmenu {

// Bytes that are not valid CP932 become U+FFFD each. A text that starts with
// the UTF-8 byte-order mark is read as UTF-8, as a Windows editor may save it.
QString DecodeMediumText(const QByteArray& bytes);

// Characters that CP932 cannot hold become "?".
QByteArray EncodeCp932(const QString& text);

}  // namespace qmx5::installmenu
