#include "menu_status_bar.h"

#include <QLabel>
#include <QMouseEvent>

namespace qmx5::installmenu {

MenuStatusBar::MenuStatusBar(QWidget* parent) : QStatusBar(parent)
{
    setSizeGripEnabled(false);
    for (QLabel*& panel : panels_) {
        panel = new QLabel(this);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    }
    panels_[0]->setFixedWidth(50);
    // A long path in the second panel is cut off, it never widens the bar.
    panels_[1]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    addWidget(panels_[0]);
    addWidget(panels_[1], 1);
}

void MenuStatusBar::SetPanelText(int panel, const QString& text)
{
    panels_[panel]->setText(text);
}

QString MenuStatusBar::PanelText(int panel) const
{
    return panels_[panel]->text();
}

void MenuStatusBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    emit DoubleClicked();
}

}  // namespace qmx5::installmenu
