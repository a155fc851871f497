// The main window's part of the plan on screen: the parts table and its
// toggle, the chart's zoom and the room it takes, export and print.
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeySequence>
#include <QLocale>
#include <QPrintDialog>
#include <QPrinter>
#include <QResizeEvent>
#include <QShortcut>

#include "plan/work_lists.h"
#include "shop/file_io.h"
#include "ui/codec.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/plan_output.h"
#include "ui/save_dialog.h"

namespace ui {

namespace {

// The window's first height, which the chart and the controls are laid out in.
constexpr int kFirstHeight = 780;
constexpr int kChartHeight = 620;  // the chart region at the first size

// Makes a push button at a fixed place on the parent with a caption, tooltip and object name. The
// parent owns it, and the object name lets it be found with findChild.
QPushButton* plan_button(QWidget* parent, const char* name, const QString& caption,
                         const QRect& place, const QString& hint) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QLatin1String(name));
  button->setGeometry(place);
  button->setToolTip(hint);
  return button;
}

}  // namespace

// Splits the proposed path so the dialog opens in its folder with its file name filled in. Returns
// the first selected file. On cancel it returns an empty QString, which callers treat as "do
// nothing".
QString ask_save_path(QWidget* parent, const QString& title, const QString& filter,
                      const QString& suffix, const QString& proposed) {
  QFileDialog dialog(parent, title);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilter(filter);
  dialog.setDefaultSuffix(suffix);
  const QFileInfo start(proposed);
  dialog.setDirectory(start.absolutePath());
  dialog.selectFile(start.fileName());
  return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

// The loop at the end records only the direct children that exist by then. Any bottom control made
// after this call is not moved by place_regions.
void MainWindow::make_plan_controls() {
  partsPanel = new ui::PartsPanel(this);
  btnExport = plan_button(this, "btnExport", QStringLiteral("Export"), {12, 695, 94, 25},
                          QStringLiteral("Rozvrh na obrazovce jako soubor CSV pro tabulkový "
                                         "procesor"));
  btnTisk = plan_button(this, "btnTisk", QStringLiteral("Tisk"), {12, 722, 45, 25},
                        QStringLiteral("Pracovní list každého stroje na tiskárnu"));
  btnPdf = plan_button(this, "btnPdf", QStringLiteral("PDF"), {61, 722, 45, 25},
                       QStringLiteral("Pracovní list každého stroje do souboru PDF"));
  btnZoomOut = plan_button(this, "btnZoomOut", QStringLiteral("−"), {740, 700, 25, 25},
                           QStringLiteral("Zmenšit (−, Ctrl+kolečko)"));
  btnZoomIn = plan_button(this, "btnZoomIn", QStringLiteral("+"), {767, 700, 25, 25},
                          QStringLiteral("Zvětšit (+, Ctrl+kolečko)"));
  btnCelyRozvrh =
      plan_button(this, "btnCelyRozvrh", QStringLiteral("Celý rozvrh"), {794, 700, 90, 25},
                  QStringLiteral("Celý rozvrh od času 0 do konce v okně"));
  btnDily = plan_button(this, "btnDily", QStringLiteral("Díly"), {886, 700, 70, 25},
                        QStringLiteral("Ukázat nebo skrýt tabulku dílů"));
  // Hidden at first, so the window's first size shows the chart as wide as
  // ever; once shown it stays until hidden.
  btnDily->setCheckable(true);
  // The button already starts unchecked, so this emits no toggled signal. That is why the panel is
  // hidden by hand below, to match the button.
  btnDily->setChecked(false);
  partsPanel->hide();

  connect(btnExport, &QPushButton::clicked, this, &MainWindow::export_csv);
  connect(btnTisk, &QPushButton::clicked, this, &MainWindow::print_work_lists);
  connect(btnPdf, &QPushButton::clicked, this, &MainWindow::save_work_lists_pdf);
  connect(btnZoomIn, &QPushButton::clicked, this, [this] { chart_area_->zoom_in(); });
  connect(btnZoomOut, &QPushButton::clicked, this, [this] { chart_area_->zoom_out(); });
  // sync first, so that the chart fits the plan the controller holds now rather than an older one.
  connect(btnCelyRozvrh, &QPushButton::clicked, this, [this] {
    sync();
    chart_area_->zoom_to_fit();
  });
  // setVisible must come before place_regions, because place_regions reads isVisibleTo to decide
  // how wide the chart may be.
  connect(btnDily, &QPushButton::toggled, this, [this](bool on) {
    partsPanel->setVisible(on);
    place_regions();
  });
  // The panel's "×" has already hidden it. Unchecking the button emits toggled(false), which runs
  // place_regions so the chart takes back the panel's width.
  partsPanel->closed = [this] { btnDily->setChecked(false); };
  // idToggled fires for each button that changes state, so the score line can be rewritten twice
  // per switch. Only the score line changes; the table is not rebuilt.
  connect(criterionGroup_, &QButtonGroup::idToggled, this,
          [this] { partsPanel->set_criterion(criterion_); });
  // Both "+" and "=" zoom in, with or without Ctrl. "-" zooms out.
  for (const char* keys : {"+", "=", "Ctrl++", "Ctrl+="}) {
    auto* shortcut = new QShortcut(QKeySequence(QLatin1String(keys)), this);
    connect(shortcut, &QShortcut::activated, this, [this] { chart_area_->zoom_in(); });
  }
  for (const char* keys : {"-", "Ctrl+-"}) {
    auto* shortcut = new QShortcut(QKeySequence(QLatin1String(keys)), this);
    connect(shortcut, &QShortcut::activated, this, [this] { chart_area_->zoom_out(); });
  }

  // Direct children whose top lies at 620 or lower are the bottom controls. Their first geometry
  // is kept so that each resize moves them from it rather than from their current place, and
  // offsets never add up. The chart and the panel start at the top, so they are left out.
  for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (child->geometry().top() >= kChartHeight) bottom_.emplace_back(child, child->geometry());
  }
  place_regions();
}

