/*
 * Builds the main window: the chart area, hidden colour templates and the bottom control panel at
 * fixed pixel positions, then connects the buttons to handlers. Most handlers call
 * workbench::Controller through run, under a busy cursor, and then sync copies the label pool, the
 * plan, the quality label and the shop check to the widgets; the quality label and the shop check
 * are each guarded by a version number. The controller reads method, criterion, watching and
 * history from member copies that widget signals keep current. Initialisation runs once, on the
 * first activation or else just after the first show. A "Vše" request with "Sledovat" off goes to
 * request_ rather than run.
 */
#include "ui/main_window/main_window.h"

#include <QCloseEvent>
#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPalette>
#include <QRadioButton>
#include <QTimer>
#include <QToolTip>
#include <algorithm>

#include "chart/layout.h"
#include "ui/codec.h"
#include "ui/comparison/comparison_window.h"
#include "ui/dialogs.h"
#include "ui/findings_text.h"
#include "ui/main_window/plan_output.h"
#include "ui/png_file.h"
#include "ui/save_dialog.h"
#include "ui/shop_editor/shop_editor_window.h"

namespace ui {
namespace {

// The window's face can be wider than the one the button widths were made
// for; a caption that would be clipped is drawn horizontally condensed.
void fit_caption(QPushButton* button) {
  // Eight pixels of the button's width are kept for its frame. Example: width 81 leaves room 73; a
  // caption needing 100 gets stretch 73, one needing 200 gets 36, raised to the floor of 50.
  const int room = button->width() - 8;
  const int needed = button->fontMetrics().horizontalAdvance(button->text());
  // Captions that fit are left alone; the needed <= 0 test keeps the division below from dividing
  // by zero.
  if (needed <= room || needed <= 0) return;
  QFont font = button->font();
  font.setStretch(std::max(50, 100 * room / needed));
  button->setFont(font);
}

QPushButton* make_button(QWidget* parent, const char* name, const QString& caption, int left,
                         int top, int width, int height) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QLatin1String(name));
  button->setGeometry(left, top, width, height);
  fit_caption(button);
  return button;
}

QCheckBox* make_check(QWidget* parent, const char* name, const QString& caption, int left, int top,
                      int width, int height) {
  auto* box = new QCheckBox(caption, parent);
  box->setObjectName(QLatin1String(name));
  box->setGeometry(left, top, width, height);
  return box;
}

// A titled frame whose items stack top to bottom in the room below the title,
// like a radio group; item 0 selected.
QGroupBox* make_radio_group(QWidget* parent, const char* name, const QString& title,
                            const QStringList& items, int left, int top, int width, int height,
                            QButtonGroup*& group) {
  auto* frame = new QGroupBox(title, parent);
  frame->setObjectName(QLatin1String(name));
  frame->setGeometry(left, top, width, height);
  group = new QButtonGroup(frame);
  const int titleHeight = frame->fontMetrics().height();
  // The room under the title is split evenly among the items, so items must not be empty: step
  // divides by its size and item 0 is checked. Example: height 65, a 13-pixel title and 4 items
  // give step (65 - 13 - 2) / 4 = 12.
  const int step = (height - titleHeight - 2) / static_cast<int>(items.size());
  for (int i = 0; i < items.size(); ++i) {
    auto* radio = new QRadioButton(items[i], frame);
    radio->setObjectName(QLatin1String(name) + QString::number(i));
    radio->setGeometry(6, titleHeight + i * step, width - 10, step);
    // Button ids equal the item index, so checkedId() yields the index that method_ and criterion_
    // hold.
    group->addButton(radio, i);
  }
  group->button(0)->setChecked(true);
  return frame;
}

