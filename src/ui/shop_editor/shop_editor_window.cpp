/*
 * Shows one folder's shop as four table tabs over a ShopEdit held in shop_, and turns each edit
 * into a ShopSnapshot undo step that stores the whole shop before and after it. Cell editors call
 * preview_field while typing and the models call edit_field on commit; these, the row buttons and
 * the import all go through apply, which edits a copy and pushes a step only when the editor
 * accepts the change and something changed. Every shown state passes through show_state, which
 * refreshes the models and reruns the shop check. on_disk_ keeps the bytes last read or written,
 * so save can see files changed by others.
 */
#include "ui/shop_editor/shop_editor_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QUndoCommand>
#include <QVBoxLayout>
#include <algorithm>
#include <system_error>

#include "shop/io_error.h"
#include "shop/jobshop_import.h"
#include "shop/shop_files.h"
#include "shop/shop_save.h"
#include "ui/codec.h"
#include "ui/shop_editor/field_delegate.h"
#include "ui/shop_editor/shop_table_model.h"

namespace ui {

using shopedit::ShopEdit;
using shopedit::Table;

// One edit: the whole shop before and after it, and the cell to show.
class ShopSnapshot : public QUndoCommand {
 public:
  // Holds a reference to the window, which must outlive the command; the window's destructor
  // clears the stack first for that reason.
  ShopSnapshot(ShopEditorWindow& window, ShopEdit before, ShopEdit after, Table table,
               int row_before, int row_after, int column, const QString& what)
      : QUndoCommand(what),
        window_(window),
        before_(std::move(before)),
        after_(std::move(after)),
        table_(table),
        row_before_(row_before),
        row_after_(row_after),
        column_(column) {}
  // QUndoStack::push calls redo at once, so pushing a snapshot is what shows the new state: apply
  // never assigns shop_ itself.
  void redo() override { window_.show_state(after_, table_, row_after_, column_); }
  void undo() override { window_.show_state(before_, table_, row_before_, column_); }

 private:
  ShopEditorWindow& window_;
  ShopEdit before_;
  ShopEdit after_;
  Table table_;
  int row_before_;
  int row_after_;
  int column_;
};

namespace {

// Turns a folder chosen in Qt back into native bytes with the codec QFile uses for file names.
std::filesystem::path to_path(const QString& folder) {
  return std::filesystem::path(QFile::encodeName(folder).toStdString());
}

// The results file has no table, so a finding about it selects no cell.
std::optional<Table> table_of(shop::ShopFile file) {
  switch (file) {
    case shop::ShopFile::kParts:
      return Table::kParts;
    case shop::ShopFile::kOperations:
      return Table::kOperations;
    case shop::ShopFile::kMachines:
      return Table::kMachines;
    case shop::ShopFile::kCapacities:
      return Table::kCapacities;
    case shop::ShopFile::kResults:
      break;
  }
  return std::nullopt;
}

QString table_title(Table table) {
  // Indexed by the Table value, in the same order as the tab titles in the constructor.
  static const char16_t* const kTitles[] = {u"Díly", u"Operace", u"Stroje", u"Kapacity"};
  return QString::fromUtf16(kTitles[static_cast<std::size_t>(table)]);
}

QString file_names(const std::vector<Table>& tables) {
  QStringList names;
  for (Table table : tables) names << QString::fromLatin1(shopedit::file_name(table));
  return names.join(QStringLiteral(", "));
}

QPushButton* make_button(QWidget* parent, QBoxLayout* row, const char* name, const QString& text) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QLatin1String(name));
  row->addWidget(button);
  return button;
}

}  // namespace