// All sizes come from the difference to the first height. For example, at height 880 dy is 100, so
// the chart is 720 high and every bottom control sits 100 px lower than at first. At height 200
// the sum 620 − 580 = 40 is raised to 100. The panel is always placed at the right edge, even
// while hidden, so showing it needs only this call. isVisibleTo works even before the window
// itself is shown.
void MainWindow::place_regions() {
  const int dy = height() - kFirstHeight;
  const int chartHeight = std::max(100, kChartHeight + dy);
  const int panelWidth = partsPanel->isVisibleTo(this) ? PartsPanel::kWidth : 0;
  // At width 1000 with the panel shown, the chart is 730 wide. The 200 floor lets the chart run
  // under the panel in very narrow windows.
  chart_area_->setGeometry(0, 0, std::max(200, width() - panelWidth), chartHeight);
  partsPanel->setGeometry(width() - PartsPanel::kWidth, 0, PartsPanel::kWidth, chartHeight);
  for (const auto& [widget, first] : bottom_) widget->move(first.left(), first.top() + dy);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // A resize can arrive before make_plan_controls has run. place_regions dereferences partsPanel,
  // so it is skipped until then.
  if (partsPanel == nullptr) return;
  place_regions();
  show_folder();  // its room ends at the window's right edge
}

void MainWindow::sync_plan() {
  // The panel table and the chart are refreshed only when the controller's plan version has
  // changed since the last call.
  if (controller_->plan_version() == plan_seen_) return;
  plan_seen_ = controller_->plan_version();
  const plan::Figures& figures = controller_->plan();
  partsPanel->show_plan(figures, criterion_);
  chart_area_->set_plan(&figures);
  // Nothing to hand over while no plan is drawn.
  const bool shown = figures.source != plan::Source::kNone;
  // With no plan drawn, export, print and PDF are disabled together.
  for (QPushButton* button : {btnExport, btnTisk, btnPdf}) button->setEnabled(shown);
}

