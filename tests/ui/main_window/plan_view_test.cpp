// The plan on screen in the real window (offscreen): the parts table and its
// score, the marks over the chart, zoom and the room the chart takes, the
// CSV export, the work lists as PDF, and Qt's own dialogs in Czech.
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPdfWriter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <filesystem>
#include <memory>

#include "chart/geometry.h"
#include "chart/layout.h"
#include "plan/csv_export.h"
#include "ui/czech_qt.h"
#include "ui/main_window/main_window.h"
#include "window_on_copy.h"

namespace fs = std::filesystem;

class PlanViewTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<ui::MainWindow> form_;
  QStringList boxes_;

  fs::path dir() const { return fs::path(dir_->path().toStdString()); }
  void select(const char* group, int item) {
    auto* radio =
        form_->findChild<QRadioButton*>(QStringLiteral("%1%2").arg(QLatin1String(group)).arg(item));
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
  }
  QTableWidget* table() const { return form_->partsPanel->table(); }
  QString cell(int row, int column) const {
    QTableWidgetItem* item = table()->item(row, column);
    return item != nullptr ? item->text() : QString();
  }
  int row_of(const QString& part) const {
    for (int row = 0; row < table()->rowCount(); ++row) {
      if (cell(row, 0) == part) return row;
    }
    return -1;
  }
  // The first number of "Kvalita rozvrhu: NNNN/NNNN".
  int label_score() const {
    return form_->lblKvalita->text()
        .section(QLatin1Char(' '), 2)
        .section(QLatin1Char('/'), 0, 0)
        .toInt();
  }
  // Runs `pdftotext` on a PDF file and returns its text.
  static QString pdf_text(const QString& pdf) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!process.waitForFinished(30000)) return QStringLiteral("<pdftotext did not finish>");
    return QString::fromUtf8(process.readAllStandardOutput());
  }

  // Clicks "Rozvrhnout" and returns once the request is over (a "Vše"
  // request with "Sledovat" off runs off the window's thread).
  void click_schedule() {
    QTest::mouseClick(form_->btnRozvrh, Qt::LeftButton);
    QTRY_VERIFY(!form_->request().running());
  }

 private Q_SLOTS:
  void initTestCase() { QVERIFY(ui::install_czech_translations(*qApp)); }
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    boxes_.clear();
    form_ = window_test::window_on_copy(*dir_, SAMPLE_SHOP,
                                        [this](const QString& text) { boxes_ << text; });
    QTRY_VERIFY(form_->initialised());
  }
  void cleanup() {
    form_.reset();
    dir_.reset();
  }

  // After a "Nejdelší" run: D04 unfinished, the late parts with their
  // lateness, and the column's sum is the label's linear score. The table
  // sorts by a column's numbers.
  void partsTableFollowsTheRun() {
    QVERIFY(!form_->partsPanel->isVisible());
    QCOMPARE(form_->chart_area().width(), 1036);
    QTest::mouseClick(form_->btnDily, Qt::LeftButton);
    QVERIFY(form_->partsPanel->isVisible());
    QCOMPARE(form_->chart_area().width(), 1036 - ui::PartsPanel::kWidth);
    QCOMPARE(table()->rowCount(), 0);
    QVERIFY(!form_->btnExport->isEnabled() && !form_->btnTisk->isEnabled());

    select("RdgMetoda", 2);
    click_schedule();
    QVERIFY2(boxes_.isEmpty(), qPrintable(boxes_.value(0)));
    QCOMPARE(table()->rowCount(), 10);
    QVERIFY(form_->btnExport->isEnabled() && form_->btnPdf->isEnabled());
    QCOMPARE(cell(row_of(QStringLiteral("D04")), 4), QStringLiteral("nedokončen"));
    QCOMPARE(cell(row_of(QStringLiteral("D04")), 3), QStringLiteral("907"));
    int sum = 0;
    int late = 0;
    for (int row = 0; row < 10; ++row) {
      sum += cell(row, 3).toInt();
      if (cell(row, 4) == QStringLiteral("pozdě")) {
        ++late;
        QCOMPARE(cell(row, 3).toInt(), cell(row, 2).toInt() - cell(row, 1).toInt());
      }
    }
    QVERIFY(late > 0);
    QCOMPARE(sum, label_score());
    QCOMPARE(form_->partsPanel->score_label()->text(),
             QStringLiteral("Skóre plánu: %1 (lineární)").arg(sum));

    table()->horizontalHeader()->setSortIndicator(3, Qt::DescendingOrder);
    QCOMPARE(cell(0, 0), QStringLiteral("D04"));
    QVERIFY(cell(1, 3).toInt() >= cell(2, 3).toInt());

    // Its "×" hides it and gives the chart its room back.
    QTest::mouseClick(form_->partsPanel->findChild<QToolButton*>(QStringLiteral("btnDilyZavrit")),
                      Qt::LeftButton);
    QVERIFY(!form_->btnDily->isChecked());
    QCOMPARE(form_->chart_area().width(), 1036);
  }

  // After "Obnovit optimální" the quality label is hidden as before, and the
  // panel scores the restored plan as its run did, under either criterion.
  void restoredPlanIsScored() {
    QTest::mouseClick(form_->btnDily, Qt::LeftButton);
    select("RdgMetoda", 3);
    form_->SpinKolikrat->setValue(20);
    click_schedule();
    const int best = form_->controller().best_quality();
    QTest::mouseClick(form_->btnObnov, Qt::LeftButton);
    QVERIFY2(boxes_.isEmpty(), qPrintable(boxes_.value(0)));
    QVERIFY(!form_->lblKvalita->isVisible());
    QCOMPARE(form_->partsPanel->score_label()->text(),
             QStringLiteral("Skóre plánu: %1 (lineární)").arg(best));
    QVERIFY(form_->partsPanel->source_label()->text().contains(QStringLiteral("Operace.opt")));
    select("rdgKrit", 1);
    QCOMPARE(
        form_->partsPanel->score_label()->text(),
        QStringLiteral("Skóre plánu: %1 (kvadratické)").arg(form_->controller().plan().quadratic));
    QTest::mouseClick(form_->btnReset, Qt::LeftButton);
    QCOMPARE(table()->rowCount(), 0);
    QVERIFY(!form_->btnExport->isEnabled());
  }

  // The marks are painted over the labels: a late part's name box has a
  // heavy black outline, an unfinished part's a hatch, a break is a white
  // gap inside its bar; the labels keep their states.
  void marksOverTheChart() {
    select("RdgMetoda", 2);
    click_schedule();
    const QImage image = form_->chart_area().render_whole();
    auto pixel = [&](int x, int y) { return image.pixel(x, y) & 0xFFFFFF; };
    const plan::Figures& figures = form_->controller().plan();
    bool sawLate = false, sawUnfinished = false, sawGap = false;
    for (const plan::PartFigures& part : figures.parts) {
      const int top = chart::part_row_top(part.slot);
      if (part.state == plan::PartState::kLate) {
        QCOMPARE(pixel(chart::kNameLeft + 25, top), 0u);  // outline across the top edge
        sawLate = true;
      } else if (part.state == plan::PartState::kUnfinished) {
        int black = 0;
        for (int x = chart::kNameLeft + 2; x < chart::kNameLeft + 48; ++x)
          black += pixel(x, top + 7) == 0;
        QVERIFY(black >= 4);  // hatch lines cross the middle
        sawUnfinished = true;
      } else {
        QCOMPARE(pixel(chart::kNameLeft + 25, top), chart::part_colour(part.slot));
      }
    }
    for (const plan::OperationFigures& op : figures.operations) {
      if (op.segments.size() < 2) continue;
      const int x = chart::x_of_time(op.segments[0].to) + 2;
      QCOMPARE(pixel(x, chart::scheduled_top(op.machine_row) + 2), 0xFFFFFFu);
      sawGap = true;
    }
    QVERIFY(sawLate && sawUnfinished && sawGap);
    // The pool's labels are untouched by the marks.
    const chart::LabelState& first = form_->controller().pool().state(1);
    QCOMPARE(first.fill, chart::part_colour(1));
  }

  // Zoom stretches time about the chart's origin; rows stay. "Celý rozvrh"
  // brings the end of the plan into the view; the window's growth goes to
  // the chart, and the controls keep their distance from the bottom edge.
  void zoomAndGrowth() {
    click_schedule();
    ui::ChartArea& area = form_->chart_area();
    const chart::LabelPool& pool = form_->controller().pool();
    int bar = 0;
    for (int slot = 1; slot <= chart::LabelPool::kSlots; ++slot) {
      if (pool.state(slot).visible &&
          pool.state(slot).kind == chart::ElementKind::kScheduledOperation)
        bar = slot;
    }
    QVERIFY(bar > 0);
    const chart::LabelState state = pool.state(bar);
    auto* label =
        form_->findChild<QLabel*>(QStringLiteral("Label%1").arg(bar, 3, 10, QLatin1Char('0')));
    QCOMPARE(label->x(), state.left);

    QTest::keyClick(form_.get(), Qt::Key_Plus);
    QCOMPARE(area.zoom(), ui::ChartArea::kZoomStep);
    QCOMPARE(label->x(), 100 + static_cast<int>(std::lround((state.left - 100) * 1.25)));
    QCOMPARE(label->y(), state.top);
    QTest::keyClick(form_.get(), Qt::Key_Minus);
    QCOMPARE(area.zoom(), 1.0);
    QCOMPARE(label->geometry(), QRect(state.left, state.top, state.width, state.height));

    QWheelEvent wheel(QPointF(300, 100), area.mapToGlobal(QPointF(300, 100)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(area.viewport(), &wheel);
    QVERIFY(area.zoom() < 1.0);

    QTest::mouseClick(form_->btnCelyRozvrh, Qt::LeftButton);
    const chart::ChartExtent extent = chart::chart_extent(pool);
    const int right = area.view().x_of(extent.right);
    QVERIFY(right <= area.viewport()->width());
    QVERIFY(right >= area.viewport()->width() - 60);
    QCOMPARE(area.scroll_x(), 0);

    form_->resize(1300, 900);
    QCOMPARE(area.geometry(), QRect(0, 0, 1300, 740));
    QCOMPARE(form_->btnKonec->geometry(), QRect(648, 775, 81, 33));
    QCOMPARE(form_->btnCelyRozvrh->y(), 820);
    form_->resize(1036, 780);
    QCOMPARE(area.geometry(), QRect(0, 0, 1036, 620));
    QCOMPARE(form_->btnKonec->geometry(), QRect(648, 655, 81, 33));
  }

  // "Export" writes the plan's CSV whole; "PDF" and "Tisk" give one section
  // per machine, read back with pdftotext.
  void exportAndPrint() {
    select("RdgMetoda", 2);
    click_schedule();
    QString proposed;
    form_->set_export_dialog([&](const QString& file) {
      proposed = file;
      return dir_->filePath(QStringLiteral("plan"));
    });
    QTest::mouseClick(form_->btnExport, Qt::LeftButton);
    QVERIFY2(boxes_.isEmpty(), qPrintable(boxes_.value(0)));
    QCOMPARE(proposed, dir_->filePath(QStringLiteral("rozvrh.csv")));
    QFile csv(dir_->filePath(QStringLiteral("plan.csv")));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const std::string expected = plan::csv_of(form_->controller().plan());
    QCOMPARE(csv.readAll(), QByteArray(expected.data(), static_cast<qsizetype>(expected.size())));

    // A folder that does not exist: the box names the file and the Czech reason.
    form_->set_export_dialog(
        [&](const QString&) { return dir_->filePath(QStringLiteral("chybi/plan.csv")); });
    QTest::mouseClick(form_->btnExport, Qt::LeftButton);
    QCOMPARE(
        boxes_.value(0).endsWith(QStringLiteral("chybi/plan.csv: Soubor nebo složka neexistuje")),
        true);
    boxes_.clear();

    form_->set_pdf_dialog([&](const QString&) { return dir_->filePath(QStringLiteral("listy")); });
    QTest::mouseClick(form_->btnPdf, Qt::LeftButton);
    QVERIFY2(boxes_.isEmpty(), qPrintable(boxes_.value(0)));
    const QString text = pdf_text(dir_->filePath(QStringLiteral("listy.pdf")));
    QCOMPARE(text.count(QStringLiteral("Pracovní list stroje")), 9);
    for (const char* machine : {"FRE-01", "SOU-02", "BRU-02"})
      QVERIFY2(text.contains(QStringLiteral("Pracovní list stroje ") + QLatin1String(machine)),
               qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Skóre plánu: %1 (lineární)").arg(label_score())));
    QVERIFY(text.contains(QStringLiteral("Začátek")));

    const QString printed = dir_->filePath(QStringLiteral("tisk.pdf"));
    form_->set_printer([&](const std::function<void(QPagedPaintDevice&)>& paint) {
      QPdfWriter writer(printed);
      paint(writer);
    });
    QTest::mouseClick(form_->btnTisk, Qt::LeftButton);
    QCOMPARE(pdf_text(printed).count(QStringLiteral("Pracovní list stroje")), 9);
  }

  // Qt's own dialogs speak Czech (the translations are installed as the
  // program does at start-up, whatever LANG says).
  void qtDialogsSpeakCzech() {
    QFileDialog dialog(form_.get(), QStringLiteral("Otevřít"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    QVERIFY(buttons);
    QCOMPARE(buttons->button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')),
             QStringLiteral("Zrušit"));
    auto* lookIn = dialog.findChild<QLabel*>(QStringLiteral("lookInLabel"));
    QVERIFY(lookIn);
    QVERIFY2(!lookIn->text().contains(QStringLiteral("Look in")), qPrintable(lookIn->text()));
  }
};

QTEST_MAIN(PlanViewTest)
#include "plan_view_test.moc"