ShopEditorWindow::ShopEditorWindow(std::filesystem::path dir, QWidget* parent)
    : QWidget(parent, Qt::Window), dir_(std::move(dir)) {
  setObjectName(QStringLiteral("Dilna"));
  resize(760, 600);
  undo_ = new QUndoStack(this);

  auto* layout = new QVBoxLayout(this);
  folder_ = new QLabel(this);
  folder_->setTextFormat(Qt::PlainText);
  layout->addWidget(folder_);

  tabs = new QTabWidget(this);
  tabs->setObjectName(QStringLiteral("tabs"));
  const QString titles[] = {QStringLiteral("Díly"), QStringLiteral("Operace"),
                            QStringLiteral("Stroje"), QStringLiteral("Kapacity")};
  // Views and models are stored at the table's value, and current_table casts the tab index
  // straight to Table, so kTables must list the tables in their enum order. Both callbacks capture
  // table, so an edit reaches the shop through its own table.
  for (Table table : shopedit::kTables) {
    const auto t = static_cast<std::size_t>(table);
    auto* view = new QTableView(tabs);
    view->setObjectName(QStringLiteral("table%1").arg(t));
    auto* model = new ShopTableModel(
        shop_, table,
        [this, table](int row, int column, const QString& typed) {
          return edit_field(table, row, column, typed);
        },
        view);
    view->setModel(model);
    view->setItemDelegate(new FieldDelegate(
        shop_, table,
        [this, table](int row, int column, const QString& text) {
          preview_field(table, row, column, text);
        },
        view));
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    // AnyKeyPressed opens the editor on the first typed key, which then reaches the typing
    // callback.
    view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    view->verticalHeader()->setDefaultSectionSize(22);
    views_[t] = view;
    models_[t] = model;
    tabs->addTab(view, titles[t]);
  }
  layout->addWidget(tabs, 1);

  auto* rows = new QHBoxLayout;
  btnPridat = make_button(this, rows, "btnPridat", QStringLiteral("Přidat"));
  btnOdebrat = make_button(this, rows, "btnOdebrat", QStringLiteral("Odebrat"));
  btnNahoru = make_button(this, rows, "btnNahoru", QStringLiteral("Nahoru"));
  btnDolu = make_button(this, rows, "btnDolu", QStringLiteral("Dolů"));
  rows->addStretch(1);
  // The actions are added to the window, so Ctrl+Z and Ctrl+Shift+Z work anywhere in it; the
  // buttons below only trigger the same actions.
  QAction* undo = undo_->createUndoAction(this, QStringLiteral("Zpět"));
  undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  QAction* redo = undo_->createRedoAction(this, QStringLiteral("Znovu"));
  redo->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
  addAction(undo);
  addAction(redo);
  auto* btnZpet = make_button(this, rows, "btnZpet", QStringLiteral("Zpět"));
  auto* btnZnovu = make_button(this, rows, "btnZnovu", QStringLiteral("Znovu"));
  connect(btnZpet, &QPushButton::clicked, undo, &QAction::trigger);
  connect(btnZnovu, &QPushButton::clicked, redo, &QAction::trigger);
  connect(undo_, &QUndoStack::canUndoChanged, btnZpet, &QPushButton::setEnabled);
  connect(undo_, &QUndoStack::canRedoChanged, btnZnovu, &QPushButton::setEnabled);
  // The stack starts empty and canUndoChanged and canRedoChanged fire only on a change, so both
  // buttons are disabled by hand here.
  btnZpet->setEnabled(false);
  btnZnovu->setEnabled(false);
  layout->addLayout(rows);

  auto* files = new QHBoxLayout;
  btnUlozit = make_button(this, files, "btnUlozit", QStringLiteral("Uložit"));
  btnUlozit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  btnNova = make_button(this, files, "btnNova", QStringLiteral("Nová dílna"));
  btnImport = make_button(this, files, "btnImport", QStringLiteral("Importovat úlohu"));
  files->addStretch(1);
  layout->addLayout(files);

  message_ = new QLabel(this);
  message_->setObjectName(QStringLiteral("message"));
  message_->setTextFormat(Qt::PlainText);
  message_->setWordWrap(true);
  layout->addWidget(message_);
  layout->addWidget(new QLabel(QStringLiteral("Nálezy kontroly (klepnutím vyberete pole):"), this));
  findings_list = new QListWidget(this);
  findings_list->setObjectName(QStringLiteral("findings"));
  findings_list->setMaximumHeight(130);
  layout->addWidget(findings_list);

  connect(btnPridat, &QPushButton::clicked, this, &ShopEditorWindow::add_row);
  connect(btnOdebrat, &QPushButton::clicked, this, &ShopEditorWindow::remove_row);
  connect(btnNahoru, &QPushButton::clicked, this, [this] { move_row(-1); });
  connect(btnDolu, &QPushButton::clicked, this, [this] { move_row(1); });
  connect(btnUlozit, &QPushButton::clicked, this, &ShopEditorWindow::save);
  connect(btnNova, &QPushButton::clicked, this, &ShopEditorWindow::new_shop);
  connect(btnImport, &QPushButton::clicked, this, &ShopEditorWindow::import_instance);
  connect(findings_list, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { select_finding(findings_list->row(item)); });
  // Undoing back to the saved step clears the " *" in the title, and redoing away from it sets it
  // again.
  connect(undo_, &QUndoStack::cleanChanged, this, [this] { update_title(); });

  // Default dialogs; tests swap them through the set_ methods, so each question in this file goes
  // through these members.
  folder_dialog_ = [this](const QString& start) {
    return QFileDialog::getExistingDirectory(this, QStringLiteral("Nová dílna"), start);
  };
  question_ = [this](const QString& question) {
    return QMessageBox::question(this, windowTitle(), question) == QMessageBox::Yes;
  };
  choice_ = [this](const QString& question, const QStringList& buttons) {
    return ask_choice(this, question, buttons);
  };
  import_dialog_ = [this] { return ImportDialog::ask(folder_text(dir_), this); };

  // reload comes last because it uses the tabs, models, labels and undo stack built above.
  reload();
}