QLabel* make_template(QWidget* parent, const QString& name, const QString& caption, uint32_t fill,
                      bool bold) {
  // Template labels are hidden at once; only their palette, font and caption matter.
  auto* label = new QLabel(caption, parent);
  label->setObjectName(name);
  label->setAutoFillBackground(true);
  QPalette palette = label->palette();
  palette.setColor(QPalette::Window, QColor::fromRgb(fill));
  label->setPalette(palette);
  if (bold) {
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
  }
  label->hide();
  return label;
}

}  // namespace

MainWindow::MainWindow(std::filesystem::path dir, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Rozvrh"));
  QFont face(QStringLiteral("Sans Serif"), 8);
  face.setStyleHint(QFont::SansSerif);
  setFont(face);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::white);
  palette.setColor(QPalette::WindowText, Qt::black);
  setPalette(palette);
  setAutoFillBackground(true);
  // Hints are wanted whenever the mouse rests on a chart label, also while
  // the window is not the active one.
  setAttribute(Qt::WA_AlwaysShowToolTips);
  move(-3, 0);
  resize(1036, 780);

  // The chart: pool labels and time axis, scrolling above the control panel.
  chart_area_ = new ui::ChartArea(this, QRect(0, 0, 1036, 620));

  // Templates of the chart's colours, never shown.
  auto* lblStroj = make_template(this, QStringLiteral("lblStroj"), QStringLiteral("Stroj"),
                                 chart::kMachineFill, true);
  lblStroj->setGeometry(760, 700, 40, 15);
  auto* lblKapac = make_template(this, QStringLiteral("lblKapac"), QStringLiteral("Kapacita"),
                                 chart::kCapacityFill, false);
  lblKapac->setGeometry(810, 700, 40, 15);
  // Ten part templates, lblD01 to lblD10, each 22 pixels wide and 25 pixels apart from x 760.
  for (int k = 1; k <= 10; ++k) {
    auto* part = make_template(this, QStringLiteral("lblD%1").arg(k, 2, 10, QLatin1Char('0')),
                               QStringLiteral("D%1").arg(k), chart::part_colour(k), false);
    part->setGeometry(760 + 25 * (k - 1), 720, 22, 15);
  }

  btnKonec = make_button(this, "btnKonec", QStringLiteral("Konec"), 648, 655, 81, 33);
  cmbParam = new QComboBox(this);
  cmbParam->setObjectName(QStringLiteral("cmbParam"));
  cmbParam->setEditable(true);
  cmbParam->setInsertPolicy(QComboBox::NoInsert);
  // Item 0 is "Vše", then D01 to D10; selected_param returns the matching index, so 0 means "Vše".
  cmbParam->addItem(QStringLiteral("Vše"));
  for (int k = 1; k <= 10; ++k)
    cmbParam->addItem(QStringLiteral("D%1").arg(k, 2, 10, QLatin1Char('0')));
  cmbParam->setCurrentIndex(0);
  cmbParam->setGeometry(345, 657, 76, 21);
  btnRozvrh = make_button(this, "btnRozvrh", QStringLiteral("Rozvrhnout"), 552, 655, 80, 33);
  btnReset = make_button(this, "btnReset", QStringLiteral("Reset"), 12, 654, 94, 35);
  SpinKolikrat = new QSpinBox(this);
  SpinKolikrat->setObjectName(QStringLiteral("SpinKolikrat"));
  // The spin box stays disabled until method_chosen sees the random method checked.
  SpinKolikrat->setRange(1, 50000);
  SpinKolikrat->setSingleStep(10);
  SpinKolikrat->setValue(1);
  SpinKolikrat->setEnabled(false);
  SpinKolikrat->setGeometry(215, 699, 59, 22);
  btnObnov = make_button(this, "btnObnov", QStringLiteral("Obnovit optimální"), 464, 655, 80, 33);
  btnUlozGraf = make_button(this, "btnUlozGraf", QStringLiteral("Uložit graf"), 464, 700, 80, 25);
  ckbDebug = make_check(this, "ckbDebug", QStringLiteral("Sledovat"), 345, 684, 72, 20);
  ckbHistory = make_check(this, "ckbHistory", QStringLiteral("Historie"), 345, 710, 72, 20);
  RdgMetoda = make_radio_group(
      this, "RdgMetoda", QStringLiteral("Metoda"),
      {ui::method_name(0), ui::method_name(1), ui::method_name(2), ui::method_name(3)}, 112, 656,
      97, 65, methodGroup_);
  rdgKrit = make_radio_group(this, "rdgKrit", QStringLiteral("Kritérium"),
                             {QStringLiteral("Lineární"), QStringLiteral("Kvadratické")}, 215, 659,
                             97, 41, criterionGroup_);

  btnPorovnani = make_button(this, "btnPorovnani", QStringLiteral("Porovnání"), 552, 700, 80, 25);
  btnDilna = make_button(this, "btnDilna", QStringLiteral("Dílna"), 645, 700, 80, 25);

  lblKvalita = new QLabel(this);
  lblKvalita->setObjectName(QStringLiteral("lblKvalita"));
  lblKvalita->setTextFormat(Qt::PlainText);
  lblKvalita->setAutoFillBackground(true);
  QPalette cyan = lblKvalita->palette();
  cyan.setColor(QPalette::Window, QColor::fromRgb(0x80FFFF));
  lblKvalita->setPalette(cyan);
  QFont big = lblKvalita->font();
  big.setPixelSize(20);
  lblKvalita->setFont(big);
  // Width 0 until sync sizes the label to its text's size hint on the first quality change.
  lblKvalita->setGeometry(740, 655, 0, 20);

  // The strip under the controls is free; the line ends before the column of
  // lblKvalita, so it covers no control and no chart row.
  lblDilna = new QLabel(this);
  lblDilna->setObjectName(QStringLiteral("lblDilna"));
  lblDilna->setTextFormat(Qt::PlainText);
  // Width 0 and hidden until sync shows the first shop check; eventFilter handles its clicks.
  lblDilna->setGeometry(10, 750, 0, 20);
  lblDilna->setCursor(Qt::PointingHandCursor);
  lblDilna->installEventFilter(this);
  lblDilna->hide();
  lblAdresar = new QLabel(this);
  lblAdresar->setObjectName(QStringLiteral("lblAdresar"));
  lblAdresar->setTextFormat(Qt::PlainText);

  // Tab order as the controls are listed; a radio group is entered at its
  // selected item.
  QWidget* order[] = {btnKonec,     cmbParam, btnRozvrh, btnReset,
                      SpinKolikrat, btnObnov, ckbDebug,  ckbHistory};
  // Each adjacent pair is chained, so focus moves through the array in its order.
  for (std::size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
  QWidget* last = ckbHistory;
  // After ckbHistory come the method radios, then the criterion radios.
  for (QButtonGroup* group : {methodGroup_, criterionGroup_}) {
    for (QAbstractButton* radio : group->buttons()) {
      setTabOrder(last, radio);
      last = radio;
    }
  }

  connect(btnKonec, &QPushButton::clicked, this, &MainWindow::quit);
  connect(btnRozvrh, &QPushButton::clicked, this, &MainWindow::schedule);
  connect(btnReset, &QPushButton::clicked, this, &MainWindow::reset);
  connect(btnObnov, &QPushButton::clicked, this, &MainWindow::restore_best);
  connect(btnPorovnani, &QPushButton::clicked, this, &MainWindow::open_comparison);
  connect(btnUlozGraf, &QPushButton::clicked, this, &MainWindow::save_chart);
  connect(btnDilna, &QPushButton::clicked, this, &MainWindow::open_shop_editor);
  // idClicked fires only on a click, which is when method_chosen needs to enable or disable
  // SpinKolikrat.
  connect(methodGroup_, &QButtonGroup::idClicked, this, &MainWindow::method_chosen);
  // The engine reads these controls hundreds of times per run; it gets copies
  // that follow every change of the widgets.
  method_ = methodGroup_->checkedId();
  criterion_ = criterionGroup_->checkedId();
  watching_ = ckbDebug->isChecked();
  history_ = ckbHistory->isChecked();
  // idToggled fires for the item turned off as well as the one turned on; reading checkedId()
  // leaves the right id after either call.
  connect(methodGroup_, &QButtonGroup::idToggled, this,
          [this] { method_ = methodGroup_->checkedId(); });
  connect(criterionGroup_, &QButtonGroup::idToggled, this,
          [this] { criterion_ = criterionGroup_->checkedId(); });
  connect(ckbDebug, &QCheckBox::toggled, this, [this](bool on) { watching_ = on; });
  connect(ckbHistory, &QCheckBox::toggled, this, [this](bool on) { history_ = on; });

  // The dialogs are held as std::function members so the set_* methods can replace them.
  message_box_ = [this](const QString& text) { ui::show_message_box(this, text); };
  save_dialog_ = [this](const QString& proposed) {
    return ui::ask_png_path(this, QStringLiteral("Uložit graf"), proposed);
  };
  export_dialog_ = [this](const QString& proposed) {
    return ask_save_path(this, QStringLiteral("Export rozvrhu"),
                         QStringLiteral("Soubor CSV (*.csv)"), QStringLiteral("csv"), proposed);
  };
  pdf_dialog_ = [this](const QString& proposed) {
    return ask_save_path(this, QStringLiteral("Pracovní listy do PDF"),
                         QStringLiteral("Dokument PDF (*.pdf)"), QStringLiteral("pdf"), proposed);
  };
  // The controller gets this window as its workbench::View; it is made after the copies and dialog
  // functions above are set.
  controller_ = std::make_unique<workbench::Controller>(*this, std::move(dir));
  // The runner gets the window's sync and present as callbacks and the listed controls to lock;
  // btnRozvrh is not among them and is disabled by schedule itself.
  request_ = std::make_unique<ui::RequestRunner>(
      ui::RequestRunner::Window{.widget = this,
                                .controller = controller_.get(),
                                .sync = [this] { sync(); },
                                .box = [this](const QString& text) { present(text); },
                                .locked = {RdgMetoda, rdgKrit, SpinKolikrat, cmbParam, ckbDebug,
                                           ckbHistory, btnReset, btnObnov, btnDilna}});
  // The plan controls exist before the first sync, which calls sync_plan.
  make_plan_controls();
  sync();
  show_folder();
}

