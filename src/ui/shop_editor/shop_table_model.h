#pragma once
// One shop table of the "Dílna" window as a Qt table model: one row per data
// record, one column per field. It reads the window's ShopEdit and hands every
// change to the window, which applies it as an undoable edit.

#include <QAbstractTableModel>
#include <functional>

#include "shopedit/shop_edit.h"

namespace ui {

class ShopTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // edit(row, column, typed) applies a change and says whether it was taken.
  using EditFn = std::function<bool(int row, int column, const QString& typed)>;
  ShopTableModel(const shopedit::ShopEdit& shop, shopedit::Table table, EditFn edit,
                 QObject* parent);

  shopedit::Table table() const { return table_; }
  // The shop changed as a whole (an edit, undo, redo, a load). With the same
  // number of rows only the cells are announced: the change may come from
  // setData while the view still holds the cell's editor.
  void refresh();

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

 private:
  const shopedit::ShopEdit& shop_;
  shopedit::Table table_;
  EditFn edit_;
  int rows_ = 0;  // the row count the view last saw
};

}  // namespace ui
