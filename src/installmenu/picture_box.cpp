#include "picture_box.h"

#include <QImageReader>
#include <QPainter>

namespace qmx5::installmenu {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {}

void PictureBox::SetTransparent(bool transparent)
{
    transparent_ = transparent;
    update();
}

bool PictureBox::LoadFromFile(const QString& fileName, QString* error)
{
    QImageReader reader(fileName);
    picture_ = reader.read();
    update();
    if (picture_.isNull()) {
        *error = reader.errorString();
        return false;
    }
    if (transparent_ && !picture_.hasAlphaChannel()) {
        picture_ = picture_.convertToFormat(QImage::Format_ARGB32);
        const QRgb key = picture_.pixel(0, picture_.height() - 1);
        for (int y = 0; y < picture_.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(picture_.scanLine(y));
            for (int x = 0; x < picture_.width(); ++x) {
                if (line[x] == key)
                    line[x] = qRgba(0, 0, 0, 0);
            }
        }
    }
    return true;
}

void PictureBox::paintEvent(QPaintEvent*)
{
    if (picture_.isNull())
        return;
    const QSize size = picture_.size().scaled(this->size(), Qt::KeepAspectRatio);
    QRect target(QPoint(0, 0), size);
    target.moveCenter(rect().center());
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, picture_);
}

}  // namespace qmx5::installmenu
