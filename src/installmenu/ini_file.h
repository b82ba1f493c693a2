#pragma once
// An INI file read and written the way the Windows profile functions treat
// it, so that a medium prepared on either system reads the same: section and
// key names match without regard to case, a value loses its surrounding blanks
// and one pair of surrounding quotes, and writing a key replaces its line where
// it stands or adds it at the end of its section (a new section goes at the end
// of the file). On disk: Shift-JIS with CR LF line ends.
#include <QString>
#include <QStringList>

namespace qmx5::installmenu {

class IniFile {
public:
    // Reads `path`; a missing or unreadable file reads as empty.
    explicit IniFile(QString path);

    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    // Changes the text in memory; UpdateFile writes it.
    void WriteString(const QString& section, const QString& key, const QString& value);
    // Replaces the file as a whole; false when it could not be written.
    bool UpdateFile() const;

private:
    struct Range {
        qsizetype begin = -1;  // the section's header line
        qsizetype end = -1;    // one past its last line
    };
    Range FindSection(const QString& section) const;
    qsizetype FindKey(Range range, const QString& key) const;

    QString path_;
    QStringList lines_;
};

}  // namespace qmx5::installmenu