void MainWindow::export_csv() {
  // sync first, so the CSV matches what the chart shows now.
  sync();
  const ui::FolderName folder(controller_->dir());
  const QString proposed = QDir(folder.path()).filePath(QStringLiteral("rozvrh.csv"));
  // An empty path means the dialog was cancelled. Otherwise ".csv" is added only when the chosen
  // name has no dot.
  const QString path = with_suffix(export_dialog_(proposed), QStringLiteral("csv"));
  if (path.isEmpty()) return;
  try {
    write_plan_csv(controller_->plan(), path);
  } catch (const shop::IoError& error) {
    message_box_(ui::file_error_text(folder.shown(path), error));
  }
}

namespace {

// Any criterion other than 0 is labelled quadratic, matching PartsPanel::show_score. The folder's
// raw native bytes are decoded with the local file-name encoding, then shown with the platform's
// separators.
PrintHeader print_header(const std::filesystem::path& dir, const plan::Figures& figures,
                         int criterion) {
  PrintHeader header;
  header.folder = QStringLiteral("Dílna: ") +
                  QDir::toNativeSeparators(QFile::decodeName(QByteArray(dir.c_str())));
  header.date =
      QStringLiteral("Datum: ") + QDate::currentDate().toString(QStringLiteral("d. M. yyyy"));
  header.score =
      figures.source == plan::Source::kNone
          ? QStringLiteral("Na grafu není žádný rozvrh.")
          : QStringLiteral("Skóre plánu: %1 (%2)")
                .arg(figures.score(criterion))
                .arg(criterion == 0 ? QStringLiteral("lineární") : QStringLiteral("kvadratické"));
  return header;
}

}  // namespace

// paint captures lists and header by reference, so it is valid only during this call. If printer_
// is set, it gets the callback and the print dialog is skipped.
void MainWindow::print_work_lists() {
  sync();
  const std::vector<plan::WorkList> lists =
      plan::work_lists(controller_->shop(), controller_->plan());
  const PrintHeader header = print_header(controller_->dir(), controller_->plan(), criterion_);
  auto paint = [&](QPagedPaintDevice& device) { paint_work_lists(device, lists, header); };
  if (printer_) {
    printer_(paint);
    return;
  }
  // HighResolution gives a large device page. paint_work_lists scales everything from the page
  // height, so the layout looks the same at any resolution.
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(QStringLiteral("Pracovní listy strojů"));
  QPrintDialog dialog(&printer, this);
  dialog.setWindowTitle(QStringLiteral("Tisk pracovních listů"));
  if (dialog.exec() == QDialog::Accepted) paint(printer);
}

void MainWindow::save_work_lists_pdf() {
  sync();
  const ui::FolderName folder(controller_->dir());
  const QString proposed = QDir(folder.path()).filePath(QStringLiteral("pracovni-listy.pdf"));
  // The work lists are built only after a path is chosen, so a cancelled dialog costs nothing.
  const QString path = with_suffix(pdf_dialog_(proposed), QStringLiteral("pdf"));
  if (path.isEmpty()) return;
  // The whole PDF is made in memory first and then written with replace_file. Unlike the CSV
  // export, the error text here is built from the shown path and the error's reason directly.
  const QByteArray pdf =
      work_lists_pdf(plan::work_lists(controller_->shop(), controller_->plan()),
                     print_header(controller_->dir(), controller_->plan(), criterion_));
  const QByteArray target = QFile::encodeName(path);
  try {
    shop::replace_file(std::filesystem::path(target.toStdString()),
                       std::string_view(pdf.constData(), static_cast<std::size_t>(pdf.size())),
                       target.toStdString());
  } catch (const shop::IoError& error) {
    message_box_(QDir::toNativeSeparators(folder.shown(path)) + QStringLiteral(": ") +
                 QString::fromUtf8(error.reason()));
  }
}

}  // namespace ui
