/*
 * Shows one table of a ShopEdit as a Qt table model. Each cell is read from the shop whenever the
 * view asks for it, converted from windows-1250. Typed values go to the edit callback and are not
 * written into the shop. Only rows_, the row count last given to the view, is cached, so the owner
 * must call refresh after every change to the shop.
 */
#include "ui/shop_editor/shop_table_model.h"

#include <QFont>
#include <algorithm>

#include "ui/codec.h"

namespace ui {

ShopTableModel::ShopTableModel(const shopedit::ShopEdit& shop, shopedit::Table table, EditFn edit,
                               QObject* parent)
    : QAbstractTableModel(parent),
      shop_(shop),
      table_(table),
      edit_(std::move(edit)),
      rows_(shop.rows(table)) {}

void ShopTableModel::refresh() {
  // A change in row count needs a model reset, because views only learn of new or removed rows
  // through a reset or insert/remove signals.
  if (shop_.rows(table_) != rows_) {
    beginResetModel();
    rows_ = shop_.rows(table_);
    endResetModel();
  } else if (rows_ > 0) {
    // With the row count unchanged, every cell is announced as changed. For example, 5 rows and 3
    // columns span index(0,0) to index(4,2). The rows_ > 0 guard keeps index(-1, …) from being
    // built.
    Q_EMIT dataChanged(index(0, 0), index(rows_ - 1, columnCount() - 1));
  }
}

int ShopTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : rows_;
}

int ShopTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(shopedit::columns(table_).size());
}

QVariant ShopTableModel::data(const QModelIndex& index, int role) const {
  // Between a shop change and refresh, rows_ and the live row count can differ, so rows beyond
  // either count return no data.
  if (!index.isValid() || index.row() >= std::min(rows_, shop_.rows(table_))) return {};
  if (role == Qt::DisplayRole || role == Qt::EditRole) {
    QString text = from_cp1250(shop_.field(table_, index.row(), index.column()));
    // Names are padded with blanks in the record; the cell shows the name.
    while (role == Qt::EditRole && text.endsWith(QLatin1Char(' '))) text.chop(1);
    return text;
  }
  if (role == Qt::FontRole) {
    QFont mono(QStringLiteral("Monospace"));
    mono.setStyleHint(QFont::TypeWriter);
    return mono;
  }
  return {};
}

QVariant ShopTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  // Row headers count from 1, so section 0 shows 1.
  if (orientation == Qt::Vertical) return section + 1;
  const auto& columns = shopedit::columns(table_);
  if (section < 0 || section >= static_cast<int>(columns.size())) return {};
  return QString::fromUtf8(columns[static_cast<std::size_t>(section)].title);
}

Qt::ItemFlags ShopTableModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  const auto kind = shopedit::columns(table_)[static_cast<std::size_t>(index.column())].kind;
  Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
  // Columns of kind kOpNo stay read-only; every other column can be edited.
  if (kind != shopedit::FieldKind::kOpNo) flags |= Qt::ItemIsEditable;
  return flags;
}

bool ShopTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole) return false;
  // The model emits nothing here, so the cell shows the new value once the owner calls refresh.
  return edit_(index.row(), index.column(), value.toString());
}

}  // namespace ui
