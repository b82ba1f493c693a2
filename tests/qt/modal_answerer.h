#pragma once
// Answers the modal message boxes a test provokes and records their texts.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>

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

// Runs `answer` on the next modal dialog of type `Dialog` once it is open
// (within five seconds). The flag tells the test whether the dialog came.
template <typename Dialog, typename Answer>
std::shared_ptr<bool> AnswerNext(Answer answer)
{
    auto answered = std::make_shared<bool>(false);
    auto polls = std::make_shared<int>(0);
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [=] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr && ++*polls < 500)
            return;
        timer->stop();
        timer->deleteLater();
        if (dialog != nullptr) {
            *answered = true;
            answer(dialog);
        }
    });
    timer->start(10);
    return answered;
}
