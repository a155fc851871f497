/*
 * Asks for a job-shop instance file and the rule for the parts' dues, and turns the answers into
 * an ImportRequest: one due for every part, or a factor k kept in tenths. ask shows the dialog
 * modally and reads the request only when it was accepted.
 */
#include "ui/shop_editor/import_dialog.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <cmath>

namespace ui {

ImportDialog::ImportDialog(const QString& folder, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Importovat úlohu"));
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QStringLiteral("Soubor úlohy:"), this), 0, 0);
  path_ = new QLineEdit(this);
  path_->setObjectName(QStringLiteral("importPath"));
  path_->setMinimumWidth(320);
  grid->addWidget(path_, 0, 1);
  auto* browse = new QPushButton(QStringLiteral("Vybrat…"), this);
  grid->addWidget(browse, 0, 2);
  // The file chooser starts in folder; cancelling it leaves the typed path as it was.
  connect(browse, &QPushButton::clicked, this, [this, folder] {
    const QString chosen =
        QFileDialog::getOpenFileName(this, QStringLiteral("Soubor úlohy"), folder);
    if (!chosen.isEmpty()) path_->setText(chosen);
  });

  // same_ and factor_ share this dialog as parent, so Qt makes them auto-exclusive: checking one
  // clears the other, and exactly one stays checked for request().
  same_ = new QRadioButton(QStringLiteral("Jeden termín pro všechny díly:"), this);
  same_->setChecked(true);
  due_ = new QSpinBox(this);
  // The single due ranges from 0 to 999 and starts at 500.
  due_->setRange(0, 999);
  due_->setValue(500);
  grid->addWidget(same_, 1, 0, 1, 1);
  grid->addWidget(due_, 1, 1);
  factor_ = new QRadioButton(QStringLiteral("Termín = k × součet dob dílu, k:"), this);
  k_ = new QDoubleSpinBox(this);
  k_->setRange(0.1, 99.9);
  k_->setDecimals(1);
  k_->setSingleStep(0.1);
  k_->setValue(1.5);
  grid->addWidget(factor_, 2, 0);
  grid->addWidget(k_, 2, 1);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Importovat"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Zrušit"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  grid->addWidget(buttons, 3, 0, 1, 3);
}

ImportRequest ImportDialog::request() const {
  ImportRequest request;
  request.path = path_->text();
  if (same_->isChecked()) {
    request.due = {shop::DueChoice::Kind::kSame, due_->value(), 0};
  } else {
    // k travels as an integer in tenths: 1.5 becomes lround(15.0) = 15, and the range 0.1–99.9
    // gives 1 to 999.
    request.due = {shop::DueChoice::Kind::kFactor, 0,
                   static_cast<int>(std::lround(k_->value() * 10))};
  }
  return request;
}

std::optional<ImportRequest> ImportDialog::ask(const QString& folder, QWidget* parent) {
  ImportDialog dialog(folder, parent);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.request();
}

}  // namespace ui
