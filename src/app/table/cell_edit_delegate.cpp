#include "app/table/cell_edit_delegate.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QTimer>

CellEditDelegate::CellEditDelegate(QAbstractItemView* view) : QStyledItemDelegate(view), view_(view) {}

void CellEditDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (line != nullptr && refused_.isValid() && index == refused_) {
        line->setText(refusedText_);
        refused_ = QPersistentModelIndex();
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void CellEditDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (line == nullptr) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    const QString text = line->text();
    if (model->setData(index, text, Qt::EditRole) || !(model->flags(index) & Qt::ItemIsEditable))
        return;
    // Refused: once this editor has closed, the cell opens again with the text.
    refused_ = QPersistentModelIndex(index);
    refusedText_ = text;
    QAbstractItemView* view = view_;
    const QPersistentModelIndex cell(index);
    QTimer::singleShot(0, view, [view, cell] {
        if (!cell.isValid())
            return;
        view->setCurrentIndex(cell);
        view->edit(cell);
    });
}
