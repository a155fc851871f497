#pragma once
// "Importovat úlohu": which instance file, and how the parts' dues are set.

#include <QDialog>
#include <optional>

#include "shop/jobshop_import.h"

class QDoubleSpinBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace ui {

struct ImportRequest {
  QString path;
  shop::DueChoice due;
};

class ImportDialog : public QDialog {
  Q_OBJECT

 public:
  ImportDialog(const QString& folder, QWidget* parent);
  ImportRequest request() const;

  // Shows the dialog; nothing when the user cancels.
  static std::optional<ImportRequest> ask(const QString& folder, QWidget* parent);

 private:
  QLineEdit* path_;
  QRadioButton* same_;
  QRadioButton* factor_;
  QSpinBox* due_;
  QDoubleSpinBox* k_;
};

}  // namespace ui
