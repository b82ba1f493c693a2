#pragma once
// Answers the modal message boxes a test provokes and records their texts.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

class ModalAnswerer : public QObject {
public:
    explicit ModalAnswerer(QMessageBox::StandardButton answer = QMessageBox::Ok) : answer_(answer)
    {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start();
    }
    void SetAnswer(QMessageBox::StandardButton answer) { answer_ = answer; }

    QStringList texts;
    QStringList captions;

private:
    void Poll()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        texts << box->text();
        captions << box->windowTitle();
        QAbstractButton* button = box->button(answer_);
        if (button == nullptr)
            button = box->buttons().value(0);
        if (button != nullptr)
            button->click();
    }

    QMessageBox::StandardButton answer_;
    QTimer timer_;
};