ShopEditorWindow::~ShopEditorWindow() {
  // The commands refer to this window and the views to shop_: both go
  // before the members, not with the other children after them.
  undo_->clear();
  delete tabs;
}

void ShopEditorWindow::reload() {
  // Clearing the stack drops the snapshots of the shop shown before, so undo cannot bring back a
  // state from before the reload.
  undo_->clear();
  on_disk_ = shopedit::read_files_on_disk(dir_);
  // A file that cannot be read empties its own table only: the others are
  // shown, and saved back, as they are.
  QStringList reasons;
  QStringList empty;
  for (Table table : shopedit::kTables) {
    const shopedit::FileOnDisk& file = on_disk_[table];
    // Every state other than read is listed with its reason text, and its table starts empty.
    if (file.state == shopedit::FileOnDisk::State::read) continue;
    reasons << QString::fromLatin1(shopedit::file_name(table)) + QStringLiteral(": ") +
                   QString::fromLocal8Bit(file.reason.c_str());
    empty << QStringLiteral("„") + table_title(table) + QStringLiteral("“");
  }
  // Called directly, not through the stack, so the read shop is the new base with nothing to undo;
  // row 0 of the current tab is selected.
  show_state(shopedit::edit_of(on_disk_), current_table(), 0, 0);
  QString note;
  if (!reasons.isEmpty()) {
    // Example: one bad file gives "…: reason – tabulka „Díly“ začíná prázdná."; two give the
    // plural sentence with both titles joined by ", ".
    note = reasons.join(QStringLiteral("; ")) +
           (empty.size() == 1 ? QStringLiteral(" – tabulka %1 začíná prázdná.")
                              : QStringLiteral(" – tabulky %1 začínají prázdné."))
               .arg(empty.join(QStringLiteral(", ")));
  }
  set_message(note, !note.isEmpty());
  update_title();
}

void ShopEditorWindow::update_title() {
  folder_->setText(QStringLiteral("Adresář: ") + folder_text(dir_));
  setWindowTitle(QStringLiteral("Dílna – ") + folder_text(dir_) +
                 (undo_->isClean() ? QString() : QStringLiteral(" *")));
}

Table ShopEditorWindow::current_table() const {
  // Turns -1 (no current tab) into the first table.
  return static_cast<Table>(std::max(0, tabs->currentIndex()));
}

int ShopEditorWindow::current_row() const {
  const QModelIndex index = view(current_table())->currentIndex();
  return index.isValid() ? index.row() : -1;
}

void ShopEditorWindow::set_message(const QString& text, bool error) {
  message_->setStyleSheet(error ? QStringLiteral("color: #B00000") : QString());
  message_->setText(text);
}