// Runs are finished before anything is torn down; request_ is declared after controller_, so it is
// also destroyed first.
MainWindow::~MainWindow() { request_->finish_now(); }

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  // A click on the findings line shows its list at once, as the hint would.
  // The press is taken so that the release comes here too; the list opens
  // after the release is done with, since a hint closes on a press, a
  // release, and on the leave/enter pair that ends the press's mouse grab.
  if (watched == lblDilna && event->type() == QEvent::MouseButtonPress) return true;
  if (watched == lblDilna && event->type() == QEvent::MouseButtonRelease) {
    // A zero-delay timer defers the hint until the release has been fully handled.
    QTimer::singleShot(0, lblDilna, [this] {
      QToolTip::showText(lblDilna->mapToGlobal(QPoint(0, 0)), lblDilna->toolTip(), lblDilna);
    });
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

bool MainWindow::event(QEvent* event) {
  // first_activation runs start only once, guarded by initialised_, so later activations just pass
  // through.
  if (event->type() == QEvent::WindowActivate) first_activation();
  return QWidget::event(event);
}

void MainWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Without a window manager (Xvfb, offscreen) the window may never become
  // active; the start-up must not depend on it.
  if (!initialised_) {
    // Deferred until the show is done; if a real activation came first, initialised_ makes this
    // call do nothing.
    QTimer::singleShot(0, this, [this] {
      activateWindow();
      first_activation();
    });
  }
}

