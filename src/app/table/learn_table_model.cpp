/*
 * Presents the tool's table to Qt views without keeping a copy: reads go to tool_.Table() and
 * edits to tool_.EnterCell(). Table row 0 holds the column titles, so model row 0 is table row 1.
 */
#include "app/table/learn_table_model.h"

LearnTableModel::LearnTableModel(qmx5::Tool& tool, QObject* parent)
    : QAbstractTableModel(parent), tool_(tool)
{
}

int LearnTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : qmx5::kTableRows;
}

int LearnTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 5;
}

QVariant LearnTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return QString::fromStdString(tool_.Table().Cell(index.column(), index.row() + 1));
}

bool LearnTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Column 0 is refused here as well as in flags(), since setData can be called without an
    // editor.
    if (!index.isValid() || role != Qt::EditRole || index.column() == 0)
        return false;
    const qmx5::CellEntryResult entry =
        tool_.EnterCell(index.column(), index.row() + 1, value.toString().toStdString());
    if (!entry.entered)
        emit cellTextRefused(QString::fromStdString(entry.message));
    return entry.entered;
}

Qt::ItemFlags LearnTableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.column() > 0)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant LearnTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return QString::fromStdString(tool_.Table().Cell(section, 0));
    return QString::number(section + 1);
}

void LearnTableModel::RowChanged(int entry)
{
    // Views repaint an entry only when told so here; setData itself emits no dataChanged. Entry
    // 250 announces model row 249, columns 0 to 4, which must match columnCount.
    const int row = ModelRow(entry);
    emit dataChanged(index(row, 0), index(row, 4));
}