bool ShopEditorWindow::apply(Table table, int column,
                             const std::function<shopedit::EditResult(ShopEdit&)>& change,
                             const QString& what) {
  // The change runs on a copy, so a refused edit leaves shop_ and the undo stack untouched.
  ShopEdit next = shop_;
  const shopedit::EditResult result = change(next);
  if (!result.ok()) {
    set_message(from_cp1250(result.refusal.sentence()), true);
    return false;
  }
  set_message(QString(), false);
  // An accepted edit that changes nothing makes no undo step and no unsaved mark.
  if (next == shop_) return true;
  // The row to return to on undo is known only when this table's tab is shown; otherwise it is -1,
  // and show_state then selects nothing.
  const int before = tabs->currentIndex() == static_cast<int>(table) ? current_row() : -1;
  undo_->push(
      new ShopSnapshot(*this, shop_, std::move(next), table, before, result.row, column, what));
  return true;
}

void ShopEditorWindow::show_state(const ShopEdit& shop, Table table, int row, int column) {
  shop_ = shop;
  for (ShopTableModel* model : models_) model->refresh();
  tabs->setCurrentIndex(static_cast<int>(table));
  QTableView* v = view(table);
  // A row out of range, such as -1 or a row that the step removed, leaves the view's selection as
  // it is.
  if (row >= 0 && row < shop_.rows(table)) {
    v->setCurrentIndex(v->model()->index(row, std::max(0, column)));
  }
  show_findings(shop_);
  update_title();
}

void ShopEditorWindow::show_findings(const ShopEdit& shop) {
  shop::ShopFileBytes files = shop.files();
  std::error_code error;
  // The results folder "vysl" is not part of the edited bytes, so it is looked up on disk each
  // time; an error counts as no folder.
  files.hasResultsFolder = std::filesystem::is_directory(dir_ / "vysl", error);
  findings_ = shop::check_shop(files);
  findings_list->clear();
  for (const shop::Finding& finding : findings_)
    findings_list->addItem(from_cp1250(shop::finding_line(finding)));
  // This line has no finding behind it; select_finding refuses its row because it is not below
  // findings_.size().
  if (findings_.empty()) findings_list->addItem(QStringLiteral("Bez nálezů."));
}

void ShopEditorWindow::select_finding(int index) {
  if (index < 0 || index >= static_cast<int>(findings_.size())) return;
  const shop::Finding& finding = findings_[static_cast<std::size_t>(index)];
  const std::optional<Table> table = table_of(finding.file);
  if (!table) return;
  tabs->setCurrentIndex(static_cast<int>(*table));
  // slot counts from 1, so slot 3 selects row 2; with slot 0 the row is looked up by the finding's
  // record.
  const int row = finding.slot > 0 ? finding.slot - 1 : shop_.row_of_record(*table, finding.record);
  if (row < 0 || row >= shop_.rows(*table)) return;
  // When column_of gives a negative value, the first column is chosen.
  const int column = std::max(0, shopedit::column_of(*table, finding.field));
  QTableView* v = view(*table);
  v->setCurrentIndex(v->model()->index(row, column));
  v->scrollTo(v->currentIndex());
  v->setFocus();
}

void ShopEditorWindow::preview_field(Table table, int row, int column, const QString& typed) {
  if (row < 0 || row >= shop_.rows(table)) return;
  // The trial copy is checked and then dropped: the message and the findings show what the typed
  // text would give, and the undo stack is left alone.
  ShopEdit trial = shop_;
  const shopedit::EditResult result =
      trial.set_field(table, row, column, to_cp1250(typed.trimmed()));
  set_message(from_cp1250(result.refusal.sentence()), !result.ok());
  // A refused text shows its refusal together with the findings of the unchanged shop.
  show_findings(result.ok() ? trial : shop_);
}

bool ShopEditorWindow::edit_field(Table table, int row, int column, const QString& typed) {
  // The text is trimmed and turned into cp1250 once; apply runs the change before it returns,
  // while these locals still exist.
  const std::string text = to_cp1250(typed.trimmed());
  return apply(
      table, column, [&](ShopEdit& shop) { return shop.set_field(table, row, column, text); },
      QStringLiteral("Úprava pole"));
}

void ShopEditorWindow::add_row() {
  const Table table = current_table();
  const int near = current_row();
  const auto change = [&](ShopEdit& shop) { return shop.add_row(table, near); };
  const bool added = apply(table, 0, change, QStringLiteral("Přidání řádku"));
  // The next operation added is most likely the new part's: with no
  // operation selected, "Přidat" on "Operace" gives it to the last part.
  if (added && table == Table::kParts) view(Table::kOperations)->setCurrentIndex({});
}

