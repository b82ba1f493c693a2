#pragma once
// Shows the learning table in sGrid: five columns, 250 entry rows.
#include <QAbstractTableModel>

#include "tool/tool.h"

class LearnTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit LearnTableModel(qmx5::Tool& tool, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Entry row n (1..250) is model row n - 1.
    static int ModelRow(int entry) { return entry - 1; }
    void RowChanged(int entry);

signals:
    // A typed text was refused (a character the table file cannot hold); the
    // cell keeps its text and the message says why.
    void cellTextRefused(const QString& message);

private:
    qmx5::Tool& tool_;
};
