#pragma once
// The menu's status bar: two text panels, the first 50 pixels wide, the
// second taking the rest. A double click anywhere on it is reported.
#include <QStatusBar>

class QLabel;

namespace qmx5::installmenu {

class MenuStatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit MenuStatusBar(QWidget* parent = nullptr);

    void SetPanelText(int panel, const QString& text);
    QString PanelText(int panel) const;

signals:
    void DoubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QLabel* panels_[2];
};

}  // namespace qmx5::installmenu
