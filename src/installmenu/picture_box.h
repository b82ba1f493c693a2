#pragma once
// A picture stretched to its area with the proportions kept. A transparent
// picture box lets its parent show through where the picture's bottom-left
// colour is, as the medium's bitmaps are drawn on a plain background.
#include <QImage>
#include <QWidget>

namespace qmx5::installmenu {

class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    void SetTransparent(bool transparent);
    // Bitmap, JPEG or any other format the image readers know. On failure the
    // box is empty and `error` says why.
    bool LoadFromFile(const QString& fileName, QString* error);
    const QImage& Picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
    bool transparent_ = false;
};

}  // namespace qmx5::installmenu
