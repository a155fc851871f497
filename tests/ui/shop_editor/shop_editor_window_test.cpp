// The "Dílna" window as the user meets it: opened from the main window,
// typed into cell by cell through the models, undone with the keys, saved
// into a temporary folder, and the main window running on the saved shop.
#include "ui/shop_editor/shop_editor_window.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <memory>

#include "shop/shop_check.h"
#include "ui/comparison/comparison_window.h"
#include "ui/main_window/main_window.h"

namespace fs = std::filesystem;
using shopedit::Table;

class ShopEditorWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<ui::MainWindow> form_;
  ui::ShopEditorWindow* editor_ = nullptr;
  QStringList boxes_;
  // The questions "Dílna" asked with buttons of its own, and the answers given.
  QStringList choices_;
  QList<QStringList> buttons_;
  QList<int> answers_;

  fs::path dir() const { return fs::path(dir_->path().toStdString()); }
  QByteArray read(const fs::path& path) const {
    QFile file(QString::fromStdString(path.string()));
    if (!file.open(QIODevice::ReadOnly)) return "<missing>";
    return file.readAll();
  }
  void copy_shop(const char* from) {
    for (const char* name : {"Dily.txt", "Operace.txt", "Stroje.txt", "Kapacity.txt"})
      fs::copy_file(fs::path(from) / name, dir() / name, fs::copy_options::overwrite_existing);
  }
  // Opens the main window on the folder, then "Dílna".
  void open() {
    form_ = std::make_unique<ui::MainWindow>(dir());
    form_->set_message_box([this](const QString& text) { boxes_ << text; });
    form_->show();
    QTRY_VERIFY(form_->initialised());
    QTest::mouseClick(form_->btnDilna, Qt::LeftButton);
    editor_ = form_->shop_editor();
    QVERIFY(editor_ != nullptr);
    QVERIFY(editor_->isVisible());
    editor_->set_choice([this](const QString& question, const QStringList& buttons) {
      choices_ << question;
      buttons_ << buttons;
      return answers_.isEmpty() ? static_cast<int>(buttons.size()) - 1 : answers_.takeFirst();
    });
  }
  void reopen() {
    form_.reset();
    boxes_.clear();
    choices_.clear();
    buttons_.clear();
    answers_.clear();
    open();
  }
  // Types into a cell through its model, as the delegate does.
  bool type(Table table, int row, const char* field, const char* text) {
    QAbstractItemModel* model = editor_->view(table)->model();
    return model->setData(model->index(row, shopedit::column_of(table, field)),
                          QString::fromUtf8(text), Qt::EditRole);
  }
  void press(QPushButton* button, Table table) {
    editor_->tabs->setCurrentIndex(static_cast<int>(table));
    QTest::mouseClick(button, Qt::LeftButton);
  }
  void select_method(int item) {
    auto* radio = form_->findChild<QRadioButton*>(QStringLiteral("RdgMetoda%1").arg(item));
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
  }

  // Clicks "Rozvrhnout" and returns once the request is over (a "Vše"
  // request with "Sledovat" off runs off the window's thread).
  void click_schedule() {
    QTest::mouseClick(form_->btnRozvrh, Qt::LeftButton);
    QTRY_VERIFY(!form_->request().running());
  }

 private Q_SLOTS:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    fs::create_directory(dir() / "vysl");
    boxes_.clear();
    choices_.clear();
    buttons_.clear();
    answers_.clear();
  }
  void cleanup() {
    form_.reset();
    dir_.reset();
  }

  // The button sits under "Konec", in the row of "Uložit graf" and "Porovnání".
  void buttonPlace() {
    open();
    QCOMPARE(form_->btnDilna->geometry(), QRect(645, 700, 80, 25));
    QCOMPARE(form_->btnDilna->text(), QStringLiteral("Dílna"));
    QCOMPARE(editor_->tabs->count(), 4);
    QCOMPARE(editor_->tabs->tabText(3), QStringLiteral("Kapacity"));
  }

  // The README's example typed into an empty folder, saved, and run with
  // every rule: the files are the hand-written ones, the check finds nothing.
  void buildSaveRun() {
    open();
    QVERIFY(editor_->message().contains(QStringLiteral("Dily.txt")));  // nothing to read yet
    QCOMPARE(boxes_.size(), 1);  // nor for the main window's start-up
    boxes_.clear();
    const char* machines[] = {"FRE-01", "SOU-01", "VRT-01"};
    for (int m = 0; m < 3; ++m) {
      press(editor_->btnPridat, Table::kMachines);
      QVERIFY(type(Table::kMachines, m, "name", machines[m]));
    }
    const char* intervals[][3] = {{"FRE-01", "0", "40"},
                                  {"FRE-01", "45", "100"},
                                  {"SOU-01", "0", "100"},
                                  {"VRT-01", "0", "100"}};
    for (int i = 0; i < 4; ++i) {
      press(editor_->btnPridat, Table::kCapacities);
      QVERIFY(type(Table::kCapacities, i, "machineName", intervals[i][0]));
      QVERIFY(type(Table::kCapacities, i, "from", intervals[i][1]));
      QVERIFY(type(Table::kCapacities, i, "to", intervals[i][2]));
    }
    const char* dues[] = {"30", "40", "50"};
    const char* operations[][2][3] = {{{"FRE", "5", "20"}, {"VRT", "4", "30"}},
                                      {{"SOU", "6", "25"}, {"FRE", "3", "40"}},
                                      {{"VRT", "7", "30"}, {"SOU", "5", "50"}}};
    for (int p = 0; p < 3; ++p) {
      press(editor_->btnPridat, Table::kParts);
      QVERIFY(type(Table::kParts, p, "due", dues[p]));
      for (int k = 0; k < 2; ++k) {
        press(editor_->btnPridat, Table::kOperations);
        const int row = 2 * p + k;
        QVERIFY(type(Table::kOperations, row, "machineGroup", operations[p][k][0]));
        QVERIFY(type(Table::kOperations, row, "duration", operations[p][k][1]));
        QVERIFY(type(Table::kOperations, row, "deadline", operations[p][k][2]));
      }
    }
    QVERIFY2(editor_->findings().empty(), qPrintable(editor_->findings_list->item(0)->text()));
    QTest::mouseClick(editor_->btnUlozit, Qt::LeftButton);
    for (const char* name : {"Dily.txt", "Operace.txt", "Stroje.txt", "Kapacity.txt"})
      QCOMPARE(read(dir() / name), read(fs::path(THREE_PARTS) / name));
    QVERIFY(shop::check_shop(shop::read_shop_file_bytes(dir())).empty());
    // The main window reloaded the shop as "Reset" does, and runs on it.
    QCOMPARE(form_->controller().shop().parts.count, 3);
    QCOMPARE(form_->controller().shop().operations.count, 6);
    for (int method = 0; method < 4; ++method) {
      select_method(method);
      click_schedule();
      QVERIFY2(boxes_.isEmpty(), qPrintable(boxes_.value(0)));
      QTest::mouseClick(form_->btnReset, Qt::LeftButton);
    }
    QVERIFY(fs::exists(dir() / "vysl/OptPrub004.txt"));
    QCOMPARE(read(dir() / "Operace.opt").size(), 6 * 29);
  }

  // Every edit is one undo step; Ctrl+Z and Ctrl+Shift+Z walk them.
  void undoRedoWithTheKeys() {
    copy_shop(SAMPLE_SHOP);
    open();
    const shopedit::ShopEdit loaded = editor_->shop();
    QVERIFY(type(Table::kParts, 1, "due", "70"));
    press(editor_->btnPridat, Table::kMachines);
    QCOMPARE(editor_->undo_stack()->count(), 2);
    QVERIFY(editor_->windowTitle().endsWith(QStringLiteral(" *")));
    // Offscreen, nothing activates a second window by itself.
    QApplication::setActiveWindow(editor_);
    QVERIFY(QTest::qWaitForWindowActive(editor_));
    QTest::keyClick(editor_, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(editor_->undo_stack()->index(), 1);
    QTest::keyClick(editor_, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(editor_->undo_stack()->index(), 0);
    QVERIFY(editor_->shop() == loaded);
    QVERIFY(!editor_->windowTitle().endsWith(QStringLiteral(" *")));
    QTest::keyClick(editor_, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(editor_->shop().field(Table::kParts, 1, 1), std::string_view("070"));
    QCOMPARE(editor_->shop().rows(Table::kMachines), loaded.rows(Table::kMachines));
    // A refused value is no step and says why.
    QVERIFY(!type(Table::kOperations, 0, "duration", "100"));
    QCOMPARE(editor_->undo_stack()->index(), 1);
    QVERIFY(editor_->message().contains(QStringLiteral("00–99")));
  }

  void limitsAreNamed() {
    open();
    for (int m = 0; m < 10; ++m) press(editor_->btnPridat, Table::kMachines);
    QCOMPARE(editor_->shop().rows(Table::kMachines), 10);
    press(editor_->btnPridat, Table::kMachines);
    QCOMPARE(editor_->shop().rows(Table::kMachines), 10);
    QCOMPARE(editor_->message(), QStringLiteral("Dílna pojme nejvýše 10 strojů."));
  }

  // A save that cannot write leaves the old files and names file and reason;
  // while a request runs, nothing is written either.
  void failedSave() {
    copy_shop(SAMPLE_SHOP);
    open();
    const QByteArray parts = read(dir() / "Dily.txt");
    QVERIFY(type(Table::kParts, 0, "due", "1"));
    // A folder where the saves' lock file goes: the save cannot begin.
    fs::create_directories(dir() / ".vestra-lock/x");
    QVERIFY(!editor_->save());
    QVERIFY(editor_->message().contains(QStringLiteral(".vestra-lock: ")));
    QCOMPARE(read(dir() / "Dily.txt"), parts);
    fs::remove_all(dir() / ".vestra-lock");
    editor_->busy = [] { return true; };
    QVERIFY(!editor_->save());
    QCOMPARE(read(dir() / "Dily.txt"), parts);
    editor_->busy = [] { return false; };
    QVERIFY(editor_->save());
    QVERIFY(read(dir() / "Dily.txt") != parts);
    QVERIFY(!fs::exists(dir() / "Operace.opt"));
  }

  // "Nová dílna" asks before it would overwrite a shop, and makes vysl/.
  void newShopAsksFirst() {
    copy_shop(SAMPLE_SHOP);
    open();
    const int parts = editor_->shop().rows(Table::kParts);
    QStringList questions;
    bool answer = false;
    editor_->set_question([&](const QString& question) {
      questions << question;
      return answer;
    });
    editor_->set_folder_dialog([this](const QString&) { return dir_->path(); });
    editor_->new_shop();
    QCOMPARE(questions.size(), 1);
    QCOMPARE(editor_->shop().rows(Table::kParts), parts);
    const QString other = dir_->filePath(QStringLiteral("nova"));
    fs::create_directory(other.toStdString());
    editor_->set_folder_dialog([&](const QString&) { return other; });
    editor_->new_shop();
    QCOMPARE(questions.size(), 1);  // nothing there to overwrite
    QCOMPARE(editor_->shop().rows(Table::kParts), 0);
    QVERIFY(fs::is_directory(fs::path(other.toStdString()) / "vysl"));
  }

  // "Nová dílna" moves the working folder of all three windows at once; the
  // main window shows the new folder's (empty) shop without a box, and after
  // the save the shop saved there.
  void oneWorkingFolder() {
    copy_shop(SAMPLE_SHOP);
    open();
    QTest::mouseClick(form_->btnPorovnani, Qt::LeftButton);
    QVERIFY(form_->comparison_window() != nullptr);
    const fs::path other = dir() / "nova";
    fs::create_directory(other);
    editor_->set_folder_dialog(
        [&](const QString&) { return QString::fromStdString(other.string()); });
    const QString check = form_->comparison_window()->lblDilna->text();
    editor_->new_shop();
    QCOMPARE(form_->controller().dir(), other);
    QCOMPARE(form_->comparison_window()->dir(), other);
    QVERIFY(form_->comparison_window()->lblDilna->text() != check);  // checked there
    QVERIFY(form_->lblAdresar->text().endsWith(QStringLiteral("/nova")));
    QVERIFY(editor_->windowTitle().contains(QStringLiteral("/nova")));
    QVERIFY2(boxes_.isEmpty(), qPrintable(boxes_.value(0)));
    for (int slot = 1; slot <= chart::LabelPool::kSlots; ++slot)
      QVERIFY(!form_->controller().pool().state(slot).visible);
    QCOMPARE(form_->controller().shop().parts.count, 0);

    const char* machines[] = {"FRE-01"};
    press(editor_->btnPridat, Table::kMachines);
    QVERIFY(type(Table::kMachines, 0, "name", machines[0]));
    press(editor_->btnPridat, Table::kCapacities);
    QVERIFY(type(Table::kCapacities, 0, "to", "50"));
    press(editor_->btnPridat, Table::kParts);
    QVERIFY(type(Table::kParts, 0, "due", "20"));
    press(editor_->btnPridat, Table::kOperations);
    QVERIFY(type(Table::kOperations, 0, "machineGroup", "FRE"));
    QVERIFY(type(Table::kOperations, 0, "duration", "5"));
    QVERIFY(editor_->save());
    QVERIFY2(boxes_.isEmpty(), qPrintable(boxes_.value(0)));
    QCOMPARE(form_->controller().shop().parts.count, 1);
    QVERIFY(fs::exists(other / "rozvrh.prn"));  // the start-up ran there
    QVERIFY(!editor_->windowTitle().endsWith(QStringLiteral(" *")));
    click_schedule();
    QVERIFY2(boxes_.isEmpty(), qPrintable(boxes_.value(0)));
    QVERIFY(fs::exists(other / "Operace.opt"));
    QVERIFY(!fs::exists(dir() / "Operace.opt"));
  }

  // A file changed on disk since "Dílna" read it: "Uložit" asks first.
  void changedOnDiskAsksFirst() {
    struct Case {
      int answer;  // Načíst znovu, Přepsat, Zrušit
      bool saved;
      bool edits_kept;
    };
    for (const Case c : {Case{0, false, false}, Case{1, true, true}, Case{2, false, true}}) {
      copy_shop(SAMPLE_SHOP);
      reopen();
      QVERIFY(type(Table::kParts, 0, "due", "77"));
      // A fix made in a terminal meanwhile.
      QByteArray operations = read(dir() / "Operace.txt");
      operations.replace("D01 1 SOU 09 023", "D01 1 SOU 09 024");
      QFile file(QString::fromStdString((dir() / "Operace.txt").string()));
      QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      file.write(operations);
      file.close();
      answers_ << c.answer;
      QCOMPARE(editor_->save(), c.saved);
      QCOMPARE(choices_.size(), 1);
      QVERIFY2(choices_[0].contains(QStringLiteral("změnil soubor Operace.txt")),
               qPrintable(choices_[0]));
      QCOMPARE(buttons_[0], (QStringList{QStringLiteral("Načíst znovu"), QStringLiteral("Přepsat"),
                                         QStringLiteral("Zrušit")}));
      QCOMPARE(read(dir() / "Operace.txt") == operations, !c.saved);
      QCOMPARE(editor_->shop().field(Table::kParts, 0, 1) == std::string_view("077"), c.edits_kept);
      QCOMPARE(editor_->shop().field(Table::kOperations, 0, 4) == std::string_view("024"),
               c.answer == 0);
      // Saved or read again, the editor knows the disk: the next save asks nothing.
      if (c.answer != 2) {
        QVERIFY(editor_->save());
        QCOMPARE(choices_.size(), 1);
      }
    }
  }

  // A shop file that cannot be read empties only its table; a save asks
  // before it replaces that file, and writes nothing when told no.
  void unreadableFileIsNotReplacedSilently() {
    copy_shop(SAMPLE_SHOP);
    fs::remove(dir() / "Kapacity.txt");
    fs::create_directory(dir() / "Kapacity.txt");  // read fails, as without permission
    open();
    QVERIFY2(editor_->message().contains(QStringLiteral(
                 "Kapacity.txt: Na místě souboru je složka – tabulka „Kapacity“ začíná prázdná")),
             qPrintable(editor_->message()));
    QCOMPARE(editor_->shop().rows(Table::kParts), 10);
    QCOMPARE(editor_->shop().rows(Table::kCapacities), 0);
    const QByteArray parts = read(dir() / "Dily.txt");
    QStringList questions;
    editor_->set_question([&](const QString& question) {
      questions << question;
      return false;
    });
    QApplication::setActiveWindow(editor_);
    QVERIFY(QTest::qWaitForWindowActive(editor_));
    QTest::keyClick(editor_, Qt::Key_S, Qt::ControlModifier);
    QTRY_COMPARE(questions.size(), 1);  // the shortcut clicks the button after a moment
    QVERIFY2(questions[0].contains(QStringLiteral("Soubor Kapacity.txt se při načtení nedal "
                                                  "přečíst (Na místě souboru je složka)")),
             qPrintable(questions[0]));
    QCOMPARE(editor_->message(), QStringLiteral("Neuloženo."));
    QCOMPARE(read(dir() / "Dily.txt"), parts);
    QVERIFY(fs::is_directory(dir() / "Kapacity.txt"));
  }

  // "Konec", and closing "Dílna", with unsaved edits: Uložit / Zahodit / Zrušit.
  void unsavedEditsAreSettledBeforeClosing() {
    struct Case {
      int answer;
      bool closes;
      bool written;
    };
    const QStringList buttons{QStringLiteral("Uložit"), QStringLiteral("Zahodit"),
                              QStringLiteral("Zrušit")};
    for (bool konec : {true, false}) {
      for (const Case c : {Case{0, true, true}, Case{1, true, false}, Case{2, false, false}}) {
        copy_shop(SAMPLE_SHOP);
        reopen();
        const QByteArray parts = read(dir() / "Dily.txt");
        QVERIFY(type(Table::kParts, 0, "due", "77"));
        answers_ << c.answer;
        if (konec) {
          QTest::mouseClick(form_->btnKonec, Qt::LeftButton);
        } else {
          editor_->close();
        }
        QCOMPARE(buttons_, QList<QStringList>{buttons});
        QCOMPARE(choices_[0], QStringLiteral("Dílna má neuložené změny. Uložit je?"));
        QCOMPARE((konec ? static_cast<QWidget*>(form_.get()) : editor_)->isVisible(), !c.closes);
        QCOMPARE(read(dir() / "Dily.txt") != parts, c.written);
        QCOMPARE(editor_->undo_stack()->isClean(), c.answer != 2);
      }
    }
    // A clean editor closes without a word.
    copy_shop(SAMPLE_SHOP);
    reopen();
    QVERIFY(form_->close());
    QVERIFY(choices_.isEmpty());
  }

  void importRefusesWhatDoesNotFit() {
    open();
    const QString instance = dir_->filePath(QStringLiteral("ulohu.txt"));
    QFile file(instance);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("2 2\n0 5 1 130\n1 4 0 4\n");
    file.close();
    ui::ImportRequest request{instance, {shop::DueChoice::Kind::kSame, 100, 0}};
    editor_->set_import_dialog([&] { return std::optional(request); });
    editor_->import_instance();
    QCOMPARE(editor_->shop().rows(Table::kParts), 0);
    QVERIFY(editor_->message().contains(QStringLiteral("doba 130")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("2 2\n0 5 1 13\n1 4 0 4\n");
    file.close();
    editor_->import_instance();
    QCOMPARE(editor_->shop().rows(Table::kParts), 2);
    QCOMPARE(editor_->shop().rows(Table::kOperations), 4);
    QCOMPARE(editor_->undo_stack()->count(), 1);
  }

  // A finding selects the cell it names.
  void findingSelectsItsCell() {
    open();
    press(editor_->btnPridat, Table::kParts);
    press(editor_->btnPridat, Table::kParts);
    QVERIFY(!editor_->findings().empty());
    int index = -1;
    for (std::size_t i = 0; i < editor_->findings().size(); ++i) {
      if (editor_->findings()[i].file == shop::ShopFile::kParts && editor_->findings()[i].slot == 2)
        index = static_cast<int>(i);
    }
    QVERIFY(index >= 0);
    editor_->tabs->setCurrentIndex(2);
    QTest::mouseClick(
        editor_->findings_list->viewport(), Qt::LeftButton, {},
        editor_->findings_list->visualItemRect(editor_->findings_list->item(index)).center());
    QCOMPARE(editor_->tabs->currentIndex(), 0);
    QCOMPARE(editor_->view(Table::kParts)->currentIndex().row(), 1);
  }

  // The delegates offer what exists: parts, and machine groups to pick or type.
  void delegatesOfferWhatExists() {
    copy_shop(SAMPLE_SHOP);
    open();
    QTableView* view = editor_->view(Table::kOperations);
    editor_->tabs->setCurrentIndex(1);
    const QModelIndex group = view->model()->index(0, 2);
    view->setCurrentIndex(group);
    view->edit(group);
    auto* combo = view->findChild<QComboBox*>(QStringLiteral("fieldCombo"));
    QVERIFY(combo != nullptr);
    QVERIFY(combo->isEditable());
    QCOMPARE(combo->count(), 4);  // FRE, SOU, VRT, BRU
    // While typing, the check already names the group no machine has.
    const std::size_t before = editor_->findings().size();
    combo->setEditText(QStringLiteral("XYZ"));
    QCOMPARE(editor_->findings().size(), before + 1);
    QCOMPARE(editor_->shop().field(Table::kOperations, 0, 2), std::string_view("SOU"));
    QTest::keyClick(combo, Qt::Key_Return);
    QTRY_COMPARE(editor_->shop().field(Table::kOperations, 0, 2), std::string_view("XYZ"));
    const QModelIndex due = editor_->view(Table::kParts)->model()->index(0, 1);
    editor_->tabs->setCurrentIndex(0);
    editor_->view(Table::kParts)->edit(due);
    auto* line = editor_->view(Table::kParts)->findChild<QLineEdit*>(QStringLiteral("fieldEdit"));
    QVERIFY(line != nullptr);
    line->clear();
    QTest::keyClicks(line, QStringLiteral("9x12"));
    QCOMPARE(line->text(), QStringLiteral("912"));  // letters and a fourth digit never get in
  }
};

QTEST_MAIN(ShopEditorWindowTest)
#include "shop_editor_window_test.moc"