void ShopEditorWindow::remove_row() {
  const Table table = current_table();
  const int row = current_row();
  apply(
      table, 0, [&](ShopEdit& shop) { return shop.remove_row(table, row); },
      QStringLiteral("Odebrání řádku"));
}

void ShopEditorWindow::move_row(int delta) {
  const Table table = current_table();
  const int row = current_row();
  // The current column is kept, so undo and redo select the moved row in the same cell.
  const QModelIndex index = view(table)->currentIndex();
  apply(
      table, index.isValid() ? index.column() : 0,
      [&](ShopEdit& shop) { return shop.move_row(table, row, delta); },
      QStringLiteral("Posun řádku"));
}

bool ShopEditorWindow::save() {
  // busy comes from the main window; while a request runs, nothing is read or asked.
  if (busy()) {
    set_message(QStringLiteral("Probíhá rozvrhování: dílnu uložte, až skončí."), true);
    return false;
  }
  // Compares the bytes kept at the last read or write with a fresh read of the folder; the result
  // lists the tables whose files differ.
  const std::vector<Table> changed =
      shopedit::changed_files(on_disk_, shopedit::read_files_on_disk(dir_));
  if (!changed.empty()) {
    // choice_ gives the index of the chosen button: 0 reads the files again and drops the edits, 1
    // overwrites, and any other answer counts as cancel.
    const int answer = choice_(
        QStringLiteral("Od načtení do Dílny se na disku %1 %2. Načíst soubory znovu (úpravy v "
                       "Dílně se zahodí), přepsat je úpravami z Dílny, nebo neukládat?")
            .arg(changed.size() == 1 ? QStringLiteral("změnil soubor")
                                     : QStringLiteral("změnily soubory"),
                 file_names(changed)),
        {QStringLiteral("Načíst znovu"), QStringLiteral("Přepsat"), QStringLiteral("Zrušit")});
    if (answer == 0) {
      reload();
      return false;
    }
    if (answer != 1) {
      set_message(QStringLiteral("Neuloženo."), false);
      return false;
    }
  }
  // A file that could not be read was never shown: replacing it is the
  // user's call (unless they just chose to overwrite it as changed).
  for (Table table : shopedit::kTables) {
    const shopedit::FileOnDisk& file = on_disk_[table];
    if (file.state != shopedit::FileOnDisk::State::unreadable) continue;
    if (std::find(changed.begin(), changed.end(), table) != changed.end()) continue;
    const QString name = QString::fromLatin1(shopedit::file_name(table));
    if (!question_(
            QStringLiteral("Soubor %1 se při načtení nedal přečíst (%2), a tabulka „%3“ proto "
                           "začala prázdná. Uložením se soubor nahradí obsahem tabulky. Uložit?")
                .arg(name, QString::fromLocal8Bit(file.reason.c_str()), table_title(table)))) {
      set_message(QStringLiteral("Neuloženo."), false);
      return false;
    }
  }
  try {
    // All four tables' bytes are written to dir_ in one call.
    shop::save_shop_files(shop_.files(), dir_);
  } catch (const shop::IoError& error) {
    // Only when undoing a half-made save failed as well are the files no
    // longer as they were; the reason then says what happens next.
    const auto* failed = dynamic_cast<const shop::SaveError*>(&error);
    set_message((failed != nullptr && failed->changed()
                     ? QStringLiteral("Uložení se nedokončilo. ")
                     : QStringLiteral("Neuloženo, soubory zůstaly, jak byly. ")) +
                    error_text(error),
                true);
    return false;
  }
  // From now on the disk is taken to hold what was written, so a later save compares against these
  // bytes, not the older read.
  on_disk_ = shopedit::files_written(shop_);
  // Marks this step as saved; undoing from here fires cleanChanged, and the title shows " *"
  // again.
  undo_->setClean();
  set_message(QStringLiteral("Uloženo: Dily.txt, Operace.txt, Stroje.txt, Kapacity.txt."), false);
  update_title();
  // Lets the main window reload the shop it uses.
  saved(dir_);
  return true;
}

