#pragma once
// ScrollRow: a row of controls that keeps every control at its full size.
// When the window is narrower than the row, two arrow buttons show at its
// right end and the row scrolls sideways by them or by the mouse wheel;
// otherwise the row fills its width like a plain box layout.
#include <QHBoxLayout>
#include <QScrollArea>
#include <QToolButton>
#include <QWidget>

class ScrollRow : public QWidget {
    Q_OBJECT
public:
    explicit ScrollRow(QWidget* parent = nullptr);

    // The controls go here.
    QHBoxLayout* Row() const { return row_; }
    // True while the row is wider than the space it has.
    bool Overflows() const { return left_->isVisible(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int ArrowWidth() const;
    void Refit();
    void ScrollBy(int dx);
    void ShowArrowStates();

    QScrollArea* area_;
    QWidget* content_;
    QHBoxLayout* row_;
    QToolButton* left_;
    QToolButton* right_;
};