void MainWindow::first_activation() {
  if (initialised_) return;
  initialised_ = true;
  start();
}

void MainWindow::start() {
  run([this] { controller_->start(); });
}

void MainWindow::method_chosen() {
  // SpinKolikrat is used only by the random method.
  SpinKolikrat->setEnabled(methodGroup_->checkedId() == workbench::kRandomMethod);
}

void MainWindow::reset() {
  // Ignored while a request runs; otherwise the runner's results are cleared before the reset.
  if (request_->running()) return;
  request_->clear();
  run([this] { controller_->reset(); });
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // The runs stop first, so that "Dílna" may save.
  request_->finish_now();
  // settle_unsaved returning false means the user chose "Zrušit", so the close is refused and the
  // window stays.
  if (shop_editor_ != nullptr && !shop_editor_->settle_unsaved()) {
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
}

void MainWindow::quit() { close(); }

void MainWindow::schedule() {
  if (request_->running()) return;
  // Only "Vše" with "Sledovat" off goes off the window's thread; every other case runs the
  // controller here, synchronously.
  if (selected_param() == 0 && !watching_) {
    set_schedule_enabled(false);
    request_->start({.method = method_,
                     .criterion = criterion_,
                     .history = history_,
                     .repetitions = repetitions()});
    return;
  }
  run([this] { controller_->schedule(); });
}

void MainWindow::restore_best() {
  if (request_->running()) return;
  request_->clear();
  run([this] { controller_->restore_best(); });
}

void MainWindow::open_comparison() {
  // Made once, with this window as parent, and reused on later clicks.
  if (comparison_ == nullptr) comparison_ = new ui::ComparisonWindow(controller_->dir(), this);
  comparison_->show();
  comparison_->raise();
  comparison_->activateWindow();
}

void MainWindow::open_shop_editor() {
  if (shop_editor_ == nullptr) {
    shop_editor_ = new ui::ShopEditorWindow(controller_->dir(), this);
    // A save or a new folder must not change the files under a request.
    shop_editor_->busy = [this] { return busy_ > 0 || request_->running(); };
    // The editor's folder is the working folder: a save reloads it (also
    // when it was saved into another one), and "Nová dílna" moves it.
    shop_editor_->saved = [this](const std::filesystem::path& dir) { set_folder(dir); };
    shop_editor_->folder_changed = [this](const std::filesystem::path& dir) { set_folder(dir); };
  } else if (shop_editor_->undo_stack()->isClean()) {
    // Nothing unsaved: show the files as they are now.
    shop_editor_->reload();
  }
  shop_editor_->show();
  shop_editor_->raise();
  shop_editor_->activateWindow();
}

void MainWindow::set_folder(const std::filesystem::path& dir) {
  // Ignored while a request runs, so the folder cannot change under it.
  if (request_->running()) return;
  request_->clear();
  // The lambda captures dir by reference; this holds because run calls it before returning.
  run([&] { controller_->open_folder(dir); });
  // The comparison window gets the controller's folder after the open, not dir as passed.
  if (comparison_ != nullptr) comparison_->set_folder(controller_->dir());
  show_folder();
}

void MainWindow::show_folder() {
  const QString prefix = QStringLiteral("Adresář: ");
  const QString folder = ui::folder_text(controller_->dir());
  // The folder line starts 24 pixels after a shown lblDilna, else at lblDilna's x. Example:
  // lblDilna at x 10, width 300, window width 1036 gives left 334 and room 692.
  const int left = !lblDilna->isHidden() ? lblDilna->x() + lblDilna->width() + 24 : lblDilna->x();
  const int room = width() - left - 10;
  // A long path keeps its end, the folder the user knows.
  const QFontMetrics metrics = lblAdresar->fontMetrics();
  lblAdresar->setText(
      prefix + metrics.elidedText(folder, Qt::ElideLeft, room - metrics.horizontalAdvance(prefix)));
  lblAdresar->setToolTip(folder);
  lblAdresar->setGeometry(left, lblDilna->y(), room, lblDilna->height());
}

void MainWindow::save_chart() {
  const ui::FolderName folder(controller_->dir());
  const QString proposed = QDir(folder.path()).filePath(QStringLiteral("rozvrh.png"));
  // An empty path means the dialog was cancelled.
  const QString path = ui::with_png_suffix(save_dialog_(proposed));
  if (path.isEmpty()) return;
  // Syncing first makes the image match the controller's current pool.
  sync();
  try {
    // Only shop::IoError is turned into a message box; other exceptions pass on.
    ui::save_png_atomically(chart_area_->render_whole(), path);
  } catch (const shop::IoError& error) {
    message_box_(ui::file_error_text(folder.shown(path), error));
  }
}

void MainWindow::run(const std::function<void()>& steps) {
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  // busy_ counts the runs in progress; present and the shop editor's busy check read it.
  ++busy_;
  steps();
  --busy_;
  QGuiApplication::restoreOverrideCursor();
  sync();
}

void MainWindow::sync() {
  // Chart first, then the plan, the quality label and the findings line.
  chart_area_->sync(controller_->pool());
  sync_plan();
  const workbench::QualityLabel& quality = controller_->quality_label();
  // quality_seen_ starts at all ones, so the first sync copies the quality label unless its
  // version is that same value.
  if (quality.version != quality_seen_) {
    quality_seen_ = quality.version;
    lblKvalita->setText(ui::from_cp1250(quality.caption));
    lblKvalita->setToolTip(ui::from_cp1250(quality.hint));
    lblKvalita->resize(lblKvalita->sizeHint().width(), 20);
    lblKvalita->setVisible(quality.visible);
    // Four widget calls are counted for label_touches.
    quality_touches_ += 4;
  }
  // shop_check_seen_ starts at 0, so a check still at version 0 leaves lblDilna hidden.
  if (controller_->shop_check_version() != shop_check_seen_) {
    shop_check_seen_ = controller_->shop_check_version();
    const shop::FolderCheck& check = controller_->shop_check();
    lblDilna->setText(ui::findings_caption(check));
    lblDilna->setToolTip(ui::findings_hint(check));
    QPalette palette = lblDilna->palette();
    // Red when the check failed or has findings, black otherwise.
    palette.setColor(QPalette::WindowText, check.error || !check.findings.empty()
                                               ? QColor::fromRgb(0xB00000)
                                               : QColor(Qt::black));
    lblDilna->setPalette(palette);
    // The width is capped at 730 so the line, starting at x 10, ends at 740, where lblKvalita's
    // column begins.
    lblDilna->resize(std::min(lblDilna->sizeHint().width(), 730), 20);
    lblDilna->show();
    // lblDilna's width or visibility may have changed, so lblAdresar is placed again after it.
    show_folder();
  }
}

int MainWindow::method() const { return method_; }
int MainWindow::criterion() const { return criterion_; }
bool MainWindow::watching() const { return watching_; }
bool MainWindow::history() const { return history_; }
// Read straight from the widget, unlike the four values above.
int MainWindow::repetitions() const { return SpinKolikrat->value(); }

int MainWindow::selected_param() const {
  // The combo box is editable, so typed text counts; MatchFixedString ignores case, so "d03" gives
  // 3, and text matching no item gives -1.
  return cmbParam->findText(cmbParam->currentText(), Qt::MatchFixedString);
}

void MainWindow::set_schedule_enabled(bool enabled) { btnRozvrh->setEnabled(enabled); }

void MainWindow::show_message(std::string_view text) { present(ui::from_cp1250(text)); }

void MainWindow::show_error(const shop::IoError& error) { present(ui::error_text(error)); }

void MainWindow::present(const QString& text) {
  sync();
  // The busy cursor would sit over the box; the user is wanted here.
  for (int i = 0; i < busy_; ++i) QGuiApplication::restoreOverrideCursor();
  message_box_(text);
  for (int i = 0; i < busy_; ++i) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

}  // namespace ui
