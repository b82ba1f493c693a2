#pragma once
// The window speaks Japanese: Qt's own dialogs and buttons (file dialogs,
// Yes/No/Cancel, the standard captions) do too, from the translations
// Debian ships in qt6-translations-l10n.
class QCoreApplication;

// Loads Qt's Japanese translations into `app`; false when they are not
// installed (the standard dialogs then stay English).
bool InstallJapaneseTranslations(QCoreApplication& app);
