#pragma once
// Editors for the shop tables' cells: part ids, machine groups and machine
// names are chosen from what the shop has (a group may also be typed anew);
// digit fields take only digits up to their width, names only their width.

#include <QStyledItemDelegate>
#include <functional>

#include "shopedit/shop_edit.h"

namespace ui {

class FieldDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  // typing(row, column, text) hears every keystroke in an editor, before the
  // value is committed.
  using TypingFn = std::function<void(int row, int column, const QString& text)>;
  FieldDelegate(const shopedit::ShopEdit& shop, shopedit::Table table, TypingFn typing,
                QObject* parent);

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override;

 private:
  const shopedit::ShopEdit& shop_;
  shopedit::Table table_;
  TypingFn typing_;
};

}  // namespace ui