bool ShopEditorWindow::settle_unsaved() {
  if (undo_->isClean()) return true;
  const int answer =
      choice_(QStringLiteral("Dílna má neuložené změny. Uložit je?"),
              {QStringLiteral("Uložit"), QStringLiteral("Zahodit"), QStringLiteral("Zrušit")});
  // A refused or failed save gives false, so a closing window stays open with the reason in the
  // message line.
  if (answer == 0) return save();
  if (answer == 1) {
    // Dropping the edits reads the files again: the window then shows the disk's state with an
    // empty undo stack.
    reload();
    return true;
  }
  return false;
}

void ShopEditorWindow::closeEvent(QCloseEvent* event) {
  if (settle_unsaved()) {
    QWidget::closeEvent(event);
  } else {
    // The window stays open when the user cancels or the save fails.
    event->ignore();
  }
}

void ShopEditorWindow::new_shop() {
  // The new folder becomes the working folder, which a running request must keep.
  if (busy()) {
    set_message(QStringLiteral("Probíhá rozvrhování: novou dílnu založte, až skončí."), true);
    return;
  }
  if (!undo_->isClean() &&
      !question_(QStringLiteral("Dílna má neuložené změny. Zahodit je a začít novou dílnu?")))
    return;
  // The folder dialog starts in the current folder; an empty answer cancels with nothing changed.
  const QString chosen = folder_dialog_(folder_text(dir_));
  if (chosen.isEmpty()) return;
  const std::filesystem::path folder = to_path(chosen);
  QStringList present;
  // Only the four shop files count here; the ones found are named in the question.
  for (const char* name :
       {shop::kPartsFile, shop::kOperationsFile, shop::kMachinesFile, shop::kCapacitiesFile}) {
    std::error_code error;
    if (std::filesystem::exists(folder / name, error)) present << QString::fromLatin1(name);
  }
  if (!present.isEmpty() &&
      !question_(QStringLiteral("V adresáři %1 už jsou soubory dílny (%2). Uložením nové dílny je "
                                "přepíšete. Pokračovat?")
                     .arg(chosen, present.join(QStringLiteral(", ")))))
    return;
  std::error_code error;
  // Also makes the chosen folder itself when it is missing; an existing "vysl" is no error.
  std::filesystem::create_directories(folder / "vysl", error);
  if (error) {
    set_message(
        chosen + QStringLiteral("/vysl: ") + QString::fromLocal8Bit(error.message().c_str()), true);
    return;
  }
  // dir_ changes only after each question is answered and the folder exists.
  dir_ = folder;
  // The files there (if any) are what a save would replace, as agreed above.
  on_disk_ = shopedit::read_files_on_disk(dir_);
  undo_->clear();
  // An empty ShopEdit and row -1 open the "Stroje" tab with no selection.
  show_state(ShopEdit(), Table::kMachines, -1, 0);
  // A new shop has nothing saved yet: it counts as changed.
  undo_->resetClean();
  update_title();
  set_message(QStringLiteral("Nová dílna: přidejte stroje a jejich kapacity, pak díly a "
                             "jejich operace, a uložte."),
              false);
  // Lets the program's working folder follow the new folder.
  folder_changed(dir_);
}

void ShopEditorWindow::import_instance() {
  const std::optional<ImportRequest> request = import_dialog_();
  if (!request) return;
  std::string bytes;
  try {
    bytes = shop::read_jobshop_instance(to_path(request->path), to_cp1250(request->path));
  } catch (const shop::IoError& error) {
    set_message(error_text(error), true);
    return;
  }
  // Turns the bytes into shop files with the chosen due rule; a refusal stops before the shop
  // changes.
  const shop::ImportResult result = shop::import_jobshop(bytes, request->due);
  if (result.refusal) {
    set_message(from_cp1250(result.refusal.sentence()), true);
    return;
  }
  apply(
      Table::kParts, 0,
      [&](ShopEdit& shop) {
        // The whole shop is replaced inside apply, so one undo step brings back the shop from
        // before the import; the step selects row 0 of "Díly".
        shop = ShopEdit::from_files(result.files);
        return shopedit::EditResult{{}, 0};
      },
      QStringLiteral("Import úlohy"));
}

}  // namespace ui
