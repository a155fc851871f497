/*
 * Builds the cell editor of one shop table from its column's kind: a combo box filled from the
 * shop's part ids, machine names or groups, or a line edit limited to the column's width and, for
 * digits and part ids, to a pattern. Each change in an editor reaches typing_ before it is
 * committed, and setModelData writes back only a value that differs from the model's.
 */
#include "ui/shop_editor/field_delegate.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "ui/codec.h"

namespace ui {

namespace {

// Converts each cp1250 entry to Unicode and trims the spaces around it.
QStringList choices(const std::vector<std::string>& list) {
  QStringList out;
  for (const std::string& item : list) out << from_cp1250(item).trimmed();
  return out;
}

}  // namespace

FieldDelegate::FieldDelegate(const shopedit::ShopEdit& shop, shopedit::Table table, TypingFn typing,
                             QObject* parent)
    : QStyledItemDelegate(parent), shop_(shop), table_(table), typing_(std::move(typing)) {}

QWidget* FieldDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                     const QModelIndex& index) const {
  using shopedit::FieldKind;
  // index.column() must be a valid position in columns(table_): it is used without a check.
  const shopedit::Column& column =
      shopedit::columns(table_)[static_cast<std::size_t>(index.column())];
  switch (column.kind) {
    case FieldKind::kPartRef:
    case FieldKind::kMachineRef:
    case FieldKind::kGroup: {
      auto* combo = new QComboBox(parent);
      combo->setObjectName(QStringLiteral("fieldCombo"));
      combo->addItems(choices(column.kind == FieldKind::kPartRef      ? shop_.part_ids()
                              : column.kind == FieldKind::kMachineRef ? shop_.machine_names()
                                                                      : shop_.groups()));
      // Only a group may be typed anew; NoInsert keeps the typed text out of the list, and the
      // column width bounds it as for line edits.
      if (column.kind == FieldKind::kGroup) {
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->lineEdit()->setMaxLength(column.width);
      }
      // Fires both on a picked item and on typed text; the combo is the connection's context, so
      // the connection ends with the editor.
      connect(combo, &QComboBox::currentTextChanged, combo,
              [this, index](const QString& text) { typing_(index.row(), index.column(), text); });
      return combo;
    }
    case FieldKind::kDigits:
    case FieldKind::kPartId:
    case FieldKind::kMachineName:
    case FieldKind::kOpNo: {
      auto* line = new QLineEdit(parent);
      line->setObjectName(QStringLiteral("fieldEdit"));
      line->setMaxLength(column.width);
      if (column.kind == FieldKind::kDigits) {
        // Example: width 3 gives [0-9]{1,3}, which accepts "7" or "123" as complete and refuses a
        // fourth digit or a letter.
        line->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[0-9]{1,%1}").arg(column.width)), line));
      } else if (column.kind == FieldKind::kPartId) {
        // A part id is D followed by exactly two digits, such as D07.
        line->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("D[0-9]{2}")), line));
      }
      connect(line, &QLineEdit::textEdited, line,
              [this, index](const QString& text) { typing_(index.row(), index.column(), text); });
      return line;
    }
  }
  // Reached only for a kind not listed above; a null editor leaves the cell without one.
  return nullptr;
}

void FieldDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  const QString text = index.data(Qt::EditRole).toString();
  if (auto* combo = qobject_cast<QComboBox*>(editor)) {
    // A text that is not in the list leaves the current item as it is; an editable group combo
    // then shows the text itself.
    const int at = combo->findText(text);
    if (at >= 0) combo->setCurrentIndex(at);
    if (combo->isEditable()) combo->setEditText(text);
  } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
    line->setText(text);
    line->selectAll();
  }
}

void FieldDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                 const QModelIndex& index) const {
  QString text;
  if (auto* combo = qobject_cast<QComboBox*>(editor)) {
    text = combo->currentText();
  } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
    text = line->text();
  }
  // An unchanged value is not written back, so leaving an editor untouched calls no setData.
  if (text == index.data(Qt::EditRole).toString()) return;
  model->setData(index, text, Qt::EditRole);
}

}  // namespace ui
