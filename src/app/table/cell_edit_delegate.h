#pragma once
// The editor of sGrid's cells. A text the table refuses (a character the
// table file cannot hold) is not thrown away: the editor opens again on the
// same cell with the typed text, so the user can mend it.
#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

class QAbstractItemView;

class CellEditDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit CellEditDelegate(QAbstractItemView* view);

    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    QAbstractItemView* view_;
    // The refused text and its cell, handed to the editor that reopens.
    mutable QPersistentModelIndex refused_;
    mutable QString refusedText_;
};
