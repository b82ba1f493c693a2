#include "ini_file.h"

#include "cp932_text.h"

#include <QFile>

#include "table/table_file_save.h"

namespace qmx5::installmenu {
namespace {

// The name of a "[name]" line; a null string for any other line.
QString SectionOf(const QString& line)
{
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(u'['))
        return {};
    const qsizetype close = trimmed.indexOf(u']');
    return (close < 0 ? trimmed.mid(1) : trimmed.mid(1, close - 1)).trimmed();
}

bool IsKeyLine(const QString& line, const QString& key)
{
    const qsizetype equals = line.indexOf(u'=');
    return equals >= 0 && line.left(equals).trimmed().compare(key, Qt::CaseInsensitive) == 0;
}

QString ValueOf(const QString& line)
{
    QString value = line.mid(line.indexOf(u'=') + 1).trimmed();
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return value;
}

}  // namespace

IniFile::IniFile(QString path) : path_(std::move(path))
{
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QString text = DecodeMediumText(file.readAll());
    lines_ = text.split(u'\n');
    if (lines_.back().isEmpty())
        lines_.removeLast();
    for (QString& line : lines_) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
}

IniFile::Range IniFile::FindSection(const QString& section) const
{
    Range range;
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        const QString name = SectionOf(lines_[i]);
        if (name.isNull())
            continue;
        if (range.begin >= 0) {
            range.end = i;
            return range;
        }
        if (name.compare(section, Qt::CaseInsensitive) == 0)
            range.begin = i;
    }
    if (range.begin >= 0)
        range.end = lines_.size();
    return range;
}

qsizetype IniFile::FindKey(Range range, const QString& key) const
{
    for (qsizetype i = range.begin + 1; i < range.end; ++i) {
        if (IsKeyLine(lines_[i], key))
            return i;
    }
    return -1;
}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const Range range = FindSection(section);
    if (range.begin < 0)
        return defaultValue;
    const qsizetype line = FindKey(range, key);
    return line < 0 ? defaultValue : ValueOf(lines_[line]);
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    const QString entry = key + u'=' + value;
    const Range range = FindSection(section);
    if (range.begin < 0) {
        lines_.append(u'[' + section + u']');
        lines_.append(entry);
        return;
    }
    const qsizetype line = FindKey(range, key);
    if (line >= 0) {
        lines_[line] = entry;
        return;
    }
    // After the section's last non-blank line, so that a blank line that
    // separates it from the next section stays where it is.
    qsizetype at = range.end;
    while (at > range.begin + 1 && lines_[at - 1].trimmed().isEmpty())
        --at;
    lines_.insert(at, entry);
}

bool IniFile::UpdateFile() const
{
    QByteArray bytes;
    for (const QString& line : lines_)
        bytes += EncodeCp932(line) + "\r\n";
    // The tool's safe writer: the old file stays until the new one is whole on disk.
    return qmx5::SaveFileSafely(QFile::encodeName(path_).toStdString(),
                                std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())))
        .empty();
}

}  // namespace qmx5::installmenu
