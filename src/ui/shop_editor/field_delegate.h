#pragma once
// Editors for the shop tables' cells: part ids, machine groups and machine
// names are chosen from what the shop has (a group may also be typed anew);
// digit fields take only digits up to their width, names only their width.

#include <QStyledItemDelegate>

#include "shopedit/shop_edit.h"

namespace ui {

class FieldDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  FieldDelegate(const shopedit::ShopEdit& shop, shopedit::Table table, QObject* parent);

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override;

 private:
  const shopedit::ShopEdit& shop_;
  shopedit::Table table_;
};

}  // namespace ui
