#pragma once
// The "Dílna" window: the shop of a folder as four tables ("Díly", "Operace",
// "Stroje", "Kapacity") over the Qt-free ShopEdit. Every change is one step
// of a QUndoStack (Ctrl+Z, Ctrl+Shift+Z) that holds the whole shop before and
// after it: the shop is a few kilobytes, and a snapshot cannot undo wrongly.
// After every change the shop check runs on the edited bytes and its findings
// are listed; a click on one selects its cell. Nothing is written before
// "Uložit", which writes the four files together (shop::save_shop_files).
//
// The window remembers the bytes it read. "Uložit" first looks whether
// someone else changed a file since and then asks: read the files again,
// overwrite them, or cancel. A file that could not be read leaves only its
// own table empty, and a save asks before it replaces that file. Closing the
// window with unsaved edits asks: "Uložit", "Zahodit" or "Zrušit".

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QUndoStack>
#include <QWidget>
#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "shop/shop_check.h"
#include "shopedit/files_on_disk.h"
#include "shopedit/shop_edit.h"
#include "ui/dialogs.h"
#include "ui/shop_editor/import_dialog.h"

namespace ui {

class ShopTableModel;

class ShopEditorWindow : public QWidget {
  Q_OBJECT

 public:
  // Edits the shop in dir; reads it at once (a file that cannot be read is
  // named in the message line, and its table starts empty).
  ShopEditorWindow(std::filesystem::path dir, QWidget* parent);
  ~ShopEditorWindow() override;

  // The main window's side: whether a request is running (then "Uložit"
  // refuses), and what to do after a save (reload the shop as "Reset" does).
  std::function<bool()> busy = [] { return false; };
  std::function<void(const std::filesystem::path& dir)> saved = [](const std::filesystem::path&) {};
  // "Nová dílna" has made dir the folder of this window: the program's
  // working folder follows it.
  std::function<void(const std::filesystem::path& dir)> folder_changed =
      [](const std::filesystem::path&) {};
  // Dialogs, replaced by tests: a folder for "Nová dílna" (empty: cancel), a
  // yes/no question, a question with buttons of its own (the last cancels),
  // the import's file and due choice.
  void set_folder_dialog(PathDialogFn ask) { folder_dialog_ = std::move(ask); }
  void set_question(QuestionFn ask) { question_ = std::move(ask); }
  void set_choice(ChoiceFn ask) { choice_ = std::move(ask); }
  using ImportDialogFn = std::function<std::optional<ImportRequest>()>;
  void set_import_dialog(ImportDialogFn ask) { import_dialog_ = std::move(ask); }

  const std::filesystem::path& dir() const { return dir_; }
  const shopedit::ShopEdit& shop() const { return shop_; }
  QUndoStack* undo_stack() const { return undo_; }
  QTableView* view(shopedit::Table table) const { return views_[static_cast<std::size_t>(table)]; }
  QString message() const { return message_->text(); }
  const std::vector<shop::Finding>& findings() const { return findings_; }

  // Reads the folder's shop again; the undo history starts anew.
  void reload();
  // Writes the four files; false (with the reason in the message line) when
  // nothing was written. Asks first when a file changed on disk since it was
  // read, or when a file that could not be read would be replaced.
  bool save();
  // Edits not saved yet: asks "Uložit", "Zahodit" or "Zrušit". True when none
  // are left afterwards (saved, or dropped and the files read again), so the
  // window, or the program, may close.
  bool settle_unsaved();
  // What the files held when they were last read or written here.
  const shopedit::FilesOnDisk& on_disk() const { return on_disk_; }
  void new_shop();         // "Nová dílna"
  void import_instance();  // "Importovat úlohu"
  // The row buttons, on the current tab at its current row.
  void add_row();
  void remove_row();
  void move_row(int delta);
  // Types text into a cell as the delegate does.
  bool edit_field(shopedit::Table table, int row, int column, const QString& typed);
  // While a cell is being typed: the check and the message line as they
  // would be with this text, nothing changed yet.
  void preview_field(shopedit::Table table, int row, int column, const QString& typed);
  // Selects the cell a finding names, on its tab.
  void select_finding(int index);

  QTabWidget* tabs;
  QListWidget* findings_list;
  QPushButton* btnPridat;
  QPushButton* btnOdebrat;
  QPushButton* btnNahoru;
  QPushButton* btnDolu;
  QPushButton* btnUlozit;
  QPushButton* btnNova;
  QPushButton* btnImport;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  PathDialogFn folder_dialog_;
  QuestionFn question_;
  ChoiceFn choice_;
  ImportDialogFn import_dialog_;
  friend class ShopSnapshot;
  // Applies one edit as an undo step; false when the editor refused it.
  bool apply(shopedit::Table table, int column,
             const std::function<shopedit::EditResult(shopedit::ShopEdit&)>& change,
             const QString& what);
  void show_state(const shopedit::ShopEdit& shop, shopedit::Table table, int row, int column);
  void show_findings(const shopedit::ShopEdit& shop);
  void set_message(const QString& text, bool error);
  shopedit::Table current_table() const;
  int current_row() const;
  void update_title();

  std::filesystem::path dir_;
  shopedit::FilesOnDisk on_disk_;
  shopedit::ShopEdit shop_;
  QUndoStack* undo_;
  std::array<QTableView*, 4> views_{};
  std::array<ShopTableModel*, 4> models_{};
  QLabel* folder_;
  QLabel* message_;
  std::vector<shop::Finding> findings_;
};

}  // namespace ui
